# The Debian packages the set-up installs, the one list of them, in groups named for what needs
# them: tools/run.sh installs the demo's groups (building, running and, without a display,
# recording it), tools/test.sh every group, and each other command its own (tools/lib/ready.sh).
# Source it; needs bash only.
#   packages_of GROUP...      prints the groups' packages, one a line
#   packages_needed GROUP...  the same, less the node group where npm is there already

# Building: the compilers and CMake, what fetches and patches GLFW's and raylib's Debian sources
# (tools/lib/deps.sh), python3 for the presets' build folders (tools/lib/preset_folder.py), and
# the headers GLFW and raylib build on, for X11 and Wayland both.
packages_build=(
    cmake g++ make pkg-config dpkg-dev patch ca-certificates python3
    libx11-dev libxcursor-dev libxi-dev libxinerama-dev libxrandr-dev libgl-dev libglvnd-dev
    libwayland-dev libxkbcommon-dev
)
# Running: Mesa's drivers and the sound libraries the demo opens at run time; xdpyinfo, by which
# tools/run.sh tells whether there is a display.
packages_run=(libgl1-mesa-dri libasound2 libpulse0 x11-utils)
# Recording without a display (tools/record.sh): a virtual display and sound server, and ffmpeg
# to capture them, with the font the contact sheet's times are written in.
packages_record=(xvfb xauth pulseaudio pulseaudio-utils ffmpeg fonts-dejavu-core)
# The tests on Linux: GoogleTest, a window manager and keys for the end-to-end runs, and looking
# at pictures and sound.
packages_tests=(libgtest-dev libgmock-dev xdotool wmctrl openbox python3-numpy sox libsox-fmt-mp3)
# The scenes' and assets' tools: glslang, the scene checker's second compiler
# (tools/check-scene.sh); ImageMagick, which lays stills out and scales them (tools/render-scene.sh,
# tools/make-icon.sh, tools/make-docs-pictures.sh; the tests look at pictures with it too); and
# lame, the score's encoder (tools/make-score.sh).
packages_scenes=(glslang-tools imagemagick lame)
# The formatting check: Debian 12's clang-format, the version the project's code is kept in.
packages_format=(clang-format)
# Windows: the MinGW-w64 cross compilers (POSIX threads) and wine to run what they build.
packages_windows=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine wine64)
# The web: Debian's emscripten and a browser to run the build in.
packages_web=(emscripten chromium)
# Wayland: a headless compositor or two, a screenshot and a key for them.
packages_wayland=(sway grim wtype weston)
# The Linux packages: the desktop entry checked and started as a desktop would; the Debian
# package's dependencies, checks, and owners when packed by a user other than root.
packages_packaging=(desktop-file-utils python3-gi gir1.2-glib-2.0 lintian fakeroot)
# The benchmarks: plots, the page's template, and busy workers that load the processor while the
# track's dropouts are counted.
packages_bench=(python3-matplotlib python3-jinja2 stress-ng)
# Node.js and npm, for the npm packages that lock files pin: the scene playground's editor
# (tools/playground) and the fuzzer of the web pages' readers (tools/fuzz/web). Installed only on
# a machine without npm: a Node.js from elsewhere brings an npm of its own, which Debian's
# package would conflict with.
packages_node=(nodejs npm)
# Fuzzing (tools/fuzz.sh): clang with libFuzzer and its sanitizer runtimes; llvm for the
# symbolizer that names the lines in a finding's stack.
packages_fuzz=(clang libclang-rt-14-dev llvm)

# What tools/run.sh needs, and what tools/test.sh adds to it (node only where npm is missing).
packages_demo_groups=(build run record)
packages_test_groups=(tests scenes format windows web node wayland packaging bench fuzz)

packages_of() {
    local group list
    for group in "$@"; do
        list="packages_${group}[@]"
        printf '%s\n' "${!list}"
    done
}

packages_needed() {
    local group
    for group in "$@"; do
        [ "$group" = node ] && command -v npm >/dev/null || packages_of "$group"
    done
}
