#version 330
// Placeholder scene: a soft vertical beam drifting with time.
// Reads iTime (seconds) and iResolution (pixels); writes finalColor.
uniform float iTime;
uniform vec2 iResolution;
out vec4 finalColor;
void main()
{
    vec2 uv = gl_FragCoord.xy / max(iResolution, vec2(1.0));
    float beam = exp(-40.0 * pow(uv.x - 0.5 - 0.2 * sin(iTime * 0.5), 2.0));
    finalColor = vec4(vec3(0.2, 0.5, 1.0) * beam + 0.05, 1.0);
}
