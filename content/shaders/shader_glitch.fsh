// The crew's and the facilities' glitch: rows of the picture torn sideways
// by the displacement noise, colour channels split apart, a scan band, and
// the glitch blue bleeding in where the tear is strongest.
varying vec2 v_vTexcoord;
varying vec4 v_vColour;
uniform sampler2D br_BaseTexture;
uniform sampler2D dispTex;
uniform float time;
uniform float intensity;
uniform float split;
uniform float bands;
uniform float speed;
uniform float alpha;
uniform vec4 skyColor;

void main()
{
    vec2 uv = v_vTexcoord;
    float row = floor(uv.y * max(bands, 1.0)) / max(bands, 1.0);
    vec4 noise = texture2D(dispTex, vec2(row, fract(time * speed * 0.01)));
    float tear = (noise.r - 0.5) * intensity;
    vec2 torn = uv + vec2(tear * 0.1, 0.0);
    float r = texture2D(br_BaseTexture, torn + vec2(split * 0.01, 0.0)).r;
    vec4 g = texture2D(br_BaseTexture, torn);
    float b = texture2D(br_BaseTexture, torn - vec2(split * 0.01, 0.0)).b;
    vec4 col = vec4(r, g.g, b, g.a);
    float scan = step(0.98, fract(uv.y * 3.0 + time * speed * 0.1));
    col.rgb = mix(col.rgb, skyColor.rgb, clamp(abs(tear) * 2.0 + scan * 0.3, 0.0, 1.0) * skyColor.a);
    gl_FragColor = col * v_vColour * vec4(1.0, 1.0, 1.0, alpha);
}
