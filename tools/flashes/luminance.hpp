// Relative luminance: red, green and blue weighted as the eye sees them, by Rec. 709's (and
// sRGB's) weights. One home for them: the flash rule (in linear light), the video's conversion to
// BT.709 luma and the measure of a frame's brightness (tools/still/float_frame.cpp). Plain C++.
#pragma once

constexpr double luminanceRed = 0.2126;
constexpr double luminanceGreen = 0.7152;
constexpr double luminanceBlue = 0.0722;
