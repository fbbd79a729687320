#version 330
// Morvask, second scene: a row of searchlight beams sweeps through violet haze and strikes a
// rippling sheet of glass; below it each beam breaks into a fan of spectral colour that opens
// and closes as the beam swings. Far fainter beams sweep behind. Reads iTime (seconds into the
// scene) and iResolution (window size in pixels); draws opaque.

// Inputs from raylib's default vertex stage. They carry no position, so none is read here.
in vec2 fragTexCoord;
in vec4 fragColor;

// Uniforms set by the program every frame.
uniform float iTime;       // seconds since the scene began
uniform vec2 iResolution;  // window width and height in pixels; (0, 0) on the frame of the cut

// Output: the pixel's colour, alpha always 1.
out vec4 finalColor;

const int BEAM_COUNT = 7;
const int FAR_BEAM_COUNT = 3;
const float SURFACE_Y = 0.08;       // the glass sheet, seen edge on
const float EMITTER_Y = 0.95;       // the searchlights, just above the top of a wide screen
const float RED_INDEX = 1.15;       // refractive index for red; violet's is far higher, on
                                    // purpose so the fans open wide, and grows over the scene
const vec3 BEAM_COLOUR = vec3(1.00, 0.92, 0.80);
const vec3 GLOW_COLOUR = vec3(1.00, 0.62, 0.32);
const vec3 FAR_BEAM_COLOUR = vec3(0.45, 0.55, 1.00);
const vec3 SKY_COLOUR = vec3(0.008, 0.003, 0.022);
const vec3 GLASS_COLOUR = vec3(0.001, 0.008, 0.022);

float hash12(vec2 p)
{
    vec3 p3 = fract(vec3(p.xyx) * 0.1031);
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.x + p3.y) * p3.z);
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

vec2 hash22(vec2 p)
{
    vec3 p3 = fract(vec3(p.xyx) * vec3(0.1031, 0.1030, 0.0973));
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.xx + p3.yz) * p3.zy);
}

// Motes of dust in two depths, drifting down slowly; shown only where a beam catches them.
float dust(vec2 p, float t, float pixel)
{
    float sum = 0.0;
    for (int layer = 0; layer < 2; layer++) {
        float depth = float(layer);
        float cells = 30.0 - 12.0 * depth;
        vec2 q = p * cells + vec2(0.15 * t, 0.25 * t * (1.0 + depth)) + depth * 23.0;
        vec2 cell = floor(q);
        vec2 seed = hash22(cell);
        float radius = max(0.05 + 0.05 * depth, 1.2 * pixel * cells);
        float d = length(fract(q) - 0.25 - 0.5 * seed) / radius;
        sum += step(0.55, fract(seed.x * 7.3 + seed.y)) * max(1.0 - d * d, 0.0);
    }
    return sum;
}

// Spectral colour from red (0) to violet (1); the three curves sum to about white.
vec3 spectrum(float s)
{
    vec3 d = (vec3(s) - vec3(0.02, 0.42, 0.80)) / vec3(0.55, 0.43, 0.41);
    vec3 bands = max(1.0 - d * d, 0.0);
    bands *= bands;
    float redInViolet = max(1.0 - (s - 1.0) * (s - 1.0) / 0.06, 0.0);
    bands.r += 0.35 * redInViolet * redInViolet;
    return bands * vec3(1.0, 1.15, 1.2);
}

// Signed area of the parallelogram of a and b: how far b turns from a, times their lengths.
float cross2(vec2 a, vec2 b)
{
    return a.x * b.y - a.y * b.x;
}

// Turns v by the angle whose cosine and sine are turn.x and turn.y.
vec2 rotate(vec2 v, vec2 turn)
{
    return vec2(v.x * turn.x - v.y * turn.y, v.x * turn.y + v.y * turn.x);
}

// A bell like exp(-x * x) but cheaper, and exactly 0 from |x| = 2 on.
float bell(float x)
{
    float b = max(1.0 - 0.25 * x * x, 0.0);
    b *= b;
    return b * b;
}

// A wave like sin(pi * x) made of two parabolas, far cheaper than sin.
float wave(float x)
{
    float u = fract(0.5 * x + 0.5) * 2.0 - 1.0;
    return 4.0 * u * (1.0 - abs(u));
}

