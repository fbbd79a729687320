// Broken on purpose: no #version line, so a core OpenGL 3.3 driver takes it for GLSL 1.10.
// check-scene.sh must say: declares no #version
uniform vec2 iResolution;
out vec4 finalColor;

void main()
{
    finalColor = vec4(vec3(0.2), 1.0);
}
