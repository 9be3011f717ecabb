// Three snow layers at three parallax depths, each wobbling by its own sums
// of sines; the near layer lies on top. Texture reads repeat. The fog's mask
// of the buildings' interiors keeps the snow out of them as it does the fog,
// by maskAmount (0, as when it is never set: no mask; 1: the whole mask);
// maskPlace maps this quad's coordinates onto the mask's.
varying vec2 v_vTexcoord;
varying vec4 v_vColour;
uniform sampler2D snowTex_01;
uniform sampler2D snowTex_02;
uniform sampler2D snowTex_03;
uniform float stretchX;
uniform float stretchY;
uniform float offsetX;
uniform float offsetY;
uniform float snowAlpha;
uniform float time;
uniform float amplitudeX;
uniform float amplitudeY;
uniform sampler2D snowTex_mask;
uniform float maskAmount;
uniform vec4 maskPlace;

void main()
{
    vec2 uv = v_vTexcoord * vec2(stretchX, stretchY);
    float t = time;
    float ax1 = 0.002 * amplitudeX;
    float ay1 = 0.002 * amplitudeY;
    float ax = 0.005 * amplitudeX;
    float ay = 0.005 * amplitudeY;

    float nx = (sin(t) + 3.0 * cos(0.2 * t) + 0.2 * cos(2.5 * t)) * ax1;
    float ny = (0.8 * sin(t + 0.25) + 2.2 * cos(0.2 * t) + 0.25 * cos(2.4 * t)) * ay1 * 10.0;
    vec4 s1 = texture2D(snowTex_01, uv + vec2(offsetX * 0.5 + nx, offsetY * 0.5 + ny));

    nx = (1.75 * sin(-0.5 * t) + 3.0 * cos(-0.05 * t) + 0.15 * cos(1.5 * t)) * ax;
    ny = (1.75 * sin(-0.45 * t) + 4.0 * cos(-0.25 * t) + 0.215 * cos(1.2 * t)) * ay;
    vec4 s2 = texture2D(snowTex_02, uv + vec2(offsetX * 0.75 + nx, offsetY * 0.75 + ny));

    nx = (0.05 * sin(4.0 * t) * cos(0.1 * t) + 0.075 * cos(3.5 * t) * sin(-0.25 * t) + 1.25 * cos(-0.75 * t)) * ax;
    ny = (0.04 * sin(4.1 * t) * cos(0.21 * t + 0.1) + 0.075 * cos(3.2 * t) * sin(-0.22 * t) + 1.35 * cos(-0.79 * t)) * ay;
    vec4 s3 = texture2D(snowTex_03, uv + vec2(offsetX + nx, offsetY + ny));

    vec4 col = vec4(1.0, 1.0, 1.0, 0.0);
    col = mix(col, s3, s3.a);
    col = mix(col, s2, s2.a);
    col = mix(col, s1, s1.a);
    col.a = clamp(max(max(s1.a, s2.a), s3.a) * snowAlpha, 0.0, 1.0);
    if (maskAmount > 0.0) {
        vec4 m = texture2D(snowTex_mask, v_vTexcoord * maskPlace.xy + maskPlace.zw);
        col.a *= 1.0 - m.a * maskAmount;
    }
    gl_FragColor = col;
}
