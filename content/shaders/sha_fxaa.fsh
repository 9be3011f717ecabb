// The compact form of FXAA over the base texture (the application surface).
varying vec2 v_vTexcoord;
varying vec4 v_vColour;
uniform sampler2D br_BaseTexture;
uniform vec2 u_texel;
uniform float u_strength;

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main()
{
    vec2 uv = v_vTexcoord;
    float m = Luma(texture2D(br_BaseTexture, uv).rgb);
    float nw = Luma(texture2D(br_BaseTexture, uv + vec2(-u_texel.x, -u_texel.y)).rgb);
    float ne = Luma(texture2D(br_BaseTexture, uv + vec2(u_texel.x, -u_texel.y)).rgb);
    float sw = Luma(texture2D(br_BaseTexture, uv + vec2(-u_texel.x, u_texel.y)).rgb);
    float se = Luma(texture2D(br_BaseTexture, uv + vec2(u_texel.x, u_texel.y)).rgb);
    float lmin = min(m, min(min(nw, ne), min(sw, se)));
    float lmax = max(m, max(max(nw, ne), max(sw, se)));
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.25 * 0.125, 0.0078125);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-u_strength), vec2(u_strength)) * u_texel;
    vec4 a = 0.5 * (texture2D(br_BaseTexture, uv - dir * 0.166667) + texture2D(br_BaseTexture, uv + dir * 0.166667));
    vec4 b = 0.5 * a + 0.25 * (texture2D(br_BaseTexture, uv - dir * 0.5) + texture2D(br_BaseTexture, uv + dir * 0.5));
    float lb = Luma(b.rgb);
    gl_FragColor = (lb < lmin || lb > lmax) ? a * v_vColour : b * v_vColour;
}
