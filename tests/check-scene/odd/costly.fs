#version 330
// A scene that does thousands of times the work of a flat fill for every pixel: fit in every
// other way, but far costlier than the shipped scenes.
uniform float iTime;
uniform vec2 iResolution;
out vec4 finalColor;

void main()
{
    float sum = 0.0;
    for (int i = 0; i < 3000; i++) {
        sum += sin(float(i) * 0.01 + iTime + gl_FragCoord.x * 0.001);
    }
    vec2 uv = clamp(gl_FragCoord.xy / max(iResolution, vec2(1.0)), 0.0, 1.0);
    finalColor = vec4(vec3(0.2 + 0.1 * uv.x + 0.00001 * sum), 1.0);
}
