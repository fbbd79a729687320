// Saving a picture the preview made (F12) under a free name in a folder, whole: standard C++ only
// (std::filesystem), so that the unit tests run it without a window.
#pragma once

#include <string>

struct SavedPicture {
    std::string path;     // where the picture went; "" when it was not saved
    std::string problem;  // why not
};

// Saves a PNG's bytes as the picture of the scene at a frame, in folder (made if need be), under
// the first free name of beam2-frame000123.png, beam2-frame000123-2.png and so on, never over a
// file already there, even one another preview saves at the same moment; the file is checked
// whole before it takes the name, and one cut short (a full disk) is removed.
SavedPicture savePicture(const std::string &folder, const std::string &sceneName, long frame, const std::string &png);
