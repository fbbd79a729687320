// raylib's log of a scene that failed to compile or link, turned into messages an author can
// act on: the compiler's and linker's own lines, each place in the source given as
// FILE:LINE:COLUMN of the author's file (the preview hands the file to the compiler unchanged,
// so the compiler's line numbers are the file's). Standard C++ only.
#pragma once

#include <string>
#include <vector>

// One line of a compiler's log with its place written as FILE:LINE[:COLUMN]: Mesa's
// "0:12(5): error: ...", NVIDIA's "0(12) : error ..." and "ERROR: 0:12: ..." of other drivers.
// A line without a place is given the file's name in front.
std::string placeInFile(const std::string &fileName, const std::string &compilerLine);

// The lines of raylib's warnings while a scene loaded, as messages: raylib's own narration
// ("SHADER: [ID 4] Failed to compile fragment shader code") left out, the compiler's and
// linker's log lines placed in the file.
std::vector<std::string> shaderFailureMessages(const std::string &fileName, const std::vector<std::string> &logLines);
