#version 100
// GLSL ES 1.00 with the u_ uniforms, as some editors name them, and derivatives switched on.
#extension GL_OES_standard_derivatives : enable
precision mediump float;
uniform vec2 u_resolution;
uniform float u_time;

void main() {
    vec2 st = gl_FragCoord.xy / u_resolution.xy;
    float d = distance(st, vec2(0.5 + 0.3 * sin(u_time), 0.5));
    float edge = fwidth(d);
    gl_FragColor = vec4(vec3(smoothstep(0.2 + edge, 0.2 - edge, d)) * vec3(0.9, 0.5, 0.3), 1.0);
}
