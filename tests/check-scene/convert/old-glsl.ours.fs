#version 330
// The same picture as old-glsl.fs, written by hand as a scene of ours.
uniform float iTime;
uniform vec2 iResolution;
uniform sampler2D texture0;
out vec4 finalColor;

void main()
{
    vec2 position = gl_FragCoord.xy / max(iResolution, vec2(1.0)) + vec2(0.0) / 4.0;
    float glow = 0.5 + 0.5 * sin(position.x * 6.0 + iTime) * cos(position.y * 4.0 - iTime);
    vec3 white = texture(texture0, vec2(0.5)).rgb;
    finalColor = vec4(white * vec3(glow, glow * 0.7, 0.4), 1.0);
}
