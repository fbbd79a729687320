// Fuzz target: the converter of scenes written for other shader sites, which the checker, the
// preview and the playground run on any text an author pastes or a file holds. Besides what the
// sanitizers catch, its promises are checked: a scene of ours comes back as it was; a converted
// one holds every line of the author's after its own, and converting it again changes nothing;
// a refused one holds no text and says why. Needs only the scene rules.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz_target.hpp"
#include "scene_convert.hpp"
#include "scene_rules.hpp"

[[noreturn]] static void failCheck(const char *what, const std::string &source)
{
    std::fprintf(stderr, "convert check failed: %s; the text (%zu bytes):\n%s\n", what, source.size(), source.c_str());
    std::abort();
}

static long linesOf(const std::string &text, size_t from)
{
    long lines = 0;
    for (size_t i = from; i < text.size(); i++) lines += text[i] == '\n';
    return lines;
}

// Where the line of that number (from 1) begins, or the text's end.
static size_t lineStart(const std::string &text, int line)
{
    size_t at = 0;
    for (int i = 1; i < line && at < text.size(); i++) {
        const size_t next = text.find('\n', at);
        at = next == std::string::npos ? text.size() : next + 1;
    }
    return at;
}

static void checkConversion(const std::string &source)
{
    if (!sceneTextProblem(source).empty()) return;
    const SceneConversion conversion = convertScene(source);
    sceneConventionFinding(source);
    isSceneText(source);
    if (conversion.convention.empty()) {
        if (conversion.text != source) failCheck("a scene of ours came back changed", source);
        return;
    }
    if (conversion.refused) {
        if (!conversion.text.empty()) failCheck("a refused scene holds text", source);
        if (conversion.notes.empty()) failCheck("a refused scene says nothing of why", source);
        return;
    }
    const size_t authors = lineStart(conversion.text, conversion.firstAuthorLine);
    if (linesOf(conversion.text, authors) != linesOf(source, 0))
        failCheck("the author's lines are not all there after the converter's", source);
    const SceneConversion again = convertScene(conversion.text);
    if (!again.convention.empty() || again.text != conversion.text)
        failCheck("converting the converted scene again changed it", source);
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    checkConversion(std::string(reinterpret_cast<const char *>(data), size));
    return 0;
}

void checkAssetFile(const char *path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    checkConversion(text.str());
}
