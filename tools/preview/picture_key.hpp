// F12 as the preview's own key: the picture without the overlay, saved by the preview, in place
// of raylib's built-in screenshot (the whole window, overlay included, into the working folder),
// which this takes F12 away from. Needs raylib's GLFW window open.
#pragma once

#include <string>

#include "picture_file.hpp"

// Takes F12 out of the key presses raylib sees; call once after InitWindow.
void takeOverPictureKey();

// Whether F12 was pressed since the last call.
bool pictureKeyPressed();

// Whether F12 was pressed and not yet asked for (pictureKeyPressed then says so).
bool pictureKeyWaiting();

// Saves what is drawn on the screen so far, at the window's size, as savePicture does; between
// BeginDrawing and EndDrawing, before the overlay.
SavedPicture saveScreenPicture(const std::string &folder, const std::string &sceneName, long frame);
