// The crew's and the facilities' glitch: rows of the picture torn sideways
// by the displacement noise (further above flipUp and below flipDown), the
// colour channels split apart by filterRadius, and the glitch blue bleeding
// in where the tear is strongest. Every uniform left at 0 leaves the picture
// as it is, so a caller that sets only some of them still shows its sprite.
varying vec2 v_vTexcoord;
varying vec4 v_vColour;
uniform sampler2D br_BaseTexture;
uniform sampler2D dispTex;
uniform float intensity;
uniform float flipUp;
uniform float flipDown;
uniform float displace;
uniform float effectScale;
uniform vec4 skyColor;
uniform float filterRadius;

void main()
{
    vec2 uv = v_vTexcoord;
    vec4 noise = texture2D(dispTex, vec2(uv.y * max(effectScale, 0.01), 0.5));
    float tear = (noise.r - 0.5) * displace;
    float outside = step(uv.y, flipUp) + step(flipDown, uv.y) * step(flipDown, 0.999);
    tear += outside * (noise.g - 0.5) * intensity * 0.2;
    vec2 torn = uv + vec2(tear * 0.1, 0.0);
    float split = filterRadius * 0.002;
    float r = texture2D(br_BaseTexture, torn + vec2(split, 0.0)).r;
    vec4 g = texture2D(br_BaseTexture, torn);
    float b = texture2D(br_BaseTexture, torn - vec2(split, 0.0)).b;
    vec4 col = vec4(r, g.g, b, g.a);
    col.rgb = mix(col.rgb, skyColor.rgb, clamp(abs(tear) * 2.0, 0.0, 1.0) * skyColor.a);
    gl_FragColor = col * v_vColour;
}
