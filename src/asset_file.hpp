// Which asset paths raylib may be handed. Its readers open a path, ask its size by seeking and
// read it whole: a pipe or FIFO has no size and overflows the text reader's buffer, and opening
// a FIFO without a writer blocks for ever. Standard C++ only, so it holds on every platform.
#pragma once

// The path itself, or nullptr where it names something that exists but is not a regular file
// (a FIFO, socket, device or directory; symbolic links followed). A path that does not exist
// is returned as it is, so raylib reports it missing as usual. Given nullptr, raylib's loaders
// yield what they yield for a missing file: an empty sound, the default shader.
const char *loadableAssetPath(const char *path);

// For the tools beside the demo, which must refuse what they cannot use rather than fall back:
// nullptr when the path names a regular file (symbolic links followed), otherwise why not, as
// the end of a sentence that begins with the path ("is not a regular file (...)").
const char *unusableAssetReason(const char *path);
