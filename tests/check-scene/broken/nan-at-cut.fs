// Broken on purpose: divides by iResolution unguarded, so the frame of the cut, which sees
// (0, 0), is NaN and infinity.
// check-scene.sh must say: are NaN or infinite
#version 330
uniform vec2 iResolution;
out vec4 finalColor;

void main()
{
    vec2 uv = gl_FragCoord.xy / iResolution;
    finalColor = vec4(uv * 0.2, 0.1, 1.0);
}
