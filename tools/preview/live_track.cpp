// Streaming the track with raylib's Music: looping off, as the demo plays it once; never sought
// past its end, where raylib's stream position would run over.
#include "live_track.hpp"

#include <cmath>

// How far the sound may stray from the picture before it is put back, how long after being
// placed the stream's position is trusted, and the frames in each half of the stream's buffer.
constexpr float driftLimitSeconds = 0.2f;
constexpr double settleSeconds = 0.5;
constexpr int streamBufferFrames = 32768;

void unloadLiveTrack(LiveTrack &track)
{
    if (track.loaded) UnloadMusicStream(track.music);
    track.music = {};
    track.loaded = false;
}

void loadLiveTrack(LiveTrack &track, const AssetFile &file, bool soundDevice)
{
    unloadLiveTrack(track);
    track.bytes.clear();
    track.problem = "";
    if (!soundDevice) {
        track.problem = "no sound device; the preview is silent";
        return;
    }
    switch (file.status) {
    case AssetStatus::loaded:
        break;
    case AssetStatus::missing:
        track.problem = track.fileName + " is missing; the preview is silent";
        return;
    case AssetStatus::notRegular:
        track.problem = track.fileName + " is not a regular file (a folder, a pipe or a device); the preview is silent";
        return;
    case AssetStatus::tooLarge:
        track.problem = track.fileName + " is too large for the preview; it is silent";
        return;
    case AssetStatus::unreadable:
        track.problem = track.fileName + " cannot be read; the preview is silent";
        return;
    }
    track.bytes = file.bytes;
    // Over half a second of sound in each half of the stream's buffer, so that a slow frame (a
    // large window on a software renderer) seldom leaves the stream empty and the sound behind.
    SetAudioStreamBufferSizeDefault(streamBufferFrames);
    track.music = LoadMusicStreamFromMemory(".mp3", reinterpret_cast<const unsigned char *>(track.bytes.data()),
                                            static_cast<int>(track.bytes.size()));
    if (!IsMusicValid(track.music) || track.music.frameCount == 0) {
        if (IsMusicValid(track.music)) UnloadMusicStream(track.music);
        track.music = {};
        track.problem = track.fileName + " is not an MP3 raylib can play; the preview is silent";
        return;
    }
    track.music.looping = false;
    track.loaded = true;
}

void placeLiveTrack(LiveTrack &track, float seconds, bool playing)
{
    if (!track.loaded) return;
    track.placedAt = GetTime();
    if (!playing) {
        PauseMusicStream(track.music);
        return;
    }
    if (seconds >= GetMusicTimeLength(track.music)) {
        StopMusicStream(track.music);
        return;
    }
    // Playing starts the stream from its beginning; the seek then moves it to the play head.
    PlayMusicStream(track.music);
    SeekMusicStream(track.music, seconds);
}

void feedLiveTrack(LiveTrack &track, float playheadSeconds, bool playing)
{
    if (!track.loaded || !playing) return;
    UpdateMusicStream(track.music);
    if (GetTime() - track.placedAt < settleSeconds || !IsMusicStreamPlaying(track.music)) return;
    if (std::fabs(GetMusicTimePlayed(track.music) - playheadSeconds) > driftLimitSeconds)
        placeLiveTrack(track, playheadSeconds, playing);
}
