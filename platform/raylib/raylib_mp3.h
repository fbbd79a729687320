// What this folder's patches add to raylib's MP3 decoding (mp3-decoding-in-parts.patch),
// declared for the programs that set it against dr_mp3's own decoding: the tests, the track fuzz
// target and the decoding benchmark. Needs the dr_mp3.h of raylib's source (src/external) and a
// raylib built with these patches, as the dependency cache's are (tools/lib/deps.sh).
#pragma once

#include <stddef.h>

#include "dr_mp3.h"

#ifdef __cplusplus
extern "C" {
#endif

// Decodes an MP3 held in memory whole into 32-bit float frames, the very samples that
// drmp3_open_memory_and_read_pcm_frames_f32() gives on one thread, in parts decoded at once, each
// after the first on a thread of its own: cut after the MP3 frames splitFrames gives (splitCount
// of them, ascending, at most 3), or, with splitFrames NULL, as LoadWave cuts a track, in as many
// even parts as there are processors, at most 4 and each of 64 frames or more. *partsTaken
// (unless NULL) says how many parts' samples were used, from the first: a part is not used, nor
// any after it, when its decoder's state differs from that of the part before where they meet.
// Free the frames with drmp3_free(frames, NULL).
float *DecodeMp3InParts(const void *data, size_t dataSize, drmp3_config *config, drmp3_uint64 *frameCount,
                        const unsigned int *splitFrames, unsigned int splitCount, unsigned int *partsTaken);

#ifdef __cplusplus
}
#endif
