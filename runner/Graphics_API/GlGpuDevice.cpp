/*
 * Implements the device interface on top of the host's GL device. Most calls are forwarded with
 * their arguments reshaped; the translation work lies in vertex input. Fixed layouts, vertex
 * declarations and shader input names are all mapped to one numbering of attribute locations,
 * which is how a layout set by one call meets a shader built by another. Fixed layouts and
 * declarations replace each other through the same SetLayout call, and m_fvf tracks which kind is
 * current. GpuDevice_CreateGl makes the host device and hands it to the adapter, which owns it
 * from then on.
 */
#include "Graphics_API/GlGpuDevice.h"

#include <map>

#include "Host/Host_GlDevice.h"

namespace {

// Attributes of a fixed layout in the order its fields are stored.
std::vector<HostGlAttrib> FvfLayout(uint32_t fvf, bool* pretransformed)
{
    std::vector<HostGlAttrib> attribs;
    uint32_t offset = 0;
    *pretransformed = (fvf & GpuFvf_XyzRhw) != 0;
    // The running offset makes the order of these tests part of the vertex format. Xyz, Diffuse
    // and Tex1 together put the position at 0, the colour at 12 and the texture coordinate at 16,
    // for 24 bytes in all.
    if (fvf & GpuFvf_Xyz) attribs.push_back({0, 3, false, false, offset}), offset += 12;
    // This position also goes to location 0, but with four floats; the pretransformed flag lets
    // the host tell the two kinds apart.
    if (fvf & GpuFvf_XyzRhw) attribs.push_back({0, 4, false, false, offset}), offset += 16;
    if (fvf & GpuFvf_Normal) attribs.push_back({2, 3, false, false, offset}), offset += 12;
    if (fvf & GpuFvf_Diffuse) attribs.push_back({1, 4, true, false, offset}), offset += 4;
    if (fvf & GpuFvf_Tex1) attribs.push_back({3, 2, false, false, offset}), offset += 8;
    return attribs;
}

// The attribute location of a declaration element (see HostGlAttrib).
int ElementLocation(GpuElementUsage usage, int usageIndex)
{
    // These numbers must agree with FvfLayout and AttributeLocation. A usage or index without a
    // slot gives -1, which callers treat as "leave this one out".
    switch (usage) {
    case GpuElementUsage::Position: return usageIndex == 0 ? 0 : -1;
    case GpuElementUsage::Colour: return usageIndex == 0 ? 1 : usageIndex == 1 ? 11 : -1;
    case GpuElementUsage::Normal: return usageIndex == 0 ? 2 : -1;
    // Eight sets fill locations 3 to 10; a ninth would land on 11, the second colour.
    case GpuElementUsage::TexCoord: return usageIndex < 8 ? 3 + usageIndex : -1;
    case GpuElementUsage::BlendWeight: return usageIndex == 0 ? 12 : -1;
    case GpuElementUsage::BlendIndices: return usageIndex == 0 ? 13 : -1;
    case GpuElementUsage::Tangent: return usageIndex == 0 ? 14 : -1;
    case GpuElementUsage::Binormal: return usageIndex == 0 ? 15 : -1;
    default: return -1;
    }
}

// The location a shader input is bound to: by what its name says, else by
// its place (inputs come as position, colour, texture coordinate).
int AttributeLocation(const std::string& name, size_t index)
{
    std::string lower;
    for (char c : name) lower += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // Only the last character counts as an index, and a name without a digit means 0.
    // "in_TextureCoord1" therefore becomes set 1 at location 4.
    int digit = 0;
    if (!lower.empty() && lower.back() >= '0' && lower.back() <= '9') digit = lower.back() - '0';
    auto has = [&](const char* word) { return lower.find(word) != std::string::npos; };
    if (has("position")) return 0;
    if (has("colour") || has("color")) return ElementLocation(GpuElementUsage::Colour, digit);
    if (has("normal")) return 2;
    if (has("texcoord") || has("texturecoord") || has("uv")) return ElementLocation(GpuElementUsage::TexCoord, digit);
    if (has("tangent")) return 14;
    if (has("binormal")) return 15;
    if (has("blendweight")) return 12;
    if (has("blendind")) return 13;
    // The index is the input's place in the whole list, counting the recognised names as well. An
    // unrecognised third input gets the first texture coordinate slot, and later ones get none.
    static const int kByPlace[3] = {0, 1, 3};
    return index < 3 ? kByPlace[index] : -1;
}

std::vector<HostGlAttrib> DeclarationLayout(const std::vector<GpuVertexElement>& elements)
{
    std::vector<HostGlAttrib> attribs;
    for (const GpuVertexElement& e : elements) {
        const int location = ElementLocation(e.usage, e.usageIndex);
        // Dropping an element does not disturb the others, since each carries its own offset
        // instead of a running one.
        if (location < 0) continue;
        // Colour and UByte4 keep the four components set here and only raise their flag.
        HostGlAttrib a{location, 4, false, false, e.offset};
        switch (e.type) {
        case GpuElementType::Float1: a.components = 1; break;
        case GpuElementType::Float2: a.components = 2; break;
        case GpuElementType::Float3: a.components = 3; break;
        case GpuElementType::Float4: a.components = 4; break;
        case GpuElementType::Colour: a.colour = true; break;
        case GpuElementType::UByte4: a.ubyte = true; break;
        }
        attribs.push_back(a);
    }
    return attribs;
}

// Besides the host device it owns, the adapter stores just the current fixed layout and the
// translated declarations.
class CGlGpuDevice final : public IGpuDevice {
public:
    explicit CGlGpuDevice(std::unique_ptr<CHostGlDevice> gl) : m_gl(std::move(gl)) {}

