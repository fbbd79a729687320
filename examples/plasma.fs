#version 330
// Plasma: soft colours flow into each other, made by adding up a few sine waves.

uniform float iTime;       // seconds since this scene began
uniform vec2 iResolution;  // the window's width and height in pixels

out vec4 finalColor;       // the colour of this pixel

void main()
{
    // iResolution is (0, 0) on the frame the second scene is cut in on: a stand-in size there.
    vec2 size = min(iResolution.x, iResolution.y) > 0.0 ? iResolution : vec2(1920.0, 1080.0);

    // The pixel's place, 0 at the bottom and 1 at the top, on the same scale across.
    vec2 p = gl_FragCoord.xy / size.y;

    // Slow time, so that the picture drifts rather than flickers.
    float t = iTime * 0.3;

    // Three waves: one across the screen, one up it, and one in circles round a point
    // that itself wanders about. Where they add up the value is high, where they cancel, low.
    float v = sin(p.x * 6.0 + t);
    v += sin(p.y * 5.0 - t * 1.3);
    vec2 centre = vec2(0.9 + 0.5 * sin(t * 0.7), 0.5 + 0.4 * cos(t * 0.9));
    v += sin(length(p - centre) * 9.0 + t * 2.0);

    // v lies between -3 and 3. cos() turns it into a colour: the same wave for red, green and
    // blue, each a third of a turn later, so the colours come round one after another.
    vec3 colour = 0.5 + 0.5 * cos(v + vec3(0.0, 2.1, 4.2));

    // A little darker, for an evening mood; opaque.
    finalColor = vec4(colour * 0.6, 1.0);
}
