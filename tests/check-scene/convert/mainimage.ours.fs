#version 330
// The same picture as mainimage.fs, written by hand as a scene of ours.
uniform float iTime;
uniform vec2 iResolution;
out vec4 finalColor;
void main()
{
    vec2 size = max(iResolution, vec2(1.0));
    vec2 uv = gl_FragCoord.xy / size;
    float aspect = size.x / size.y;
    float band = 0.5 + 0.5 * sin(10.0 * uv.x * aspect - 1.5 * iTime);
    vec3 colour = mix(vec3(0.1, 0.2, 0.5), vec3(0.9, 0.6, 0.2), band * uv.y);
    finalColor = vec4(colour, 1.0);
}
