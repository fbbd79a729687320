// F12 as the preview's own key: the picture without the overlay, saved by the preview, in place
// of raylib's built-in screenshot (the whole window, overlay included, into the working folder),
// which this takes F12 away from. Needs raylib's GLFW window open.
#pragma once

#include <string>

// Takes F12 out of the key presses raylib sees; call once after InitWindow.
void takeOverPictureKey();

// Whether F12 was pressed since the last call.
bool pictureKeyPressed();

// A free path for a picture of the scene at a frame, in folder (made if need be), named
// beam2-frame000123.png and never the path of a file already there; "" where none can be made.
std::string freePicturePath(const std::string &folder, const std::string &sceneName, long frame);

// Saves what is drawn on the screen so far, at the window's size, as a PNG; between BeginDrawing
// and EndDrawing, before the overlay.
bool saveScreenPicture(const std::string &path);
