#version 330
// A tunnel of light: rings of light on the walls of a round tunnel rush towards the viewer.

uniform float iTime;       // seconds since this scene began
uniform vec2 iResolution;  // the window's width and height in pixels

out vec4 finalColor;       // the colour of this pixel

void main()
{
    // iResolution is (0, 0) on the frame the second scene is cut in on: a stand-in size there.
    vec2 size = min(iResolution.x, iResolution.y) > 0.0 ? iResolution : vec2(1920.0, 1080.0);

    // The pixel's place with (0, 0) in the middle of the screen.
    vec2 p = (gl_FragCoord.xy - 0.5 * size) / size.y;

    // How far from the middle, and at which angle round it (atan gives -pi to pi; it has no
    // answer at (0, 0), so x is nudged a hair off zero).
    float r = length(p);
    float a = atan(p.y, p.x + 1e-6);

    // Down a tunnel, the far end shows in the middle: the nearer the middle, the deeper.
    // max() keeps the middle pixel from dividing by zero.
    float depth = 0.25 / max(r, 0.001);

    // Thin rings along the tunnel come closer as time goes on (pow() makes a wave's crests
    // narrow); broad stripes run along its length and twist as they go.
    float rings = pow(0.5 + 0.5 * sin(depth * 25.0 - iTime * 6.0), 8.0);
    float stripes = 0.5 + 0.5 * sin(a * 6.0 + depth * 2.0);

    // Light where a ring meets a stripe, fading out towards the far end in the middle.
    float light = rings * stripes * smoothstep(0.0, 0.4, r);

    // Blue light, turning white where it is brightest.
    vec3 colour = light * vec3(0.3, 0.6, 1.0) + light * light * vec3(0.7, 0.4, 0.0);
    finalColor = vec4(colour, 1.0);
}
