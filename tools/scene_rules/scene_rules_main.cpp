// scene_rules: the scene rules for tools/check-scene.sh, one finding a line as
// "ok|note|warn|FAIL<tab>words", so that the checker judges by the same rules as the preview.
// Reads the scene through the demo's own asset check; needs no display. Status 1 when the scene
// cannot be read as the demo reads it (said as a FAIL finding): no compiler should be given it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "scene_convert.hpp"
#include "scene_file.hpp"
#include "scene_rules.hpp"

// Returns 2 so that main can end with "return usage()". Exit status 1 means the scene could not be
// read, and 0 means findings were printed, even when one of them is FAIL.
static int usage()
{
    std::fputs("usage: scene_rules SCENE.fs\n"
               "       scene_rules --cut SCENE.fs NON_FINITE PIXELS MEAN NEXT_NON_FINITE NEXT_PIXELS NEXT_MEAN "
               "NEXT_TIME\n"
               "       scene_rules --cost RATIO SHIPPED_RATIO SHIPPED_NAME WIDTHxHEIGHT TIME_LIMIT\n"
               "The scene's findings, or those of its frame of the cut from measured figures, or of its cost\n"
               "against a flat fill beside the shipped scene's (a RATIO below 0: the measurement ran out of "
               "time).\n",
               stderr);
    return 2;
}

// The verdict's number picks the mark, so marks must keep the order of RuleVerdict: fine is 0 and
// prints "ok", unfit is 3 and prints "FAIL".
static void printFinding(const SceneFinding &finding)
{
    static const char *const marks[] = {"ok", "note", "warn", "FAIL"};
    std::printf("%s\t%s\n", marks[static_cast<int>(finding.verdict)], finding.words.c_str());
}

// The whole scene file, or false with the reason said as an unfit finding: a scene that the
// demo cannot read is not handed to a compiler either.
static bool readScene(const char *path, std::string &source)
{
    const std::string problem = readSceneFile(path, source);
    if (!problem.empty()) printFinding({RuleVerdict::unfit, problem});
    return problem.empty();
}

// True only if the whole argument is a number: "0.5" passes, while "0.5x" and "" do not. value is
// overwritten either way.
static bool readNumber(const char *text, double &value)
{
    char *end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

int main(int argc, char **argv)
{
    std::string source;
    if (argc == 2 && argv[1][0] != '-') {
        if (!readScene(argv[1], source)) return 1;
        const std::string problem = sceneTextProblem(source);
        if (!problem.empty()) {
            printFinding({RuleVerdict::unfit, problem});
            return 0;
        }
        for (const SceneFinding &finding : sceneSourceFindings(source)) printFinding(finding);
        // Written for another site: what it is and how to convert it.
        const SceneFinding convention = sceneConventionFinding(source);
        if (convention.verdict != RuleVerdict::fine) printFinding(convention);
        return 0;
    }
    if (argc == 10 && std::strcmp(argv[1], "--cut") == 0) {
        double figures[7];
        for (int i = 0; i < 7; i++)
            if (!readNumber(argv[3 + i], figures[i])) return usage();
        if (!readScene(argv[2], source)) return 1;
        FrameFigures cut;
        cut.nonFinite = static_cast<long>(figures[0]);
        cut.pixels = static_cast<long>(figures[1]);
        cut.mean = figures[2];
        FrameFigures next;
        next.nonFinite = static_cast<long>(figures[3]);
        next.pixels = static_cast<long>(figures[4]);
        next.mean = figures[5];
        const float nextTime = static_cast<float>(figures[6]);
        for (const SceneFinding &finding : cutFrameFindings(cut, next, nextTime, cutFrameValues(source)))
            printFinding(finding);
        return 0;
    }
    if (argc == 7 && std::strcmp(argv[1], "--cost") == 0) {
        double ratio = 0.0;
        double shipped = 0.0;
        double limit = 0.0;
        if (!readNumber(argv[2], ratio) || !readNumber(argv[3], shipped) || !readNumber(argv[6], limit)) return usage();
        printFinding(costFinding(ratio, shipped, argv[4], argv[5], static_cast<int>(limit)));
        return 0;
    }
    return usage();
}
