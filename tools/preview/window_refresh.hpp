// Whether the window's picture was lost and must be drawn again (uncovered, restored, exposed),
// for a paused preview that draws only when its picture changes. raylib does not follow this;
// GLFW says it through its window refresh callback. Needs raylib's GLFW window open.
#pragma once

// Follows the window's refreshes; call once after InitWindow.
void followWindowRefresh();

// Whether the window asked to be drawn again since the last call.
bool windowRefreshAsked();
