#version 330
// Rings: bright circles grow out of the middle of the screen and fade as they go.
// A first scene to read: every line says what it does.

// The demo sets these two before every frame.
uniform float iTime;       // seconds since this scene began
uniform vec2 iResolution;  // the window's width and height in pixels

// What this shader writes: the colour of one pixel (red, green, blue and alpha, 0 to 1).
out vec4 finalColor;

// main() runs once for every pixel of the screen, every frame.
void main()
{
    // On the frame the second scene is cut in on, iResolution is still (0, 0): take a common
    // screen size there instead, so that nothing below divides by zero.
    vec2 size = min(iResolution.x, iResolution.y) > 0.0 ? iResolution : vec2(1920.0, 1080.0);

    // gl_FragCoord.xy is this pixel's place in pixels. Moved so that (0, 0) is the middle and
    // divided by the height, it runs from -0.5 at the bottom to 0.5 at the top.
    vec2 p = (gl_FragCoord.xy - 0.5 * size) / size.y;

    // How far the pixel is from the middle.
    float d = length(p);

    // A wave that runs outwards: sin() rises and falls as d grows, and iTime moves it on.
    float wave = sin(40.0 * d - 4.0 * iTime);

    // Only the crests of the wave, as thin lines with soft edges.
    float ring = smoothstep(0.7, 1.0, wave);

    // The further out, the fainter (exp() falls from 1 towards 0).
    ring *= exp(-2.5 * d);

    // A deep blue ground with warm rings over it.
    vec3 colour = vec3(0.02, 0.03, 0.08) + ring * vec3(1.0, 0.7, 0.35);

    // Alpha 1: the demo draws the scene over black, so keep it opaque.
    finalColor = vec4(colour, 1.0);
}
