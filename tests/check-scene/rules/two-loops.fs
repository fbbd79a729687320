#version 330
// One loop counts to a constant, one runs until a value runs out.
uniform float iTime;
uniform vec2 iResolution;
out vec4 finalColor;
const int LAYERS = 3;

void main()
{
    float level = 1.0;
    for (int i = 0; i < LAYERS; i++) level *= 0.9;
    while (level > 0.01 + 0.001 * iTime) {
        level *= 0.5;
    }
    finalColor = vec4(vec3(level), 1.0);
}
