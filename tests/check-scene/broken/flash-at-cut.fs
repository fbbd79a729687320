// Broken on purpose: dim in its own time, but full white while iResolution is still (0, 0).
// check-scene.sh must say: flashes on the frame of the cut
#version 330
uniform float iTime;
uniform vec2 iResolution;
out vec4 finalColor;

void main()
{
    float level = iResolution.x > 0.0 ? 0.1 + 0.05 * sin(iTime) : 1.0;
    finalColor = vec4(vec3(level), 1.0);
}
