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
const int FAR_BEAM_COUNT = 6;
const float SURFACE_Y = 0.08;       // the glass sheet, seen edge on
const float EMITTER_Y = 0.95;       // the searchlights, just above the top of a wide screen
const float RED_INDEX = 1.15;       // refractive index for red and for violet, far apart on
const float VIOLET_INDEX = 1.90;    // purpose so the fans open wide
const vec3 BEAM_COLOUR = vec3(1.00, 0.92, 0.80);
const vec3 GLOW_COLOUR = vec3(1.00, 0.62, 0.32);
const vec3 FAR_BEAM_COLOUR = vec3(0.45, 0.55, 1.00);
const vec3 SKY_COLOUR = vec3(0.010, 0.004, 0.026);
const vec3 GLASS_COLOUR = vec3(0.002, 0.014, 0.032);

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

// Spectral colour from red (0) to violet (1); the three curves sum to about white.
vec3 spectrum(float s)
{
    vec3 d = (vec3(s) - vec3(0.02, 0.42, 0.80)) / vec3(0.32, 0.25, 0.24);
    vec3 bands = exp(-d * d);
    bands.r += 0.35 * exp(-(s - 1.0) * (s - 1.0) / 0.02);
    return bands * vec3(1.0, 1.15, 1.2);
}

