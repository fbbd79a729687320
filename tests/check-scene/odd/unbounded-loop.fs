#version 330
// A scene that loops until a value it computes runs out: the software renderer draws it, but no
// bound is fixed, so a GPU could run it for ever.
uniform float iTime;
uniform vec2 iResolution;
out vec4 finalColor;

void main()
{
    float level = 1.0;
    while (level > 0.01 + 0.001 * iTime) {
        level *= 0.5;
    }
    vec2 uv = clamp(gl_FragCoord.xy / max(iResolution, vec2(1.0)), 0.0, 1.0);
    finalColor = vec4(vec3(0.2 + 0.1 * uv.y + level), 1.0);
}
