// The track as the preview plays it: streamed with raylib's Music from the bytes the watcher
// read, placed at the play head whenever the picture jumps, pauses or starts, so the sound
// follows the timeline. Needs raylib and its sound device.
#pragma once

#include <string>

#include "file_watch.hpp"
#include "raylib.h"

struct LiveTrack {
    std::string fileName;  // "sfx/ambient.mp3"
    std::string bytes;     // the file, which the stream decodes from as it plays
    Music music = {};
    bool loaded = false;
    std::string problem;    // why the preview is silent; "" while it has a track
    double placedAt = 0.0;  // when the track was last placed, on raylib's clock (GetTime)
};

// Replaces the track with the file as read; silent, with a problem said, where it cannot play.
// Call placeLiveTrack after it.
void loadLiveTrack(LiveTrack &track, const AssetFile &file, bool soundDevice);

// Puts the track at this many seconds from its start, playing or paused.
void placeLiveTrack(LiveTrack &track, float seconds, bool playing);

// Once a frame: refills the stream, and puts the track back at the play head if it has drifted
// off it (a stalled frame leaves the sound behind).
void feedLiveTrack(LiveTrack &track, float playheadSeconds, bool playing);

void unloadLiveTrack(LiveTrack &track);
