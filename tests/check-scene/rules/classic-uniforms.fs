#version 330
// The classic editors' time and resolution uniforms in a scene that compiles: it plays, but the
// demo sets neither, so it stands still; the converter gives it iTime and iResolution.
uniform float time;
uniform vec2 resolution;
out vec4 finalColor;
void main()
{
    vec2 uv = gl_FragCoord.xy / max(resolution, vec2(1.0));
    finalColor = vec4(uv * 0.3, 0.2 + 0.1 * sin(time), 1.0);
}
