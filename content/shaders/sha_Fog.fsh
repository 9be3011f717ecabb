// Two drifting fog layers and a fast blizzard layer, cut out by the mask
// while the camera is close.
uniform sampler2D fogTex_01;
uniform sampler2D fogTex_02;
uniform sampler2D fogTex_blizzard;
uniform sampler2D fogTex_mask;
uniform float scaleX_01;
uniform float scaleX_blizzard;
uniform float offsetX_01;
uniform float offsetX_02;
uniform float offsetX_blizzard;
uniform float offsetY_01;
uniform float offsetY_02;
uniform float offsetY_blizzard;
uniform float alpha_01;
uniform float alpha_mask;
uniform float alpha_blizzard;
varying vec2 v_vTexcoord;
varying vec4 v_vColour;

void main()
{
    vec2 uv = v_vTexcoord;
    vec2 s1 = vec2(scaleX_01, 0.75);
    vec2 sb = vec2(scaleX_blizzard, 0.75);
    vec4 c1 = v_vColour * texture2D(fogTex_01, (uv + vec2(offsetX_01, offsetY_01 + 0.15)) * s1);
    vec4 c2 = v_vColour * texture2D(fogTex_02, (uv + vec2(offsetX_02, offsetY_02 + 0.15)) * s1);
    vec4 cb = v_vColour * texture2D(fogTex_blizzard, (uv + vec2(offsetX_blizzard * 1.2, offsetY_blizzard + 0.15)) * sb);
    vec4 col = vec4(1.0, 1.0, 1.0, 0.0);
    col = mix(col, c1, c1.a);
    col = mix(col, c2, c2.a);
    col = mix(col, cb, (cb.a * alpha_blizzard - col.a + 1.0) * 0.5);
    col.a = max(max(c1.a, c2.a), cb.a * alpha_blizzard);
    col.a = clamp(col.a * alpha_01, 0.0, 1.0);
    vec4 m = texture2D(fogTex_mask, uv);
    col.a = mix(col.a * (1.0 - m.a), col.a, alpha_mask);
    gl_FragColor = col;
}
