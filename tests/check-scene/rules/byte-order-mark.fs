#version 330
// Saved by an editor that starts UTF-8 with a byte-order mark, which no GLSL compiler reads.
uniform float iTime;
uniform vec2 iResolution;
out vec4 finalColor;

void main()
{
    finalColor = vec4(vec3(0.2 + 0.1 * sin(iTime)), 1.0);
}
