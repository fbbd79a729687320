#version 330
// The same picture as es100-u.fs, written by hand as a scene of ours.
uniform vec2 iResolution;
uniform float iTime;
out vec4 finalColor;

void main() {
    vec2 st = gl_FragCoord.xy / max(iResolution, vec2(1.0));
    float d = distance(st, vec2(0.5 + 0.3 * sin(iTime), 0.5));
    float edge = fwidth(d);
    finalColor = vec4(vec3(smoothstep(0.2 + edge, 0.2 - edge, d)) * vec3(0.9, 0.5, 0.3), 1.0);
}
