// Old GLSL, as the classic editors take it: no #version, the precision line only where GLSL ES
// wants one, gl_FragColor and texture2D, and time, mouse and resolution declared uniforms.
#ifdef GL_ES
precision mediump float;
#endif

uniform float time;
uniform vec2 mouse;
uniform vec2 resolution;
uniform sampler2D texture0;

void main(void)
{
    vec2 position = gl_FragCoord.xy / resolution.xy + mouse / 4.0;
    float glow = 0.5 + 0.5 * sin(position.x * 6.0 + time) * cos(position.y * 4.0 - time);
    vec3 white = texture2D(texture0, vec2(0.5)).rgb;
    gl_FragColor = vec4(white * vec3(glow, glow * 0.7, 0.4), 1.0);
}
