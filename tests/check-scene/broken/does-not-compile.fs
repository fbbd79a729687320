// Broken on purpose: a statement without its semicolon.
// check-scene.sh must say: does not compile
#version 330
uniform float iTime;
out vec4 finalColor;

void main()
{
    float level = 0.5 + 0.5 * sin(iTime)
    finalColor = vec4(vec3(level), 1.0);
}
