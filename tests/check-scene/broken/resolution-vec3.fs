// Broken on purpose: iResolution as a vec3, as other tools declare it. It compiles, but the
// demo's vec2 never reaches it.
// check-scene.sh must say: declares iResolution as vec3, not vec2
#version 330
uniform float iTime;
uniform vec3 iResolution;
out vec4 finalColor;

void main()
{
    vec2 uv = gl_FragCoord.xy / max(iResolution.xy, vec2(1.0));
    finalColor = vec4(uv, 0.5 + 0.5 * sin(iTime), 1.0);
}
