#version 300 es
precision mediump float;
// A mainImage scene in GLSL ES 3.00, with the sites' frame count, frame time and mouse, which
// the demo stands in for; its colour's alpha left at 0, which the sites never show.
float pulse(float t)
{
    return 0.5 + 0.5 * cos(t);
}

void mainImage(out vec4 O, vec2 U)
{
    vec2 p = (2.0 * U - iResolution.xy) / iResolution.y;
    float beat = pulse(float(iFrame) * iTimeDelta * 2.0) + iMouse.x;
    float ring = 1.0 - smoothstep(0.0, 0.05, abs(length(p) - 0.6 * beat));
    O = vec4(vec3(0.05, 0.1, 0.2) + ring * vec3(1.0, 0.8, 0.4), 0.0);
}
