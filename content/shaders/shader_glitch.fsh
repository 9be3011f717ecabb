// A glitch over a sprite: horizontal bands torn sideways by the displacement
// texture, a few rows flipped up or down, colour channels split and the
// picture tinted towards the sky near its edges.
uniform sampler2D br_BaseTexture;
uniform sampler2D dispTex;
uniform float intensity;
uniform float flipUp;
uniform float flipDown;
uniform float displace;
uniform float effectScale;
uniform float filterRadius;
uniform vec4 skyColor;
varying vec2 v_vTexcoord;
varying vec4 v_vColour;

void main()
{
    vec2 uv = v_vTexcoord;
    // Rows between flipDown and flipUp are mirrored inside that band.
    if (uv.y > flipDown && uv.y < flipUp) uv.y = flipUp - (uv.y - flipDown);
    float band = texture2D(dispTex, vec2(0.5, uv.y * effectScale)).r;
    float shift = (band - 0.5) * displace * intensity;
    vec2 r = vec2(filterRadius * intensity, 0.0);
    vec4 base = texture2D(br_BaseTexture, uv + vec2(shift, 0.0));
    float red = texture2D(br_BaseTexture, uv + vec2(shift, 0.0) + r).r;
    float blue = texture2D(br_BaseTexture, uv + vec2(shift, 0.0) - r).b;
    vec4 col = vec4(red, base.g, blue, base.a);
    col.rgb = mix(col.rgb, skyColor.rgb, clamp(abs(shift) * 4.0, 0.0, 1.0) * skyColor.a);
    gl_FragColor = col * v_vColour;
}
