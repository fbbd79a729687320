#version 300 es
// A scene for the browser tests, in place of both scenes: each device pixel's colour tells where
// it is and what the demo told the scene. Below the top eighth: red is x / iResolution.x, green
// y / iResolution.y, blue the pixel's parity (a checkerboard of single pixels, which a stretched
// picture cannot show). In the top eighth: red as below, green the whole seconds of iTime, blue
// their fraction.
precision highp float;

uniform float iTime;
uniform vec2 iResolution;

out vec4 finalColor;

void main()
{
    vec2 place = gl_FragCoord.xy / max(iResolution, vec2(1.0));
    float parity = mod(floor(gl_FragCoord.x) + floor(gl_FragCoord.y), 2.0);
    if (place.y < 0.875) {
        finalColor = vec4(place.x, place.y, parity, 1.0);
    } else {
        float whole = floor(iTime);
        finalColor = vec4(place.x, whole / 255.0, iTime - whole, 1.0);
    }
}
