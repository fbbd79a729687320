// convert_scene: a scene written for another shader site, converted into a scene of ours by the
// scene rules' converter, for tools/convert-scene.sh. Writes the scene to OUT, or to standard
// output, and says on standard error what it changed, line by line. Never writes over its input,
// nor over a file that is not a scene (a scene it replaces is kept as OUT.~N~), and writes whole
// files only. Reads through the demo's own asset check; needs no display.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "scene_convert.hpp"
#include "scene_file.hpp"
#include "scene_rules.hpp"

static int usage()
{
    std::fputs("usage: convert_scene IN.fs [OUT.fs]\n"
               "Converts IN.fs, a scene written for another shader site, into a scene of ours, written to\n"
               "OUT.fs or to standard output; says what it changed on standard error.\n",
               stderr);
    return 2;
}

static int refuse(const std::string &line)
{
    std::fprintf(stderr, "convert_scene: %s\n", line.c_str());
    return 1;
}

// A file written whole: into a new file beside it, then renamed over the path, so that a reader
// (the preview, an editor) never sees part of it. "" when written, or what went wrong.
static std::string writeWhole(const std::filesystem::path &path, const std::string &text)
{
    std::random_device random;
    std::filesystem::path temporary;
    std::error_code error;
    do {
        temporary =
            path.parent_path() / (".partial-" + std::to_string(random() % 1000000u) + "-" + path.filename().string());
    } while (std::filesystem::exists(std::filesystem::symlink_status(temporary, error)));
    {
        std::ofstream file(temporary, std::ios::binary);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        file.close();
        if (!file) {
            std::filesystem::remove(temporary, error);
            return "cannot be written";
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return "cannot be written";
    }
    return "";
}

// Whether OUT may be written: not the input, and either missing or a scene, which is kept first.
static std::string makeRoomFor(const std::string &in, const std::string &out, std::string &kept)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(out, error);
    if (!std::filesystem::exists(status)) return "";
    if (std::filesystem::equivalent(in, out, error)) return out + " is the scene to convert: never written over";
    std::string old;
    const std::string problem = readSceneFile(out, old);
    if (!problem.empty()) return out + " " + problem + ": only a scene is written over";
    if (!isSceneText(old))
        return out + " exists and is not a scene (it defines neither main nor mainImage): only a scene is written over";
    for (int number = 1;; number++) {
        kept = out + ".~" + std::to_string(number) + "~";
        if (!std::filesystem::exists(std::filesystem::symlink_status(kept, error))) break;
    }
    const std::string written = writeWhole(kept, old);
    return written.empty() ? "" : out + " is a scene, and it cannot be kept as " + kept + " before it is replaced";
}

static void sayNotes(const std::string &in, const SceneConversion &conversion)
{
    for (const ConversionNote &note : conversion.notes) {
        const std::string where = note.line > 0 ? in + ":" + std::to_string(note.line) + ": " : in + ": ";
        const char *mark = note.verdict == RuleVerdict::unfit  ? "refused: "
                           : note.verdict == RuleVerdict::note ? "note: "
                                                               : "";
        std::fprintf(stderr, "%s%s%s\n", where.c_str(), mark, note.words.c_str());
    }
}

int main(int argc, char **argv)
{
#ifdef SIGXFSZ
    // A file grown past its limit (a full quota) fails its write, which is undone, rather than
    // ending the program with the part written.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    if (argc < 2 || argc > 3 || argv[1][0] == '\0' || (argc == 3 && argv[2][0] == '\0')) return usage();
    const std::string in = argv[1];
    const std::string out = argc == 3 ? argv[2] : "";
    std::string source;
    const std::string unreadable = readSceneFile(in, source);
    if (!unreadable.empty()) return refuse(in + " " + unreadable);
    const std::string textProblem = sceneTextProblem(source);
    if (!textProblem.empty()) return refuse(in + " " + textProblem);

    const SceneConversion conversion = convertScene(source);
    const std::string destination = out.empty() ? "standard output" : out;
    if (conversion.convention.empty()) {
        if (!isSceneText(source)) return refuse(in + " is not a scene: it defines neither main nor mainImage");
        std::fprintf(stderr, "convert_scene: %s is a scene of ours already: written to %s unchanged\n", in.c_str(),
                     destination.c_str());
    } else if (conversion.refused) {
        std::fprintf(stderr,
                     "convert_scene: %s is written in another shader site's convention (%s), but cannot be "
                     "converted; nothing written:\n",
                     in.c_str(), conversion.convention.c_str());
        sayNotes(in, conversion);
        return 1;
    } else {
        std::fprintf(stderr,
                     "convert_scene: %s is written in another shader site's convention (%s); converted into a "
                     "scene of ours, written to %s:\n",
                     in.c_str(), conversion.convention.c_str(), destination.c_str());
        sayNotes(in, conversion);
    }

    if (out.empty()) {
        const bool written =
            std::fwrite(conversion.text.data(), 1, conversion.text.size(), stdout) == conversion.text.size() &&
            std::fflush(stdout) == 0;
        return written ? 0 : refuse("standard output cannot be written");
    }
    std::string kept;
    const std::string blocked = makeRoomFor(in, out, kept);
    if (!blocked.empty()) return refuse(blocked + "; nothing written");
    const std::string failed = writeWhole(out, conversion.text);
    if (!failed.empty()) return refuse(out + " " + failed + "; nothing written");
    if (!kept.empty())
        std::fprintf(stderr, "convert_scene: the scene %s replaced is kept as %s\n", out.c_str(), kept.c_str());
    return 0;
}
