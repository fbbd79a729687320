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
const vec3 SUN_FAR_COLOUR = vec3(1.00, 0.56, 0.22);    // far from the window
const vec3 SHADOW_COLOUR = vec3(0.0012, 0.0028, 0.0065);
const vec3 SKY_HAZE_COLOUR = vec3(0.006, 0.017, 0.040);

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

// Light let in along the angle a (radians from the middle of the fan, as seen from the
// window): broad shafts where the gaps in the tracery are, each combed into fine rays by the
// old glass, drifting as the sun moves. blur softens the shafts' edges further from the window;
// rays finer than a few pixels (angularPixel: one pixel's angle) fade to their mean, so the
// close fan by the window never shimmers.
float shafts(float a, float t, float blur, float angularPixel)
{
    float broad = smoothstep(0.42 - blur, 0.78 + blur, lineNoise(a * 8.0 - t * 0.10 + 3.0));
    float fine = mix(0.5, lineNoise(a * 37.0 + t * 0.21), smoothstep(0.3, 0.1, 37.0 * angularPixel));
    float finer = mix(0.5, lineNoise(a * 113.0 - t * 0.33 + 7.0), smoothstep(0.3, 0.1, 113.0 * angularPixel));
    float fan = smoothstep(0.80, 0.40, abs(a));
    return (broad * (0.45 + 0.55 * fine) * (0.7 + 0.3 * finer) + 0.12 * fine * fine) * fan;
}

void main()
{
    // Position: centre at 0, the shorter side of the window spans 1, so shapes keep their
    // proportions; the window and the floor hold to the frame's corner and bottom edge, so every
    // screen shape is framed alike. Before the program sends a size the frame stays black.
    vec2 resolution = max(iResolution, vec2(1.0));
    float shorterSide = min(resolution.x, resolution.y);
    float hasSize = step(1.0, min(iResolution.x, iResolution.y));
    float t = iTime;
    float late = smoothstep(0.0, 30.0, t);

    // A slow push into the hall.
    float push = 1.0 - 0.10 * late;
    vec2 halfFrame = 0.5 * resolution / shorterSide;
    vec2 p = (gl_FragCoord.xy - 0.5 * resolution) / shorterSide * push;
    float pixel = push / shorterSide;

    // The window stands just beyond the top left corner and the light through it turns slowly
    // and warms over the scene. The hall comes up out of black and the light swells in over the
    // first seconds; a cloud passes the sun near the tenth, then the light flickers only a little.
    vec2 window = vec2(-halfFrame.x + 0.10 + 0.12 * late, halfFrame.y + 0.12);
    vec2 fromWindow = p - window;
    float along = length(fromWindow);
    float a = atan(fromWindow.x, max(-fromWindow.y, 1e-4)) - 0.68 + 0.10 * late;
    float hallUp = smoothstep(0.0, 3.0, t);
    float cloud = (t - 10.0) / 1.8;
    float sunUp = smoothstep(0.5, 7.0, t) * (1.0 - 0.5 * exp(-cloud * cloud)) * (0.9 + 0.1 * lineNoise(t * 0.7));
    vec3 nearColour = mix(SUN_EARLY_COLOUR, SUN_NEAR_COLOUR, late);

    // Haze: wisps drifting right and rising, lit where a shaft passes.
    vec2 drift = vec2(0.06 * t, 0.015 * t);
    float haze = fbm3(p * 3.2 + drift + 0.5 * vec2(valueNoise(p * 1.5 - drift), 0.0));
    haze = 0.08 + 2.2 * haze * haze;

    // The shafts, brightest by the window and warmer further from it, end on the floor, which
    // throws a little of their light back up.
    float shaft = shafts(a, t, 0.05 * along, pixel / max(along, pixel));
    float horizonY = -halfFrame.y + 0.36;
    float floorHitY = horizonY - 0.10;
    float reach = smoothstep(floorHitY - 0.08, floorHitY + 0.10, p.y);
    float airLight = shaft * haze * reach * exp(-1.5 * along) * sunUp;
    vec3 sunColour = mix(nearColour, SUN_FAR_COLOUR, smoothstep(0.2, 1.3, along));
    float bounce = sunUp * exp(-12.0 * (p.y - floorHitY) * (p.y - floorHitY));

    // Behind the light: the dark hall and its floor of stone flags, seen in perspective, where
    // the shafts lie as pools of light just in front of where they come down. The flags are
    // laid out before the branch, where their size on screen can be measured.
    float below = max(horizonY - p.y, 0.001);
    float depth = 0.3 / below;
    vec2 ground = vec2(p.x * depth, depth);
    vec2 tile = ground * vec2(1.8, 1.2) + vec2(0.5, 0.0);
    vec2 jointWidth = 1.5 * fwidth(tile) + 0.012;
    vec3 colour = SHADOW_COLOUR + SKY_HAZE_COLOUR * haze * (0.4 + 0.6 * smoothstep(-0.6, 0.8, p.y));
    if (p.y < horizonY) {
        // Each flag its own shade; the joints thin out with distance so they never shimmer.
        vec2 joint = 0.5 - abs(fract(tile) - 0.5);
        float joints = 1.0 - smoothstep(0.0, jointWidth.x, joint.x) * smoothstep(0.0, jointWidth.y, joint.y);
        joints *= smoothstep(0.35, 0.1, max(jointWidth.x, jointWidth.y));
        float stone = (0.55 + 0.3 * hash12(floor(tile)) + 0.25 * valueNoise(ground * 4.0)) * (1.0 - 0.45 * joints);
        float pool = smoothstep(floorHitY + 0.02, floorHitY - 0.03, p.y) * smoothstep(floorHitY - 0.22, floorHitY - 0.08, p.y);
        float floorShaft = shafts(a, t, 0.01, pixel / max(along, pixel));
        float floorLight = (floorShaft * pool * sunUp * 1.2 * exp(-0.6 * along) + 0.002 + 0.008 * bounce) * stone;
        vec3 groundColour = SHADOW_COLOUR * 0.5 + SUN_FAR_COLOUR * floorLight;
        colour = mix(colour, groundColour, smoothstep(0.0, 0.06, below));
    }
    colour *= hallUp;

    // In front: the light in the air, dust glinting in it, and the window's glow.
    colour += sunColour * airLight * 1.3 + SUN_FAR_COLOUR * 0.02 * bounce * haze;
    colour += nearColour * dust(p, t, pixel) * shaft * reach * sunUp * 0.8 * exp(-0.8 * along);
    colour += nearColour * sunUp * (0.6 * exp(-6.0 * along) + 0.06 / (1.0 + 8.0 * along * along));

    // Frame: vignette, a filmic curve, display gamma and a dither finer than one 8-bit step.
    vec2 screen = gl_FragCoord.xy / resolution - 0.5;
    colour *= 1.0 - 0.55 * dot(screen, screen);
    colour = clamp((colour * (2.51 * colour + 0.03)) / (colour * (2.43 * colour + 0.59) + 0.14), 0.0, 1.0);
    colour = sqrt(colour);
    float dither = hash12(gl_FragCoord.xy + fract(t) * 61.0) + hash12(gl_FragCoord.yx + 13.7) - 1.0;
    colour += dither / 255.0;

    finalColor = vec4(colour * hasSize, 1.0);
}
