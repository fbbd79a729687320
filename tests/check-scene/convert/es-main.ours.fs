#version 330
// The same picture as es-main.fs, written by hand as a scene of ours.
uniform float iTime;
uniform vec2 iResolution;
out vec4 outColour;

void main()
{
    vec2 uv = gl_FragCoord.xy / max(iResolution, vec2(1.0));
    float stripes = step(0.5, fract(8.0 * (uv.x + uv.y) + iTime));
    outColour = vec4(mix(vec3(0.2, 0.1, 0.3), vec3(0.3, 0.6, 0.5), stripes), 1.0);
}
