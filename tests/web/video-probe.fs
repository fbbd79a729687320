#version 330
// A scene for the video export's tests, in place of both scenes: each pixel's colour tells what
// the demo told the scene, in broad, smooth regions that a video keeps, the times in grey, which
// an encoder keeps closest. The left half is the fraction of iTime in grey; the right half, above
// the middle, its whole seconds, 8 levels of 255 each; below the middle, red is x / iResolution.x
// and green twice y / iResolution.y.

uniform float iTime;
uniform vec2 iResolution;

out vec4 finalColor;

void main()
{
    vec2 place = gl_FragCoord.xy / max(iResolution, vec2(1.0));
    float whole = floor(iTime);
    vec3 colour = vec3(place.x, 2.0 * place.y, 0.0);
    if (place.x < 0.5) colour = vec3(iTime - whole);
    else if (place.y >= 0.5) colour = vec3(whole * 8.0 / 255.0);
    finalColor = vec4(colour, 1.0);
}
