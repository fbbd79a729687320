#version 330 core // the demo asks for OpenGL 3.3 core
// A fit scene whose version line names the core profile and carries a comment, as GLSL allows.
uniform float iTime;
uniform vec2 iResolution;
out vec4 finalColor;

void main()
{
    vec2 uv = clamp(gl_FragCoord.xy / max(iResolution, vec2(1.0)), 0.0, 1.0);
    finalColor = vec4(0.2 + 0.1 * uv.x, 0.2, 0.25 + 0.05 * sin(iTime), 1.0);
}
