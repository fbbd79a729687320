// What this folder's patches add to raylib's MP3 decoding (mp3-decoding-on-two-threads.patch),
// declared for the programs that set it against dr_mp3's own decoding: the tests, the track fuzz
// target and the decoding benchmark. Needs the dr_mp3.h of raylib's source (src/external) and a
// raylib built with these patches, as the dependency cache's are (tools/lib/deps.sh).
#pragma once

#include <stdbool.h>
#include <stddef.h>

#include "dr_mp3.h"

#ifdef __cplusplus
extern "C" {
#endif

// Decodes an MP3 held in memory whole into 32-bit float frames, the very samples that
// drmp3_open_memory_and_read_pcm_frames_f32() gives on one thread, with the part from the MP3 frame
// splitFrame on decoded on a second thread (splitFrame 0: at the middle, for a track of 64 frames
// or more, as LoadWave does). *secondPartTaken (unless NULL) says whether that part's samples were
// used: they are not when the two decoders' states differ where the parts meet. Free the frames
// with drmp3_free(frames, NULL).
float *DecodeMp3OnTwoThreads(const void *data, size_t dataSize, drmp3_config *config, drmp3_uint64 *frameCount,
                             unsigned int splitFrame, bool *secondPartTaken);

#ifdef __cplusplus
}
#endif
