#version 330
// Morvask, first scene: sunlight falls through a tall window into a dark hall, in shafts that
// swell in from darkness, drift through slow haze, glint on dust and land on a stone floor.
// Reads iTime (seconds into the scene) and iResolution (window size in pixels); draws opaque.

// Inputs from raylib's default vertex stage. They carry no position, so none is read here.
in vec2 fragTexCoord;
in vec4 fragColor;

// Uniforms set by the program every frame.
uniform float iTime;       // seconds since the scene began
uniform vec2 iResolution;  // window width and height in pixels; (0, 0) before the first update

// Output: the pixel's colour, alpha always 1.
out vec4 finalColor;

const vec3 SUN_EARLY_COLOUR = vec3(1.00, 0.86, 0.64);  // near the window, early in the scene
const vec3 SUN_NEAR_COLOUR = vec3(1.00, 0.70, 0.38);   // near the window, late
const vec3 SUN_FAR_COLOUR = vec3(1.00, 0.48, 0.17);    // far from the window
const vec3 SHADOW_COLOUR = vec3(0.0012, 0.0028, 0.0065);
const vec3 SKY_HAZE_COLOUR = vec3(0.005, 0.014, 0.030);
const float HORIZON_Y = -0.14;   // where the floor meets the dark back of the hall
const float FLOOR_HIT_Y = -0.27;  // where the shafts come down on the floor

// Hashes without sine keep their precision on every GPU.
float hash11(float x)
{
    x = fract(x * 0.1031);
    x *= x + 33.33;
    x *= x + x;
    return fract(x);
}

float hash12(vec2 p)
{
    vec3 p3 = fract(vec3(p.xyx) * 0.1031);
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.x + p3.y) * p3.z);
}

vec2 hash22(vec2 p)
{
    vec3 p3 = fract(vec3(p.xyx) * vec3(0.1031, 0.1030, 0.0973));
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.xx + p3.yz) * p3.zy);
}

float lineNoise(float x)
{
    float i = floor(x);
    float f = fract(x);
    return mix(hash11(i), hash11(i + 1.0), f * f * (3.0 - 2.0 * f));
}

float valueNoise(vec2 p)
{
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    float a = hash12(i);
    float b = hash12(i + vec2(1.0, 0.0));
    float c = hash12(i + vec2(0.0, 1.0));
    float d = hash12(i + vec2(1.0, 1.0));
    return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}

// Three octaves, each turned against the last so no grid shows.
float fbm3(vec2 p)
{
    const mat2 turn = mat2(1.6, 1.2, -1.2, 1.6);
    float sum = 0.5 * valueNoise(p);
    p = turn * p;
    sum += 0.25 * valueNoise(p);
    p = turn * p;
    sum += 0.125 * valueNoise(p);
    return sum / 0.875;
}

// Light let through the window along the angle a (radians from the middle of the window, as
// seen from the sun): tall panes between mullions, each of its own glass and dimmed by its own
// passing cloud, with fine rays from flaws in the glass. blur widens the mullions' shadows, as
// the sun's disc does further from the window.
float windowLight(float a, float t, float blur)
{
    float panes = a * 6.0 + 0.5;
    float pane = floor(panes);
    float across = fract(panes);
    float edge = 0.04 + blur;
    float open = smoothstep(0.13 - edge, 0.13 + edge, across) * smoothstep(0.87 + edge, 0.87 - edge, across);
    float clarity = 0.35 + 0.65 * hash11(pane * 7.31 + 3.0);
    float cloud = 0.3 + 0.7 * smoothstep(0.15, 0.85, lineNoise(pane * 0.8 - t * 0.3));
    float flaws = 0.45 + 0.55 * lineNoise(a * 85.0 + t * 0.3 + pane * 9.0) * lineNoise(a * 31.0 - t * 0.17 + 4.0);
    float frame = smoothstep(-0.62 - edge, -0.52 + edge, a) * smoothstep(0.42 + edge, 0.32 - edge, a);
    return frame * open * clarity * cloud * flaws;
}

// Dust in three depths: far motes small and slow, near ones large, soft and quick.
float dust(vec2 p, float t, float pixel)
{
    float sum = 0.0;
    for (int layer = 0; layer < 3; layer++) {
        float depth = float(layer);
        float cells = 26.0 - 8.0 * depth;
        vec2 q = p * cells + vec2(t * (0.20 + 0.25 * depth), -t * (0.35 + 0.30 * depth)) + depth * 17.0;
        vec2 cell = floor(q);
        vec2 seed = hash22(cell);
        vec2 home = 0.5 + 0.3 * (seed - 0.5) + 0.1 * vec2(sin(t * 0.9 + seed.x * 6.3), cos(t * 0.7 + seed.y * 6.3));
        float radius = max(0.05 + 0.06 * depth, 1.2 * pixel * cells);
        float d = length(fract(q) - home) / radius;
        float twinkle = 0.55 + 0.45 * sin(t * (1.5 + 2.0 * seed.y) + seed.x * 40.0);
        float present = step(0.62, hash12(cell + 31.0));
        sum += present * twinkle * exp(-d * d) * (1.2 - 0.3 * depth);
    }
    return sum;
}

