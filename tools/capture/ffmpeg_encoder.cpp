// ffmpeg as a child process, started with an argument list (no shell), so any file name is
// passed through as it is. Every encoding setting is fixed here: H.264 High at CRF 16 in 4:2:0
// with BT.709 colours in video range, tagged as such; AAC at 256 kbit/s in stereo.
#include "ffmpeg_encoder.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

static const std::vector<std::string> quietFfmpeg = {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error"};

// "file:" keeps a name that starts with "-" or holds a ":" a plain file name for ffmpeg.
static std::string fileUrl(const std::string &path)
{
    return "file:" + path;
}

// Starts ffmpeg with these arguments and, when stdinFd is not -1, that descriptor as its input.
static pid_t spawnFfmpeg(std::vector<std::string> arguments, int stdinFd)
{
    std::vector<char *> argv;
    for (std::string &argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdinFd != -1) posix_spawn_file_actions_adddup2(&actions, stdinFd, STDIN_FILENO);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        std::fprintf(stderr, "capture: cannot start ffmpeg (error %d)\n", error);
        return -1;
    }
    return pid;
}

static bool waitForFfmpeg(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) == -1) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

VideoEncoder startVideoEncoder(int width, int height, int framesPerSecond, const std::string &videoPath)
{
    VideoEncoder encoder;
    // Both ends close on exec, so the encoder holds no write end and sees the end of the stream.
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return encoder;
    // An encoder that stops early makes the next write fail instead of killing the capture.
    std::signal(SIGPIPE, SIG_IGN);

    std::vector<std::string> arguments = quietFfmpeg;
    // Each option with its value on one line.
    // clang-format off
    arguments.insert(arguments.end(), {
        "-f", "rawvideo", "-pix_fmt", "rgba",
        "-video_size", std::to_string(width) + "x" + std::to_string(height),
        "-framerate", std::to_string(framesPerSecond), "-i", "pipe:0",
        // swscale converts RGB with the BT.601 matrix unless told otherwise; the tags must match.
        "-vf", "scale=out_color_matrix=bt709:out_range=tv,format=yuv420p",
        "-c:v", "libx264", "-profile:v", "high", "-preset", "medium", "-crf", "16",
        "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709", "-color_range", "tv",
        "-f", "mp4", "-y", fileUrl(videoPath),
    });
    // clang-format on
    encoder.pid = spawnFfmpeg(arguments, pipeFds[0]);
    close(pipeFds[0]);
    if (encoder.pid == -1) {
        close(pipeFds[1]);
        return encoder;
    }
    encoder.frames = fdopen(pipeFds[1], "wb");
    if (encoder.frames == nullptr) {
        // The encoder sees an empty stream, fails and is collected here.
        close(pipeFds[1]);
        waitForFfmpeg(encoder.pid);
        encoder.pid = -1;
        return encoder;
    }
    encoder.width = width;
    encoder.height = height;
    return encoder;
}

bool writeVideoFrame(VideoEncoder &encoder, const unsigned char *rgba)
{
    const size_t frameBytes = static_cast<size_t>(encoder.width) * static_cast<size_t>(encoder.height) * 4;
    return std::fwrite(rgba, 1, frameBytes, encoder.frames) == frameBytes;
}

bool finishVideoEncoder(VideoEncoder &encoder)
{
    if (encoder.pid == -1) return false;
    const bool flushed = std::fclose(encoder.frames) == 0;
    encoder.frames = nullptr;
    const bool encoded = waitForFfmpeg(encoder.pid);
    encoder.pid = -1;
    return flushed && encoded;
}

bool muxVideoWithTrack(const std::string &videoPath, const std::string &trackPath, long frameCount, int framesPerSecond,
                       const std::string &outputPath)
{
    std::vector<std::string> arguments = quietFfmpeg;
    arguments.insert(arguments.end(), {"-i", fileUrl(videoPath)});
    if (!trackPath.empty()) arguments.insert(arguments.end(), {"-i", fileUrl(trackPath)});
    arguments.insert(arguments.end(), {"-map", "0:v", "-c:v", "copy"});
    if (!trackPath.empty()) {
        // The video's length to the sample: a plain -shortest would end on a whole AAC frame.
        char videoSeconds[32];
        std::snprintf(videoSeconds, sizeof videoSeconds, "%.6f",
                      static_cast<double>(frameCount) / static_cast<double>(framesPerSecond));
        // clang-format off
        arguments.insert(arguments.end(), {
            "-map", "1:a", "-af", std::string("apad,atrim=duration=") + videoSeconds,
            "-c:a", "aac", "-b:a", "256k", "-ac", "2",
        });
        // clang-format on
    }
    arguments.insert(arguments.end(), {"-movflags", "+faststart", "-f", "mp4", "-y", fileUrl(outputPath)});
    const pid_t pid = spawnFfmpeg(arguments, -1);
    return pid != -1 && waitForFfmpeg(pid);
}
