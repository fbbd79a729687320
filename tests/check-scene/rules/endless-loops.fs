#version 330
// Loops that never end, or that run far more rounds than a frame has room for, beside one that
// counts to a constant. They sit in a branch no frame takes, so that the checker and the preview
// can draw the scene at once.
uniform float iTime;
uniform vec2 iResolution;
out vec4 finalColor;
const int LAYERS = 3;

void main()
{
    float level = 0.0;
    for (int i = 0; i < LAYERS; i++) level += 0.01;
    if (iResolution.x < 0.0) {
        for (int i = 0; i < 64; i--) level += 0.0001;
        for (float x = 0.0; x >= 0.0; x += 1.0) level += 0.0001;
        for (int i = 0; i < 1000; i++) {
            for (int j = 0; j < 1000; j++) level += 0.0000001;
        }
    }
    finalColor = vec4(vec3(fract(level)), 1.0);
}