void main()
{
    // Position: centre at 0, the shorter side of the window spans 1, so every shape keeps the
    // same framing. Before the program sends a size the frame stays black.
    vec2 resolution = max(iResolution, vec2(1.0));
    float shorterSide = min(resolution.x, resolution.y);
    float hasSize = step(1.0, min(iResolution.x, iResolution.y));
    float t = iTime;
    float late = smoothstep(0.0, 30.0, t);

    // A slow push into the hall while the view drifts right.
    float push = 1.0 - 0.10 * late;
    vec2 p = (gl_FragCoord.xy - 0.5 * resolution) / shorterSide * push + vec2(0.08 * late, 0.0);
    float pixel = push / shorterSide;

    // The sun stands just beyond the upper left and sinks to the right over the scene, so the
    // shafts turn and their light grows warmer. It swells in from darkness over the first
    // seconds; clouds passing the window then dim it now and again.
    vec2 sun = vec2(-1.25 + 0.55 * late, 1.25 - 0.10 * late);
    vec2 fromSun = p - sun;
    float along = length(fromSun);
    float a = atan(fromSun.x, max(-fromSun.y, 1e-4)) - 0.55 + 0.12 * late;
    float sunUp = smoothstep(0.5, 7.0, t) * (0.7 + 0.3 * smoothstep(0.2, 0.7, lineNoise(t * 0.3 + 2.0)));
    vec3 nearColour = mix(SUN_EARLY_COLOUR, SUN_NEAR_COLOUR, late);

    // Haze: wisps drifting right and rising, lit where a shaft passes.
    vec2 drift = vec2(0.06 * t, 0.015 * t);
    float haze = fbm3(p * 2.3 + drift + 0.4 * vec2(valueNoise(p * 1.3 - drift), 0.0));
    haze = 0.15 + 1.6 * haze * haze;

    // The shafts are strongest near the window, warm as they go and end on the floor.
    float fromWindow = max(along - 0.6, 0.0);
    float shaft = windowLight(a, t, 0.08 * fromWindow);
    float reach = smoothstep(FLOOR_HIT_Y - 0.06, FLOOR_HIT_Y + 0.16, p.y);
    float airLight = shaft * haze * reach * exp(-1.3 * fromWindow) * sunUp;
    vec3 sunColour = mix(nearColour, SUN_FAR_COLOUR, smoothstep(0.0, 1.1, fromWindow));
    // Light thrown back up from the pools on the floor warms the lower hall a little.
    float bounce = sunUp * exp(-12.0 * (p.y - FLOOR_HIT_Y) * (p.y - FLOOR_HIT_Y)) * smoothstep(1.2, -0.2, p.x);

    // Behind the light: the dark hall and its floor.
    vec3 colour = SHADOW_COLOUR + SKY_HAZE_COLOUR * haze * (0.4 + 0.6 * smoothstep(-0.6, 0.8, p.y));
    if (p.y < HORIZON_Y) {
        // Dark stone in perspective; the shafts lie on it as pools of light just in front of
        // where they come down.
        float below = HORIZON_Y - p.y;
        float depth = 0.25 / below;
        vec2 ground = vec2(p.x * depth, depth);
        float stone = 0.6 + 0.4 * fbm3(ground * vec2(3.0, 1.5));
        float pool = exp(-90.0 * (p.y - FLOOR_HIT_Y + 0.05) * (p.y - FLOOR_HIT_Y + 0.05)) * smoothstep(FLOOR_HIT_Y + 0.04, FLOOR_HIT_Y - 0.02, p.y);
        float floorLight = (shaft * pool * sunUp * 0.8 + 0.003 + 0.01 * bounce) * stone;
        vec3 groundColour = SHADOW_COLOUR * 0.5 + SUN_FAR_COLOUR * floorLight;
        colour = mix(colour, groundColour, smoothstep(0.0, 0.12, below));
    }

    // The light in the air, in front of all that: shafts, dust glinting in them, and the
    // window's own glow spilling in at the top left.
    colour += sunColour * airLight * 0.9 + SUN_FAR_COLOUR * 0.02 * bounce * haze;
    colour += nearColour * dust(p, t, pixel) * shaft * reach * sunUp * 0.8;
    vec2 windowSpot = sun + vec2(0.2, -0.45) - p;
    colour += nearColour * 0.05 * sunUp / (1.0 + 8.0 * dot(windowSpot, windowSpot));

    // Frame: vignette, a filmic curve, display gamma and a dither finer than one 8-bit step.
    vec2 screen = gl_FragCoord.xy / resolution - 0.5;
    colour *= 1.0 - 0.55 * dot(screen, screen);
    colour = clamp((colour * (2.51 * colour + 0.03)) / (colour * (2.43 * colour + 0.59) + 0.14), 0.0, 1.0);
    colour = pow(colour, vec3(1.0 / 2.2));
    float dither = hash12(gl_FragCoord.xy + fract(t) * 61.0) + hash12(gl_FragCoord.yx + 13.7) - 1.0;
    colour += dither / 255.0;

    finalColor = vec4(colour * hasSize, 1.0);
}