    GpuCaps Caps() const override
    {
        // Fields not set here keep the GpuCaps defaults, such as fog and shader version 0x300. One
        // limit serves both width and height.
        GpuCaps caps;
        caps.maxTextureWidth = caps.maxTextureHeight = m_gl->MaxTextureSize();
        caps.renderTargets = m_gl->MaxRenderTargets();
        return caps;
    }
    bool BeginFrame() override
    {
        m_gl->BeginFrame();
        return true;
    }
    // Nothing is sent to the host at the end of a frame; showing it is left to Present.
    void EndFrame() override {}
    bool Present() override { return m_gl->Present(); }
    void Clear(uint32_t flags, uint32_t argb, float depth, uint32_t stencil) override
    {
        // Each bit becomes its own switch: flags of 3 clear the target and depth and leave the
        // stencil alone.
        m_gl->Clear(flags & GpuClear_Target, flags & GpuClear_Depth, flags & GpuClear_Stencil, argb, depth, stencil);
    }
    void SetViewport(const GpuViewport& v) override { m_gl->SetViewport(v.x, v.y, v.width, v.height, v.minZ, v.maxZ); }
    void SetRenderState(uint32_t state, uint32_t value) override { m_gl->SetRenderState(state, value); }
    void SetSamplerState(uint32_t stage, uint32_t state, uint32_t value) override
    {
        m_gl->SetSamplerState(stage, state, value);
    }
    void SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) override
    {
        m_gl->SetTextureStageState(stage, state, value);
    }
    // The built-in program lights with a white material, whatever material is set.
    void SetTransform(GpuTransformKind kind, const float matrix[16]) override { m_gl->SetTransform(kind, matrix); }
    void SetLight(int index, const GpuLight& l) override
    {
        m_gl->SetLight(index, l.type, l.colour, l.position, l.direction, l.range, l.attenuation0, l.attenuation1);
    }
    void EnableLight(int index, bool enable) override { m_gl->EnableLight(index, enable); }
    void SetMaterial(const GpuMaterial&) override {}

