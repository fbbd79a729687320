#version 330
// The same picture as mainimage-es.fs, written by hand as a scene of ours: the frame count at
// 60 frames a second, no mouse.
uniform float iTime;
uniform vec2 iResolution;
out vec4 finalColor;
float pulse(float t)
{
    return 0.5 + 0.5 * cos(t);
}

void main()
{
    vec2 size = max(iResolution, vec2(1.0));
    vec2 p = (2.0 * gl_FragCoord.xy - size) / size.y;
    float beat = pulse(float(int(iTime * 60.0)) * (1.0 / 60.0) * 2.0) + 0.0;
    float ring = 1.0 - smoothstep(0.0, 0.05, abs(length(p) - 0.6 * beat));
    finalColor = vec4(vec3(0.05, 0.1, 0.2) + ring * vec3(1.0, 0.8, 0.4), 1.0);
}
