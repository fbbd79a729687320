void mainImage(out vec4 c, in vec2 p)
{
    c = texture(iChannel0, p / iResolution.xy) + iMouse;
}
