#version 330
// A field of stars drifting slowly past, each twinkling at its own pace.

uniform float iTime;       // seconds since this scene began
uniform vec2 iResolution;  // the window's width and height in pixels

out vec4 finalColor;       // the colour of this pixel

// A number from 0 to 1 that looks random, but is always the same for the same cell.
float random(vec2 cell)
{
    return fract(sin(cell.x * 71.3 + cell.y * 193.9) * 2917.7);
}

void main()
{
    // iResolution is (0, 0) on the frame the second scene is cut in on: a stand-in size there.
    vec2 size = min(iResolution.x, iResolution.y) > 0.0 ? iResolution : vec2(1920.0, 1080.0);

    // The pixel's place in screen heights, moving left a little every second: the drift.
    vec2 p = gl_FragCoord.xy / size.y + vec2(iTime * 0.02, 0.0);

    // The sky cut into a grid, 15 cells to a screen height; each cell may hold one star.
    vec2 grid = p * 15.0;
    vec2 cell = floor(grid);    // which cell this pixel is in
    vec2 inCell = fract(grid);  // where in it, from 0 to 1 each way

    // Where in its cell the star sits, and how bright it is: the cell's own random numbers.
    vec2 star = 0.1 + 0.8 * vec2(random(cell), random(cell + 7.0));
    float brightness = random(cell + 13.0);

    // Only about two cells in five have a star worth seeing.
    brightness = brightness > 0.6 ? (brightness - 0.6) * 2.5 : 0.0;

    // Twinkling: the light rises and falls, at a pace of the star's own.
    brightness *= 0.6 + 0.4 * sin(iTime * (1.0 + 3.0 * random(cell + 21.0)));

    // A soft dot: full at the star's middle, gone a twelfth of a cell away.
    float glow = brightness * (1.0 - smoothstep(0.0, 0.08, length(inCell - star)));

    // A sky of deep night blue, and the star's white light on it.
    finalColor = vec4(vec3(0.0, 0.01, 0.04) + glow * vec3(0.9, 0.95, 1.0), 1.0);
}
