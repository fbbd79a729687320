// Broken on purpose: reads an input that raylib's default vertex stage does not write.
// check-scene.sh must say: reads the input fragNormal, which raylib's vertex stage does not write
#version 330
in vec3 fragNormal;
out vec4 finalColor;

void main()
{
    finalColor = vec4(0.5 + 0.5 * fragNormal, 1.0);
}
