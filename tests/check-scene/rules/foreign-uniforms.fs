#version 330
// Uniforms the demo never sets, and a size of the wrong type: it compiles and links.
uniform float iTime;
uniform vec3 iResolution;
uniform float speed;
out vec4 finalColor;

void main()
{
    finalColor = vec4(vec3(0.2 + 0.1 * sin(iTime * speed) + 0.0 * iResolution.x), 1.0);
}
