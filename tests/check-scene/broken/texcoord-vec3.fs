// Broken on purpose: fragTexCoord read as a vec3; raylib's vertex stage writes a vec2, so the
// program does not link.
// check-scene.sh must say: reads fragTexCoord as a vec3, but raylib's vertex stage writes a vec2
#version 330
in vec3 fragTexCoord;
out vec4 finalColor;

void main()
{
    finalColor = vec4(fragTexCoord, 1.0);
}
