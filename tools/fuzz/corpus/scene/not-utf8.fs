#version 330
// ÿşÃ( €
out vec4 c; void main() { c = vec4(0.5); }
