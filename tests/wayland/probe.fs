#version 330
// A scene for the Wayland tests, in place of the first scene: each pixel's colour tells where it
// is as the scene sees it. Red is x / iResolution.x, green y / iResolution.y, blue the pixel's
// parity, a checkerboard of single pixels that a picture drawn at fewer pixels and scaled up by
// the compositor cannot show.
uniform vec2 iResolution;

out vec4 finalColor;

void main()
{
    vec2 place = gl_FragCoord.xy / max(iResolution, vec2(1.0));
    float parity = mod(floor(gl_FragCoord.x) + floor(gl_FragCoord.y), 2.0);
    finalColor = vec4(place, parity, 1.0);
}