// Direction of a ray leaving at angle a from straight down.
vec2 downward(float a)
{
    return vec2(sin(a), -cos(a));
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
    p = mat2(cos(roll), sin(roll), -sin(roll), cos(roll)) * p;
    float aboveGlass = step(SURFACE_Y, p.y);

    // Haze drifting through the air and, slower, through the glass.
    vec2 drift = vec2(0.05 * t, -0.02 * t);
    float haze = 0.5 * valueNoise(p * 3.0 + drift) + 0.25 * valueNoise(p * 6.5 - 1.7 * drift) + 0.25;

    vec3 colour = mix(GLASS_COLOUR * (0.6 + 0.8 * haze), SKY_COLOUR * (0.5 + haze), aboveGlass);
    colour *= 0.7 + 0.6 * smoothstep(-0.6, 0.5, p.y);

    // Far beams behind the glass sheet: soft, cool, slow.
    for (int i = 0; i < FAR_BEAM_COUNT; i++) {
        float k = float(i);
        vec2 origin = vec2((k - 2.5) * 0.45 + 0.1 * sin(t * 0.2 + k), 1.6);
        float a = 0.45 * sin(t * 0.23 + k * 1.9);
        float d = abs(dot(p - origin, vec2(cos(a), sin(a))));
        colour += FAR_BEAM_COLOUR * 0.035 * exp(-d * d / 0.0016) * (0.4 + haze) * (0.35 + 0.65 * aboveGlass);
    }

    // The searchlights: the row swings together, wider as the scene goes on, while its beams
    // lean together to a focus below and apart again; each also wavers on its own.
    float sweep = 0.32 * sin(t * 0.52);
    float focus = -0.12 - 0.10 * cos(t * 0.35);
    float coreWidth = max(0.0035, 1.5 * pixel);
    vec3 light = vec3(0.0);
    for (int i = 0; i < BEAM_COUNT; i++) {
        float k = float(i) - 0.5 * float(BEAM_COUNT - 1);
        vec2 emitter = vec2(k * 0.30, EMITTER_Y);
        float a = sweep + k * focus + 0.06 * sin(t * 1.1 + k * 2.3);
        vec2 dir = downward(a);
        // Where the beam meets the glass; the glass ripples, so each beam meets it at a slope.
        vec2 hit = emitter + dir * ((EMITTER_Y - SURFACE_Y) / cos(a));
        float slope = 0.30 * sin(hit.x * 3.1 + t * 0.9);
        float incidence = a - slope;

        // Above the glass: a white-gold core in a wide soft glow, thickened by the haze.
        vec2 fromEmitter = p - emitter;
        float offBeam = abs(fromEmitter.x * dir.y - fromEmitter.y * dir.x);
        float core = exp(-offBeam * offBeam / (coreWidth * coreWidth));
        float glow = 0.025 / (0.025 + offBeam) * 0.06;
        light += (BEAM_COLOUR * core + GLOW_COLOUR * glow * (0.1 + 1.8 * haze * haze)) * aboveGlass;

        // A faint reflection off the glass, stronger as the beam comes in flatter.
        float reflectance = 0.05 + 0.5 * pow(abs(sin(incidence)), 3.0);
        vec2 mirrored = vec2(dir.x, -dir.y);
        vec2 fromHit = p - hit;
        float offReflection = abs(fromHit.x * mirrored.y - fromHit.y * mirrored.x);
        light += BEAM_COLOUR * reflectance * (0.6 * exp(-offReflection * offReflection / (4.0 * coreWidth * coreWidth)) +
                                              GLOW_COLOUR * glow * haze) * aboveGlass * exp(-3.0 * max(fromHit.y, 0.0));

        // Below the glass: red bends least, violet most, so the beam opens into a fan whose
        // width follows the angle it came in at. Its light spreads over the fan, dimming.
        float redAngle = slope + asin(sin(incidence) / RED_INDEX);
        float violetAngle = slope + asin(sin(incidence) / VIOLET_INDEX);
        float centreAngle = 0.5 * (redAngle + violetAngle);
        float halfFan = 0.5 * (violetAngle - redAngle);
        float depth = length(fromHit);
        float pixelAngle = atan(fromHit.x, max(-fromHit.y, 1e-4));
        float across = (pixelAngle - centreAngle) * depth;
        float fanHalfWidth = abs(halfFan) * depth;
        float inFan = smoothstep(-coreWidth, coreWidth, fanHalfWidth + 0.5 * coreWidth - abs(across));
        float energy = 2.0 * pow(coreWidth / (fanHalfWidth + coreWidth), 0.6);
        float towardViolet = across / (fanHalfWidth + coreWidth) * sign(halfFan + 1e-6);
        float saturation = fanHalfWidth / (fanHalfWidth + 2.0 * coreWidth);
        vec3 fanColour = mix(vec3(1.0), spectrum(0.5 + 0.5 * clamp(towardViolet, -1.0, 1.0)), saturation);
        float fanGlow = 0.02 / (0.02 + max(abs(across) - fanHalfWidth, 0.0)) * 0.06;
        light += fanColour * (inFan * energy * 1.3 * (0.6 + 0.8 * haze) + fanGlow * (0.5 + haze)) * exp(-1.2 * depth) *
                 (1.0 - aboveGlass);

        // The spot where it strikes, drawn out along the glass.
        vec2 toHit = (p - hit) * vec2(1.0, 1.0);
        float spot = exp(-dot(toHit, toHit) / 0.0006);
        float streak = exp(-abs(toHit.y) / (1.2 * coreWidth)) * exp(-abs(toHit.x) / 0.18);
        light += BEAM_COLOUR * (0.9 * spot + 0.35 * streak);
    }
    // The glass edge itself catches a little of everything.
    float edge = exp(-abs(p.y - SURFACE_Y) / (1.5 * coreWidth));
    colour += light + vec3(0.20, 0.35, 0.60) * 0.08 * edge;

    // Frame: vignette, a filmic curve, display gamma and a dither finer than one 8-bit step.
    vec2 screen = gl_FragCoord.xy / resolution - 0.5;
    colour *= 1.0 - 0.45 * dot(screen, screen);
    colour = clamp((colour * (2.51 * colour + 0.03)) / (colour * (2.43 * colour + 0.59) + 0.14), 0.0, 1.0);
    colour = pow(colour, vec3(1.0 / 2.2));
    float dither = hash12(gl_FragCoord.xy + fract(t) * 61.0) + hash12(gl_FragCoord.yx + 13.7) - 1.0;
    colour += dither / 255.0;

    finalColor = vec4(colour * hasSize, 1.0);
}
