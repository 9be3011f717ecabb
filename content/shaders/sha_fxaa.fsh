// Compact FXAA: a blur along the local edge, the wider one kept only while
// its brightness stays within the neighbourhood's.
uniform sampler2D br_BaseTexture;
uniform vec2 u_texel;
uniform float u_strength;
varying vec2 v_vTexcoord;
varying vec4 v_vColour;

float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main()
{
    vec2 uv = v_vTexcoord;
    float lM = luma(texture2D(br_BaseTexture, uv).rgb);
    float lNW = luma(texture2D(br_BaseTexture, uv + vec2(-u_texel.x, -u_texel.y)).rgb);
    float lNE = luma(texture2D(br_BaseTexture, uv + vec2(u_texel.x, -u_texel.y)).rgb);
    float lSW = luma(texture2D(br_BaseTexture, uv + vec2(-u_texel.x, u_texel.y)).rgb);
    float lSE = luma(texture2D(br_BaseTexture, uv + vec2(u_texel.x, u_texel.y)).rgb);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * 0.25 * 0.125, 0.0078125);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-u_strength), vec2(u_strength)) * u_texel;
    vec4 a = 0.5 * (texture2D(br_BaseTexture, uv - dir * 0.166667) + texture2D(br_BaseTexture, uv + dir * 0.166667));
    vec4 b = 0.5 * a + 0.25 * (texture2D(br_BaseTexture, uv - dir * 0.5) + texture2D(br_BaseTexture, uv + dir * 0.5));
    float lB = luma(b.rgb);
    gl_FragColor = ((lB < lMin) || (lB > lMax)) ? a * v_vColour : b * v_vColour;
}
