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
