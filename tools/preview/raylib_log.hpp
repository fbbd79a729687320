// raylib's log as the preview needs it: printed on standard output as raylib prints it, and its
// warnings collected while a scene loads, so that the compiler's messages reach the screen.
// Needs raylib.
#pragma once

#include <string>
#include <vector>

// Takes over raylib's log; call before InitWindow.
void useCollectingLog();

// Collects the lines of warnings and errors from now on, until collectedLogLines.
void startCollectingLog();

// The lines collected since startCollectingLog, one log line's text per entry; stops collecting.
std::vector<std::string> collectedLogLines();