    GpuTexture CreateTexture(int width, int height, bool renderTarget) override
    {
        return m_gl->CreateTexture(width, height, renderTarget);
    }
    bool UploadTexture(GpuTexture t, int x, int y, int w, int h, const uint32_t* pixels) override
    {
        return m_gl->UploadTexture(t, x, y, w, h, pixels);
    }
    bool ReadTexture(GpuTexture t, int x, int y, int w, int h, std::vector<uint32_t>& out) override
    {
        return m_gl->ReadTexture(t, x, y, w, h, out);
    }
    bool StretchCopy(GpuTexture source, const GpuRect& from, GpuTexture target, const GpuRect& to) override
    {
        // The host takes edges, not sizes, in the order left, top, right, bottom.
        const int a[4] = {from.left, from.top, from.right, from.bottom};
        const int b[4] = {to.left, to.top, to.right, to.bottom};
        return m_gl->StretchCopy(source, a, target, b);
    }
    void BindTexture(int stage, GpuTexture texture) override { m_gl->BindTexture(stage, texture); }
    bool SetRenderTarget(int slot, GpuTexture texture) override { return m_gl->SetRenderTarget(slot, texture); }
    void ReleaseTexture(GpuTexture texture) override { m_gl->ReleaseTexture(texture); }
    GpuTexture CreateTextureOfFormat(int width, int height, bool renderTarget, int format) override
    {
        return m_gl->CreateTextureOfFormat(width, height, renderTarget, format);
    }
    bool UploadTexture16(GpuTexture t, int x, int y, int w, int h, const uint16_t* pixels) override
    {
        return m_gl->UploadTexture16(t, x, y, w, h, pixels);
    }

    GpuBuffer CreateVertexBuffer(size_t bytes, bool dynamic) override { return m_gl->CreateBuffer(bytes, dynamic); }
    void* MapVertexBuffer(GpuBuffer buffer, size_t offset, size_t bytes, uint32_t flags) override
    {
        // The two map flags are independent bits, so GpuMap_None asks for neither behaviour.
        return m_gl->MapBuffer(buffer, offset, bytes, (flags & GpuMap_Discard) != 0, (flags & GpuMap_NoOverwrite) != 0);
    }
    void UnmapVertexBuffer(GpuBuffer buffer) override { m_gl->UnmapBuffer(buffer); }
    void ReleaseVertexBuffer(GpuBuffer buffer) override { m_gl->ReleaseBuffer(buffer); }
    void SetStreamSource(GpuBuffer buffer, size_t offset, uint32_t stride) override
    {
        m_gl->SetStream(buffer, offset, stride);
    }
    void SetFvf(uint32_t fvf) override
    {
        // Zero keeps the current declaration, and a repeat of the current format is not sent
        // again. The shortcut holds only while m_fvf matches what the host was last given, so any
        // new code that calls SetLayout must update it too.
        if (fvf == 0 || fvf == m_fvf) return;
        m_fvf = fvf;
        bool pretransformed = false;
        const std::vector<HostGlAttrib> attribs = FvfLayout(fvf, &pretransformed);
        m_gl->SetLayout(attribs.data(), int(attribs.size()), pretransformed);
    }
    GpuDeclaration CreateVertexDeclaration(const std::vector<GpuVertexElement>& elements, uint32_t) override
    {
        // Elements are translated once here, so that setting a declaration later is only a lookup.
        // The stride argument is not needed, as SetStreamSource supplies the stride.
        const GpuDeclaration id = m_nextDeclaration++;
        m_declarations[id] = DeclarationLayout(elements);
        return id;
    }
    void SetVertexDeclaration(GpuDeclaration declaration) override
    {
        auto it = m_declarations.find(declaration);
        // An unknown handle, 0 included, leaves both the layout and m_fvf as they were.
        if (it == m_declarations.end()) return;
        // Forgets the fixed layout. Without this, SetFvf(0x142), a declaration and SetFvf(0x142)
        // again would return early and draw with the declaration's layout.
        m_fvf = 0;
        m_gl->SetLayout(it->second.data(), int(it->second.size()), false);
    }
    void DrawPrimitive(int type, uint32_t startVertex, uint32_t primitives) override
    {
        // The interface counts primitives and the host counts vertices: two triangles of a list
        // become 6.
        m_gl->Draw(type, startVertex, GpuPrimitive_VertexCount(type, primitives));
    }
    void DrawIndexedQuads(uint32_t startVertex, uint32_t quads) override { m_gl->DrawQuads(startVertex, quads); }
    void DrawPrimitiveUp(int type, uint32_t primitives, const void* vertices, uint32_t stride) override
    {
        m_gl->DrawFromMemory(type, GpuPrimitive_VertexCount(type, primitives), vertices, stride);
    }

