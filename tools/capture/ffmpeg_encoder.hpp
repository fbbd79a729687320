// The capture's video file made by ffmpeg child processes: raw frames piped into an H.264
// encoder, then that video muxed with the sound track into the published MP4.
// Needs ffmpeg on the PATH (with libx264) and POSIX process spawning.
#pragma once

#include <cstdio>
#include <string>

#include <sys/types.h>

struct VideoEncoder {
    pid_t pid = -1;
    std::FILE *frames = nullptr;  // raw RGBA frames, top row first
    int width = 0;
    int height = 0;
};

// Starts an ffmpeg that encodes frames of this size and rate into videoPath (MP4, video only).
// Returns an encoder with no pid when ffmpeg cannot be started.
VideoEncoder startVideoEncoder(int width, int height, int framesPerSecond, const std::string &videoPath);

// Hands one frame of width x height RGBA pixels, top row first, to the encoder.
bool writeVideoFrame(VideoEncoder &encoder, const unsigned char *rgba);

// Ends the frame stream and waits for the encoder; true when it finished its file.
bool finishVideoEncoder(VideoEncoder &encoder);

// Writes outputPath: the video copied as it is, with trackPath (none when empty) from its first
// sample at the first frame, cut or padded with silence to exactly frameCount frames.
bool muxVideoWithTrack(const std::string &videoPath, const std::string &trackPath, long frameCount, int framesPerSecond,
                       const std::string &outputPath);
