#ifdef GL_ES
precision
#endif
mediump float;
uniform vec2
#ifdef GL_ES
resolution;
#endif
uniform float time, speed;
void main()
{
    gl_FragColor = vec4(gl_FragCoord.xy / resolution, sin(time * speed), 1.0);
}
