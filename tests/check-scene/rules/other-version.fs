#version 410
// A version Mesa takes, but a core 3.3 driver need not.
uniform float iTime;
uniform vec2 iResolution;
out vec4 finalColor;

void main()
{
    vec2 uv = gl_FragCoord.xy / max(iResolution, vec2(1.0));
    finalColor = vec4(uv, 0.5 + 0.5 * sin(iTime), 1.0);
}