    GpuShader CompileShaderPair(const std::string& vertex, const std::string& fragment, std::string& errors) override
    {
        std::vector<char> log;
        const GpuShader id = m_gl->CompileProgram(vertex.c_str(), fragment.c_str(), log);
        // The log is read as a C string up to its null, so an empty one is tested first: its
        // data() may not point at anything readable.
        errors = log.empty() ? std::string() : std::string(log.data());
        return id;
    }
    std::vector<GpuShaderConstant> ShaderConstants(GpuShader shader) override
    {
        std::vector<GpuShaderConstant> out;
        // The host's order is kept because samplers take their texture units by their order in
        // this list; sorting or filtering here would shift them.
        for (const HostGlUniform& u : m_gl->ProgramUniforms(shader))
            out.push_back(GpuShaderConstant{u.name, u.sampler, u.location, u.rows, u.columns, u.elements});
        return out;
    }
    void BindShader(GpuShader shader) override { m_gl->UseProgram(shader); }
    void SetShaderFloats(int location, const float* values, int count) override
    {
        m_gl->SetUniformFloats(location, values, count);
    }
    void SetShaderInts(int location, const int* values, int count) override
    {
        m_gl->SetUniformInts(location, values, count);
    }
    void ReleaseShader(GpuShader shader) override { m_gl->ReleaseProgram(shader); }
    GpuShaderBuild BuildShader(const GpuShaderSource& source) override
    {
        std::vector<CHostGlDevice::NamedAttrib> attributes;
        for (size_t i = 0; i < source.attributes.size(); ++i) {
            // The index counts inputs that end up skipped as well, so the fallback by place sees
            // the original positions.
            const int location = AttributeLocation(source.attributes[i], i);
            // Inputs without a location or a name are left out of the list given to BuildProgram.
            if (location >= 0 && !source.attributes[i].empty()) attributes.push_back({source.attributes[i], location});
        }
        GpuShaderBuild build;
        build.shader = m_gl->BuildProgram(source.vertex.c_str(), source.fragment.c_str(), attributes,
                                          &build.failedStage, build.log);
        // A successful build reports -1 whatever the host left in the field, as GpuShaderBuild
        // promises.
        if (build.shader) build.failedStage = -1;
        return build;
    }
    void SetShaderRegistersF(int location, const float* registers, int count) override
    {
        // Here count means registers of four floats, so 3 registers cover 12 floats. It is passed
        // on unmultiplied, unlike in the base class, which turns it into a float count.
        m_gl->SetUniformRegistersF(location, registers, count);
    }
    void SetShaderRegistersI(int location, const int* registers, int count) override
    {
        m_gl->SetUniformRegistersI(location, registers, count);
    }

private:
    std::unique_ptr<CHostGlDevice> m_gl;
    // The fixed layout last sent to the host; 0 when a declaration is in force or no layout has
    // been set.
    uint32_t m_fvf = 0;
    // Entries are added and never removed, so a declaration handle stays valid for the life of the
    // device.
    std::map<GpuDeclaration, std::vector<HostGlAttrib>> m_declarations;
    // Starts at 1 because handle 0 means none.
    GpuDeclaration m_nextDeclaration = 1;
};

} // namespace

std::unique_ptr<IGpuDevice> GpuDevice_CreateGl(IHostVideo* video)
{
    std::unique_ptr<CHostGlDevice> gl = Host_CreateGlDevice(video);
    // Checked before the adapter is built, so its methods can use m_gl without testing for null.
    if (!gl) return nullptr;
    return std::make_unique<CGlGpuDevice>(std::move(gl));
}
