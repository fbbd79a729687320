#version 300 es
// A GLSL ES 3.00 scene with a main of its own and the classic time and resolution uniforms.
precision highp float;
uniform float time;
uniform vec2 resolution;
out vec4 outColour;

void main()
{
    vec2 uv = gl_FragCoord.xy / resolution;
    float stripes = step(0.5, fract(8.0 * (uv.x + uv.y) + time));
    outColour = vec4(mix(vec3(0.2, 0.1, 0.3), vec3(0.3, 0.6, 0.5), stripes), 1.0);
}
