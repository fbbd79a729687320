#version 330
// Converted by tools/convert-scene.sh from another shader site's convention:
// mainImage in place of main; iResolution as a vec3; no #version.
// The author's lines follow from line 1, numbered as written in every compiler message.
uniform float iTime;
uniform vec2 iResolution;
out vec4 finalColor;
// iResolution holds (0, 0) on the frame the second scene is cut in on, drawn before the demo hands
// it a size: the scene reads 1920x1080 there, so that its divisions stay finite.
vec2 sceneResolution()
{
    return iResolution.x > 0.0 && iResolution.y > 0.0 ? iResolution : vec2(1920.0, 1080.0);
}
void mainImage(out vec4 fragColor, in vec2 fragCoord);
void main()
{
    mainImage(finalColor, gl_FragCoord.xy);
    finalColor.a = 1.0;  // the sites show every pixel opaque
}
#define iResolution vec3(sceneResolution(), 1.0)
#line 1
// A mainImage scene, as the online shader editors take one: no #version, no main, iResolution
// a vec3. Soft bands of colour drift across the window.
void mainImage(out vec4 fragColor, in vec2 fragCoord)
{
    vec2 uv = fragCoord / iResolution.xy;
    float aspect = iResolution.x / iResolution.y;
    float band = 0.5 + 0.5 * sin(10.0 * uv.x * aspect - 1.5 * iTime);
    vec3 colour = mix(vec3(0.1, 0.2, 0.5), vec3(0.9, 0.6, 0.2), band * uv.y);
    fragColor = vec4(colour, 1.0);
}
