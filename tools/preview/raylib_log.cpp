// The preview's raylib log callback. raylib hands it the format and its arguments; it prints
// them with the level in front, as raylib's own log does, and keeps warnings while collecting.
#include "raylib_log.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "raylib.h"

namespace
{

bool collecting = false;
std::vector<std::string> collected;

const char *levelName(int level)
{
    switch (level) {
    case LOG_TRACE:
        return "TRACE: ";
    case LOG_DEBUG:
        return "DEBUG: ";
    case LOG_INFO:
        return "INFO: ";
    case LOG_WARNING:
        return "WARNING: ";
    case LOG_ERROR:
        return "ERROR: ";
    case LOG_FATAL:
        return "FATAL: ";
    default:
        return "";
    }
}

void printAndCollect(int level, const char *format, va_list args)
{
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    std::string message(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(message.data(), message.size() + 1, format, again);
    va_end(again);

    std::printf("%s%s\n", levelName(level), message.c_str());
    std::fflush(stdout);
    if (collecting && level >= LOG_WARNING) {
        // A compiler's log arrives as one message of many lines.
        size_t start = 0;
        while (start <= message.size()) {
            size_t end = message.find('\n', start);
            if (end == std::string::npos) end = message.size();
            collected.push_back(message.substr(start, end - start));
            start = end + 1;
        }
    }
    // As raylib's own log does: a fatal error ends the program.
    if (level == LOG_FATAL) std::exit(EXIT_FAILURE);
}

}  // namespace

void useCollectingLog()
{
    SetTraceLogCallback(printAndCollect);
}

void startCollectingLog()
{
    collected.clear();
    collecting = true;
}

std::vector<std::string> collectedLogLines()
{
    collecting = false;
    return std::move(collected);
}