void main()
{
    // Position: centre at 0, the shorter side of the window spans 1, so every shape keeps the
    // same framing. On the frame of the cut no size has arrived yet and the frame stays black.
    vec2 resolution = max(iResolution, vec2(1.0));
    float shorterSide = min(resolution.x, resolution.y);
    float hasSize = step(1.0, min(iResolution.x, iResolution.y));
    float t = iTime;
    float pixel = 1.0 / shorterSide;

    // The view rolls gently from side to side.
    vec2 p = (gl_FragCoord.xy - 0.5 * resolution) / shorterSide;
    float roll = 0.035 * sin(t * 0.31);
    p = rotate(p, vec2(cos(roll), sin(roll)));
    bool aboveGlass = p.y > SURFACE_Y;

    // Haze drifting through the air and, slower, through the glass.
    vec2 drift = vec2(0.05 * t, -0.02 * t);
    float haze = 0.5 * valueNoise(p * 3.0 + drift) + 0.25 * valueNoise(p * 6.5 - 1.7 * drift) + 0.25;
    vec3 colour = aboveGlass ? SKY_COLOUR * (0.5 + haze) : GLASS_COLOUR * (0.6 + 0.8 * haze);
    colour *= 0.7 + 0.6 * smoothstep(-0.6, 0.5, p.y);

    // Far beams behind the glass sheet: soft, cool, slow.
    for (int i = 0; i < FAR_BEAM_COUNT; i++) {
        float k = float(i);
        vec2 origin = vec2((k - 0.5 * float(FAR_BEAM_COUNT - 1)) * 0.5 + 0.1 * wave(t * 0.064 + k * 0.32), 1.6);
        float a = 0.45 * wave(t * 0.073 + k * 0.6);
        vec2 across = vec2(1.0 - 0.5 * a * a, a - a * a * a / 6.0);
        float d = abs(dot(p - origin, across));
        colour += FAR_BEAM_COLOUR * 0.035 * bell(d / 0.04) * (0.4 + haze) * (aboveGlass ? 1.0 : 0.35);
    }

    // The searchlights: the row swings together while its beams lean together to a focus below
    // and apart again; each also wavers on its own. Angles are carried as cosine and sine and
    // turned from one beam to the next, which spares the loop its sines.
    float sweep = 0.32 * sin(t * 0.52);
    float focus = -0.12 - 0.10 * cos(t * 0.35);
    float firstAngle = sweep - 0.5 * float(BEAM_COUNT - 1) * focus;
    vec2 rowTurn = vec2(cos(firstAngle), sin(firstAngle));
    vec2 focusTurn = vec2(cos(focus), sin(focus));
    float firstPhase = t * 1.1 - 0.5 * float(BEAM_COUNT - 1) * 2.3;
    vec2 wavering = vec2(cos(firstPhase), sin(firstPhase));
    const vec2 WAVERING_STEP = vec2(-0.66628, 0.74571);  // cosine and sine of 2.3

    vec2 emitters[BEAM_COUNT];
    vec2 directions[BEAM_COUNT];  // each beam's, its angle measured from straight down
    vec2 hits[BEAM_COUNT];
    vec2 normals[BEAM_COUNT];
    for (int i = 0; i < BEAM_COUNT; i++) {
        float waver = 0.06 * wavering.y;
        vec2 turn = rotate(rowTurn, vec2(1.0 - 0.5 * waver * waver, waver));
        rowTurn = rotate(rowTurn, focusTurn);
        wavering = rotate(wavering, WAVERING_STEP);
        emitters[i] = vec2((float(i) - 0.5 * float(BEAM_COUNT - 1)) * 0.30, EMITTER_Y);
        directions[i] = vec2(turn.y, -turn.x);
        // Where the beam meets the glass. The glass ripples, so each beam meets it at a slope.
        hits[i] = emitters[i] + directions[i] * ((EMITTER_Y - SURFACE_Y) / turn.x);
        float gradient = 0.30 * wave(hits[i].x * 0.99 + t * 0.29);
        normals[i] = vec2(-gradient, 1.0) * inversesqrt(1.0 + gradient * gradient);
    }

    float coreWidth = max(0.0035, 1.5 * pixel);
    float perCoreWidth = 1.0 / coreWidth;
    vec3 light = vec3(0.0);
    if (aboveGlass) {
        float airHaze = 0.1 + 1.8 * haze * haze;
        float caught = 0.0;
        for (int i = 0; i < BEAM_COUNT; i++) {
            // A white-gold core in a wide soft glow, thickened by the haze.
            vec2 dir = directions[i];
            float offBeam = abs(cross2(p - emitters[i], dir));
            light += BEAM_COLOUR * bell(offBeam * perCoreWidth) + GLOW_COLOUR * (0.0012 * airHaze / (0.025 + offBeam));
            caught += bell(offBeam / (6.0 * coreWidth));

            // A faint reflection off the glass, stronger as the beam comes in flatter, fading
            // as it rises.
            vec2 fromHit = p - hits[i];
            float offReflection = abs(cross2(fromHit, reflect(dir, normals[i])));
            float grazing = 1.0 + dot(dir, normals[i]);
            float reflectance = 0.05 + 0.6 * grazing * grazing * grazing;
            float rising = max(1.0 - 1.2 * fromHit.y, 0.0);
            light += BEAM_COLOUR * (0.6 * reflectance * rising * rising) * bell(0.5 * offReflection * perCoreWidth);
        }
        light += BEAM_COLOUR * 1.5 * min(caught, 1.0) * dust(p, t, pixel);
    } else {
        // The glass splits colours further and further apart as the scene goes on.
        float violetIndex = mix(1.75, 2.3, smoothstep(1.0, 19.0, t));
        float glassHaze = 0.3 + haze;
        float fanHaze = 0.8 + 1.0 * haze;
        for (int i = 0; i < BEAM_COUNT; i++) {
            // Red bends least and violet most, so the beam opens into a fan whose width follows
            // the angle it meets the glass at; its light spreads over the fan and dims. The
            // fan's middle leaves the glass as a ray of the mean index would.
            vec2 normal = normals[i];
            vec2 along = vec2(normal.y, -normal.x);
            float sineIn = dot(directions[i], along);
            float sineOut = sineIn * (2.0 / (RED_INDEX + violetIndex));
            vec2 centre = along * sineOut - normal * sqrt(1.0 - sineOut * sineOut);
            float halfFan = 0.5 * (1.0 / RED_INDEX - 1.0 / violetIndex) * sineIn;  // red's side is the sign's
            vec2 fromHit = p - hits[i];
            float depth = max(dot(fromHit, centre), 0.0);
            float across = cross2(centre, fromHit);
            float fanHalfWidth = abs(halfFan) * depth;
            float outside = max(abs(across) - fanHalfWidth, 0.0);
            float fadeDown = max(1.0 - 0.75 * depth, 0.0);
            fadeDown *= fadeDown;
            float perWidth = 1.0 / (fanHalfWidth + coreWidth);
            float inFan = clamp(0.75 - 0.5 * outside * perCoreWidth, 0.0, 1.0);
            float towardViolet = clamp(-across * perWidth * sign(halfFan), -1.0, 1.0);
            vec3 fanColour = mix(vec3(1.0), spectrum(0.5 + 0.5 * towardViolet), fanHalfWidth * perWidth);
            light += (fanColour * (inFan * 2.0 * sqrt(coreWidth * perWidth) * fanHaze) + 0.0007 * glassHaze / (0.02 + outside)) * fadeDown;
        }
    }
    // Where each strikes: a spot drawn out along the glass, none of it far off the glass.
    float offGlass = abs(p.y - SURFACE_Y);
    if (offGlass < 0.1) {
        float nearGlass = (1.0 - 10.0 * offGlass) * (1.0 - 10.0 * offGlass);
        for (int i = 0; i < BEAM_COUNT; i++) {
            vec2 fromHit = p - hits[i];
            float spot = 0.0006 / (0.0006 + dot(fromHit, fromHit));
            float alongGlass = max(1.0 - abs(fromHit.x) / 0.45, 0.0);
            float streak = alongGlass * alongGlass / (1.0 + abs(fromHit.y) * perCoreWidth / 1.2);
            light += BEAM_COLOUR * (0.9 * spot * spot + 0.35 * streak * streak) * nearGlass;
        }
    }
    // The glass edge itself catches a little of everything.
    float edge = 1.0 / (1.0 + abs(p.y - SURFACE_Y) / (1.5 * coreWidth));
    colour += light + vec3(0.20, 0.35, 0.60) * 0.08 * edge * edge;

    // Frame: vignette, a filmic curve, display gamma and a dither finer than one 8-bit step.
    vec2 screen = gl_FragCoord.xy / resolution - 0.5;
    colour *= 1.0 - 0.45 * dot(screen, screen);
    colour = clamp((colour * (2.51 * colour + 0.03)) / (colour * (2.43 * colour + 0.59) + 0.14), 0.0, 1.0);
    colour = sqrt(colour);
    float dither = hash12(gl_FragCoord.xy + fract(t) * 61.0) + hash12(gl_FragCoord.yx + 13.7) - 1.0;
    colour += dither / 255.0;

    finalColor = vec4(colour * hasSize, 1.0);
}
