// Reading the compiler's places out of raylib's shader log, with sscanf's "%n" to find where
// each known prefix ends.
#include "shader_messages.hpp"

#include <cstdio>

std::string placeInFile(const std::string &fileName, const std::string &compilerLine)
{
    const char *line = compilerLine.c_str();
    int source = 0;
    int number = 0;
    int column = 0;
    int end = 0;
    char severity[16] = {};
    // Mesa: "0:12(5): error: ..."
    if (std::sscanf(line, " %d:%d(%d): %n", &source, &number, &column, &end) == 3 && end > 0) {
        return fileName + ":" + std::to_string(number) + ":" + std::to_string(column) + ": " + (line + end);
    }
    // NVIDIA: "0(12) : error C0000: ..."
    end = 0;
    if (std::sscanf(line, " %d(%d) : %n", &source, &number, &end) == 2 && end > 0) {
        return fileName + ":" + std::to_string(number) + ": " + (line + end);
    }
    // AMD, Intel on Windows, ANGLE: "ERROR: 0:12: ..."
    end = 0;
    if (std::sscanf(line, " %15[A-Z]: %d:%d: %n", severity, &source, &number, &end) == 3 && end > 0) {
        return fileName + ":" + std::to_string(number) + ": " + severity + ": " + (line + end);
    }
    return fileName + ": " + compilerLine;
}

std::vector<std::string> shaderFailureMessages(const std::string &fileName, const std::vector<std::string> &logLines)
{
    static const char *const logStarts[] = {"Compile error: ", "Link error: "};
    std::vector<std::string> messages;
    for (const std::string &logLine : logLines) {
        std::string line = logLine;
        if (line.rfind("SHADER: ", 0) == 0) {
            // raylib's own line; where it carries the compiler's log, that log starts after it.
            size_t start = std::string::npos;
            for (const char *logStart : logStarts) {
                const size_t at = line.find(logStart);
                if (at != std::string::npos) start = at + std::string(logStart).size();
            }
            if (start == std::string::npos) continue;
            line = line.substr(start);
        }
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.empty()) continue;
        messages.push_back(placeInFile(fileName, line));
    }
    return messages;
}
