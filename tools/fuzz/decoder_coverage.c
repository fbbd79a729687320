/* Decodes MP3 files as raylib's LoadWaveFromMemory does (dr_mp3, whole, to float), compiled with
   the decoder itself for a line coverage report of dr_mp3.h over a fuzzing corpus
   (decoder-coverage.sh). Needs raylib's source, patched as every build has it. */
#include <stdio.h>
#include <stdlib.h>

#define DR_MP3_IMPLEMENTATION
#include "external/dr_mp3.h"

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; i++) {
        FILE *file = fopen(argv[i], "rb");
        if (file == NULL) continue;
        fseek(file, 0, SEEK_END);
        const long size = ftell(file);
        fseek(file, 0, SEEK_SET);
        unsigned char *bytes = malloc(size > 0 ? (size_t)size : 1);
        const size_t read = fread(bytes, 1, size > 0 ? (size_t)size : 0, file);
        fclose(file);
        drmp3_config config;
        drmp3_uint64 frames = 0;
        float *samples = drmp3_open_memory_and_read_pcm_frames_f32(bytes, read, &config, &frames, NULL);
        drmp3_free(samples, NULL);
        free(bytes);
    }
    return 0;
}
