/*
 * Implements the device calls in plain memory: each call is logged as a name, a list of numbers
 * and, for draws, the vertex bytes they would use. Textures, buffers, shaders and declarations
 * live in maps keyed by ids, with texture 0 standing for the frame. Switching recording off stops
 * the log but not the changes of state, and pixels are stored only while m_keepPixels is set.
 * Draws change no pixels; they gather vertices from the buffer and offset last given to
 * SetStreamSource. The file also scans shader text for its uniforms, so that a build yields a list
 * of constants without a compiler.
 */
#include "Graphics_API/RecordingGpuDevice.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

CRecordingGpuDevice::CRecordingGpuDevice()
{
    // The frame is an ordinary entry marked as a render target, so clears, copies and
    // SetRenderTarget reach it by the same lookup as other textures. It has no area until
    // SetFrameSize.
    m_textures[0] = Texture{0, 0, true, {}};
}

void CRecordingGpuDevice::SetFrameSize(int width, int height)
{
    Texture& frame = m_textures[0];
    frame.width = std::max(width, 0);
    frame.height = std::max(height, 0);
    // Resizing also wipes the frame: assign overwrites the old pixels with 0 instead of keeping
    // those that still fit.
    if (m_keepPixels) frame.pixels.assign(size_t(frame.width) * size_t(frame.height), 0u);
}

void CRecordingGpuDevice::Record(const char* op, std::initializer_list<double> args,
                                 std::vector<uint8_t> bytes)
{
    // The arguments are already built when this test runs, so methods that copy vertices or loop
    // over values test m_recording themselves first.
    if (!m_recording) return;
    m_calls.push_back(GpuCall{op, std::vector<double>(args), std::move(bytes)});
}

std::vector<GpuCall> CRecordingGpuDevice::Draws() const
{
    // Returns copies in call order, so the result stays valid when more calls are logged. Indexed
    // quads are found too, since they are logged as DrawPrimitive.
    std::vector<GpuCall> draws;
    for (const GpuCall& c : m_calls)
        if (c.op == "DrawPrimitive" || c.op == "DrawPrimitiveUp") draws.push_back(c);
    return draws;
}

std::vector<GpuCall> CRecordingGpuDevice::CallsNamed(const std::string& op) const
{
    std::vector<GpuCall> found;
    for (const GpuCall& c : m_calls)
        if (c.op == op) found.push_back(c);
    return found;
}

size_t CRecordingGpuDevice::BufferSize(GpuBuffer buffer) const
{
    auto it = m_buffers.find(buffer);
    // An unknown or released buffer gives 0, the same as an empty one.
    return it == m_buffers.end() ? 0 : it->second.bytes.size();
}

GpuTexture CRecordingGpuDevice::BoundTexture(int stage) const
{
    // Stages 0 to 7 exist; outside them the answer is 0, as for a stage with nothing bound.
    return stage >= 0 && stage < 8 ? m_bound[stage] : 0;
}

void CRecordingGpuDevice::SetShaderConstantList(GpuShader shader, std::vector<GpuShaderConstant> constants)
{
    auto it = m_shaders.find(shader);
    // Replaces the whole list of a shader that exists. An unknown id is ignored, so this has to
    // come after the shader is made and before ShaderConstants is asked.
    if (it != m_shaders.end()) it->second = std::move(constants);
}

CRecordingGpuDevice::Texture* CRecordingGpuDevice::FindTexture(GpuTexture texture)
{
    auto it = m_textures.find(texture);
    // The pointer goes into the map entry itself, so writes through it change the texture, and it
    // must not be used after that texture is erased.
    return it == m_textures.end() ? nullptr : &it->second;
}

bool CRecordingGpuDevice::BeginFrame()
{
    Record("BeginFrame", {});
    return true;
}

void CRecordingGpuDevice::EndFrame()
{
    Record("EndFrame", {});
}

bool CRecordingGpuDevice::Present()
{
    Record("Present", {});
    return true;
}

void CRecordingGpuDevice::Clear(uint32_t flags, uint32_t argb, float depth, uint32_t stencil)
{
    Record("Clear", {double(flags), double(argb), depth, double(stencil)});
    // Depth and stencil values are only logged. With the target flag set, the whole current target
    // is filled, whatever viewport was given.
    if (!(flags & GpuClear_Target)) return;
    if (Texture* t = FindTexture(m_target); t && m_keepPixels) std::fill(t->pixels.begin(), t->pixels.end(), argb);
}

void CRecordingGpuDevice::SetViewport(const GpuViewport& v)
{
    Record("SetViewport", {double(v.x), double(v.y), double(v.width), double(v.height), v.minZ, v.maxZ});
}

void CRecordingGpuDevice::SetRenderState(uint32_t state, uint32_t value)
{
    Record("SetRenderState", {double(state), double(value)});
}

void CRecordingGpuDevice::SetSamplerState(uint32_t stage, uint32_t state, uint32_t value)
{
    Record("SetSamplerState", {double(stage), double(state), double(value)});
}

void CRecordingGpuDevice::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value)
{
    Record("SetTextureStageState", {double(stage), double(state), double(value)});
}

void CRecordingGpuDevice::SetTransform(GpuTransformKind kind, const float m[16])
{
    // Tested here because the call is put together by hand. The log holds 17 numbers: the kind,
    // then the 16 matrix values in the order they are stored.
    if (!m_recording) return;
    GpuCall call{"SetTransform", {double(kind)}, {}};
    for (int i = 0; i < 16; ++i) call.args.push_back(m[i]);
    m_calls.push_back(std::move(call));
}

void CRecordingGpuDevice::SetLight(int index, const GpuLight& l)
{
    Record("SetLight", {double(index), double(l.type), double(l.colour), l.position[0], l.position[1],
                        l.position[2], l.direction[0], l.direction[1], l.direction[2], l.range, l.attenuation0,
                        l.attenuation1});
}

void CRecordingGpuDevice::EnableLight(int index, bool enable)
{
    Record("EnableLight", {double(index), enable ? 1.0 : 0.0});
}

void CRecordingGpuDevice::SetMaterial(const GpuMaterial& m)
{
    Record("SetMaterial", {double(m.diffuse), double(m.ambient)});
}

GpuTexture CRecordingGpuDevice::CreateTexture(int width, int height, bool renderTarget)
{
    Record("CreateTexture", {double(width), double(height), renderTarget ? 1.0 : 0.0});
    const int maxW = m_caps.maxTextureWidth, maxH = m_caps.maxTextureHeight;
    // The request is logged before this test, so refused sizes show up in the log too. A refusal
    // returns 0 and uses up no id.
    if (width <= 0 || height <= 0 || width > maxW || height > maxH) return 0;
    // The counter is shared with buffers, declarations and shaders, so an id handed to one kind of
    // object is not handed to another.
    GpuTexture id = m_nextId++;
    // Pixels start at 0. Storage is made only if m_keepPixels is set now, and the copying methods
    // index it directly, so the setting has to be chosen before textures are created.
    m_textures[id] = Texture{width, height, renderTarget,
                             m_keepPixels ? std::vector<uint32_t>(size_t(width) * size_t(height), 0u)
                                          : std::vector<uint32_t>{}};
    return id;
}

namespace {
// True when the rectangle lies inside a width x height image.
bool Inside(int w, int h, int x, int y, int rw, int rh)
{
    // The sums are done in 64 bits so that a large x plus width cannot wrap around and pass.
    // Touching the far edge is allowed: in a width of 10, x = 6 with rw = 4 fits and rw = 5 does
    // not. Empty rectangles are refused.
    return x >= 0 && y >= 0 && rw > 0 && rh > 0 && int64_t(x) + rw <= w && int64_t(y) + rh <= h;
}
} // namespace

bool CRecordingGpuDevice::UploadTexture(GpuTexture texture, int x, int y, int width, int height,
                                        const uint32_t* pixels)
{
    Record("UploadTexture", {double(texture), double(x), double(y), double(width), double(height)});
    Texture* t = FindTexture(texture);
    // The checks run even when no pixels are kept, so the result is the same in both modes.
    if (!t || !pixels || !Inside(t->width, t->height, x, y, width, height)) return false;
    if (!m_keepPixels) return true;
    // The source rows are packed with no gap, width pixels apart, while the texture's rows are
    // t->width apart, so each row is copied on its own.
    for (int row = 0; row < height; ++row)
        std::memcpy(&t->pixels[size_t(y + row) * size_t(t->width) + size_t(x)],
                    pixels + size_t(row) * size_t(width), size_t(width) * 4);
    return true;
}

bool CRecordingGpuDevice::ReadTexture(GpuTexture texture, int x, int y, int width, int height,
                                      std::vector<uint32_t>& out)
{
    Record("ReadTexture", {double(texture), double(x), double(y), double(width), double(height)});
    Texture* t = FindTexture(texture);
    // On refusal out keeps its earlier contents; past this point it is resized to exactly the
    // rectangle.
    if (!t || !Inside(t->width, t->height, x, y, width, height)) return false;
    out.resize(size_t(width) * size_t(height));
    // Without stored pixels a valid read still succeeds and gives zeros, so callers cannot tell it
    // from a blank texture.
    if (!m_keepPixels) {
        std::fill(out.begin(), out.end(), 0u);
        return true;
    }
    for (int row = 0; row < height; ++row)
        std::memcpy(&out[size_t(row) * size_t(width)],
                    &t->pixels[size_t(y + row) * size_t(t->width) + size_t(x)], size_t(width) * 4);
    return true;
}

bool CRecordingGpuDevice::StretchCopy(GpuTexture source, const GpuRect& from, GpuTexture target,
                                      const GpuRect& to)
{
    Record("StretchCopy", {double(source), double(from.left), double(from.top), double(from.right),
                           double(from.bottom), double(target), double(to.left), double(to.top),
                           double(to.right), double(to.bottom)});
    Texture* s = FindTexture(source);
    Texture* d = FindTexture(target);
    // Right and bottom are exclusive. A flipped or empty rectangle gives a size of 0 or less,
    // which Inside refuses, so the divisions below never divide by 0.
    const int sw = from.right - from.left, sh = from.bottom - from.top;
    const int dw = to.right - to.left, dh = to.bottom - to.top;
    if (!s || !d || !Inside(s->width, s->height, from.left, from.top, sw, sh) ||
        !Inside(d->width, d->height, to.left, to.top, dw, dh))
        return false;
    if (!m_keepPixels) return true;
    // Without a GPU the stretch samples the nearest source pixel; equal sizes
    // copy exactly, as the filtered copy does.
    std::vector<uint32_t> copy(size_t(dw) * size_t(dh));
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            // Rounds down, in 64 bits so the product cannot overflow. Shrinking 4 columns to 2
            // takes source columns 0 and 2; stretching 2 to 4 takes 0, 0, 1, 1. As x stays below
            // dw, the offset stays below sw.
            const int sx = from.left + int((int64_t(x) * sw) / dw);
            const int sy = from.top + int((int64_t(y) * sh) / dh);
            copy[size_t(y) * size_t(dw) + size_t(x)] = s->pixels[size_t(sy) * size_t(s->width) + size_t(sx)];
        }
    for (int y = 0; y < dh; ++y)
        std::memcpy(&d->pixels[size_t(to.top + y) * size_t(d->width) + size_t(to.left)],
                    &copy[size_t(y) * size_t(dw)], size_t(dw) * 4);
    return true;
}

void CRecordingGpuDevice::BindTexture(int stage, GpuTexture texture)
{
    Record("BindTexture", {double(stage), double(texture)});
    // A stage out of range is logged but changes nothing. The texture id is not checked here.
    if (stage >= 0 && stage < 8) m_bound[stage] = texture;
}

bool CRecordingGpuDevice::SetRenderTarget(int slot, GpuTexture texture)
{
    Record("SetRenderTarget", {double(slot), double(texture)});
    Texture* t = FindTexture(texture);
    // The texture has to have been created as a render target; texture 0, the frame, counts as
    // one.
    if (slot < 0 || slot >= m_caps.renderTargets || !t || !t->renderTarget) return false;
    // Only slot 0 is remembered, and it is what Clear fills. Other valid slots are checked and
    // logged.
    if (slot == 0) m_target = texture;
    return true;
}

void CRecordingGpuDevice::ReleaseTexture(GpuTexture texture)
{
    Record("ReleaseTexture", {double(texture)});
    // Texture 0 is the frame, which has to stay in the map, so releasing it does nothing.
    if (texture == 0) return;
    m_textures.erase(texture);
    // Clears every stage that still holds the id, so BoundTexture does not report a released
    // texture.
    for (GpuTexture& b : m_bound)
        if (b == texture) b = 0;
    // Losing the current target falls back to the frame.
    if (m_target == texture) m_target = 0;
}

GpuTexture CRecordingGpuDevice::CreateTextureOfFormat(int width, int height, bool renderTarget, int format)
{
    Record("CreateTextureOfFormat", {double(width), double(height), renderTarget ? 1.0 : 0.0, double(format)});
    const bool recording = m_recording;
    // CreateTexture logs itself, so recording is paused around it to leave one entry for this
    // call; the previous setting is then put back, which may already have been off.
    m_recording = false;
    const GpuTexture id = CreateTexture(width, height, renderTarget);
    m_recording = recording;
    // The id is tested as well as the pointer, because a refused creation gives 0 and looking that
    // up would find the frame and change its format.
    if (Texture* t = FindTexture(id); t && id) t->format = format;
    return id;
}

bool CRecordingGpuDevice::UploadTexture16(GpuTexture texture, int x, int y, int width, int height,
                                          const uint16_t* pixels)
{
    Record("UploadTexture16", {double(texture), double(x), double(y), double(width), double(height)});
    Texture* t = FindTexture(texture);
    // Only textures whose format was set to 11 by CreateTextureOfFormat accept 16-bit pixels.
    if (!t || !pixels || t->format != 11 || !Inside(t->width, t->height, x, y, width, height)) return false;
    if (!m_keepPixels) return true;
    // Kept widened to 8 bits a channel, as a read-back gives them.
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            const uint16_t p = pixels[size_t(row) * size_t(width) + size_t(col)];
            uint32_t argb = 0;
            // Each 4-bit group goes to the byte at the same position, and times 17 repeats its
            // digit, so 0 stays 0 and 15 becomes 255. For example 0xF08A becomes 0xFF0088AA.
            for (int c = 0; c < 4; ++c) argb |= uint32_t((p >> (4 * c)) & 0xF) * 17u << (8 * c);
            t->pixels[size_t(y + row) * size_t(t->width) + size_t(x + col)] = argb;
        }
    return true;
}

bool CRecordingGpuDevice::ResolveTarget(GpuTexture texture)
{
    Record("ResolveTarget", {double(texture)});
    // No pixels move; the result only says whether the texture exists.
    return FindTexture(texture) != nullptr;
}

int CRecordingGpuDevice::TextureFormat(GpuTexture texture) const
{
    auto it = m_textures.find(texture);
    // An unknown texture gives 0.
    return it == m_textures.end() ? 0 : it->second.format;
}

GpuBuffer CRecordingGpuDevice::CreateVertexBuffer(size_t bytes, bool dynamic)
{
    Record("CreateVertexBuffer", {double(bytes), dynamic ? 1.0 : 0.0});
    GpuBuffer id = m_nextId++;
    // The bytes start at zero and the buffer starts unmapped.
    m_buffers[id] = Buffer{std::vector<uint8_t>(bytes, 0), dynamic, false};
    return id;
}

void* CRecordingGpuDevice::MapVertexBuffer(GpuBuffer buffer, size_t offset, size_t bytes, uint32_t flags)
{
    Record("MapVertexBuffer", {double(buffer), double(offset), double(bytes), double(flags)});
    auto it = m_buffers.find(buffer);
    // A buffer can be mapped once at a time: a second map gives null until UnmapVertexBuffer.
    // m_refuseMaps makes every map fail, whatever the buffer.
    if (m_refuseMaps || it == m_buffers.end() || it->second.mapped) return nullptr;
    Buffer& b = it->second;
    // The offset is tested first so the subtraction cannot wrap, and no sum is formed that could
    // overflow. With 100 bytes, offset 80 allows at most 20.
    if (offset > b.bytes.size() || bytes > b.bytes.size() - offset) return nullptr;
    b.mapped = true;
    // Points straight into the stored bytes, so what the caller writes is there for the next draw
    // without a copy on unmapping. The pointer ends with ReleaseVertexBuffer.
    return b.bytes.data() + offset;
}

void CRecordingGpuDevice::UnmapVertexBuffer(GpuBuffer buffer)
{
    Record("UnmapVertexBuffer", {double(buffer)});
    auto it = m_buffers.find(buffer);
    if (it != m_buffers.end()) it->second.mapped = false;
}

void CRecordingGpuDevice::ReleaseVertexBuffer(GpuBuffer buffer)
{
    Record("ReleaseVertexBuffer", {double(buffer)});
    m_buffers.erase(buffer);
    // Later draws then find no buffer and are logged without vertex bytes.
    if (m_stream == buffer) m_stream = 0;
}

void CRecordingGpuDevice::SetStreamSource(GpuBuffer buffer, size_t offset, uint32_t stride)
{
    Record("SetStreamSource", {double(buffer), double(offset), double(stride)});
    // Kept whether or not recording is on, because a draw logged later reads its vertices through
    // these three values.
    m_stream = buffer;
    m_streamOffset = offset;
    m_streamStride = stride;
}

void CRecordingGpuDevice::SetFvf(uint32_t fvf)
{
    Record("SetFvf", {double(fvf)});
}

GpuDeclaration CRecordingGpuDevice::CreateVertexDeclaration(const std::vector<GpuVertexElement>& elements,
                                                           uint32_t stride)
{
    // Then offset, type, usage and usage index of each element.
    if (m_recording) {
        // Each element adds four numbers after the two leading ones, so two elements make a call
        // of 10 arguments.
        GpuCall call{"CreateVertexDeclaration", {double(elements.size()), double(stride)}, {}};
        for (const GpuVertexElement& e : elements)
            call.args.insert(call.args.end(), {double(e.offset), double(int(e.type)), double(int(e.usage)),
                                               double(e.usageIndex)});
        m_calls.push_back(std::move(call));
    }
    GpuDeclaration id = m_nextId++;
    // Only the stride is stored; the elements survive in the log alone.
    m_declarations[id] = stride;
    return id;
}

void CRecordingGpuDevice::SetVertexDeclaration(GpuDeclaration declaration)
{
    Record("SetVertexDeclaration", {double(declaration)});
}

void CRecordingGpuDevice::DrawPrimitive(int type, uint32_t startVertex, uint32_t primitives)
{
    // Returns before the vertices are copied, which would be wasted work with the log off.
    if (!m_recording) return;
    std::vector<uint8_t> bytes;
    auto it = m_buffers.find(m_stream);
    if (it != m_buffers.end()) {
        const std::vector<uint8_t>& all = it->second.bytes;
        // Only what lies inside the buffer is copied: a draw past its end
        // shows up as fewer bytes than vertices.
        const size_t begin = m_streamOffset + size_t(startVertex) * m_streamStride;
        const size_t want = size_t(GpuPrimitive_VertexCount(type, primitives)) * m_streamStride;
        // With 100 bytes, stride 20 and start vertex 3, a triangle wants 60 bytes from 60 on but
        // only 40 are there, so 40 are copied. The test on begin keeps the subtraction from
        // wrapping.
        if (begin < all.size())
            bytes.assign(all.begin() + ptrdiff_t(begin), all.begin() + ptrdiff_t(begin + std::min(want, all.size() - begin)));
    }
    Record("DrawPrimitive", {double(type), double(startVertex), double(primitives)}, std::move(bytes));
}

void CRecordingGpuDevice::DrawIndexedQuads(uint32_t startVertex, uint32_t quads)
{
    if (!m_recording) return;
    std::vector<uint8_t> bytes;
    auto it = m_buffers.find(m_stream);
    if (it != m_buffers.end()) {
        const std::vector<uint8_t>& all = it->second.bytes;
        const size_t stride = m_streamStride;
        // Splits a quad's four vertices into two triangles that share the edge from 0 to 2. The
        // second quad adds 4 to each, giving 4, 5, 6, 6, 7, 4.
        static const int corner[6] = {0, 1, 2, 2, 3, 0};
        // Vertices past the buffer's end are left out, as for DrawPrimitive.
        for (uint32_t q = 0; q < quads; ++q)
            for (int k : corner) {
                const size_t at = m_streamOffset + (size_t(startVertex) + size_t(q) * 4 + size_t(k)) * stride;
                // Leaves out a vertex unless all of it fits, so the copied bytes are whole
                // vertices, whereas DrawPrimitive may end partway through one.
                if (at >= all.size() || stride > all.size() - at) continue;
                bytes.insert(bytes.end(), all.begin() + ptrdiff_t(at), all.begin() + ptrdiff_t(at + stride));
            }
    }
    // Logged as the triangle draw it expands to, two primitives a quad: 3 quads give 6 primitives
    // and up to 18 vertices.
    Record("DrawPrimitive", {4.0, double(startVertex), double(size_t(quads) * 2)}, std::move(bytes));
}

void CRecordingGpuDevice::DrawPrimitiveUp(int type, uint32_t primitives, const void* vertices, uint32_t stride)
{
    if (!m_recording) return;
    std::vector<uint8_t> bytes;
    if (vertices) {
        const auto* p = static_cast<const uint8_t*>(vertices);
        // The size comes from the type, count and stride alone, so the caller's memory must hold
        // that many vertices. A null pointer is logged with no bytes.
        bytes.assign(p, p + size_t(GpuPrimitive_VertexCount(type, primitives)) * stride);
    }
    Record("DrawPrimitiveUp", {double(type), double(primitives), double(stride)}, std::move(bytes));
}

GpuShader CRecordingGpuDevice::CompileShaderPair(const std::string& vertex, const std::string& fragment,
                                                 std::string& errors)
{
    Record("CompileShaderPair", {double(vertex.size()), double(fragment.size())});
    // The only failure is an empty text, and the vertex one is named first when both are empty.
    // The sources are not read further.
    if (vertex.empty() || fragment.empty()) {
        errors = vertex.empty() ? "vertex shader: empty source" : "fragment shader: empty source";
        return 0;
    }
    errors.clear();
    GpuShader id = m_nextId++;
    // Starts with no constants; SetShaderConstantList can supply them afterwards.
    m_shaders[id] = {};
    return id;
}

std::vector<GpuShaderConstant> CRecordingGpuDevice::ShaderConstants(GpuShader shader)
{
    auto it = m_shaders.find(shader);
    return it == m_shaders.end() ? std::vector<GpuShaderConstant>{} : it->second;
}

void CRecordingGpuDevice::BindShader(GpuShader shader)
{
    Record("BindShader", {double(shader)});
}

void CRecordingGpuDevice::SetShaderFloats(int location, const float* values, int count)
{
    if (!m_recording) return;
    GpuCall call{"SetShaderFloats", {double(location), double(count)}, {}};
    // Null values leave just the location and count in the log. Here count is the number of single
    // values, unlike the register calls.
    for (int i = 0; values && i < count; ++i) call.args.push_back(values[i]);
    m_calls.push_back(std::move(call));
}

void CRecordingGpuDevice::SetShaderInts(int location, const int* values, int count)
{
    if (!m_recording) return;
    GpuCall call{"SetShaderInts", {double(location), double(count)}, {}};
    for (int i = 0; values && i < count; ++i) call.args.push_back(values[i]);
    m_calls.push_back(std::move(call));
}

void CRecordingGpuDevice::ReleaseShader(GpuShader shader)
{
    Record("ReleaseShader", {double(shader)});
    m_shaders.erase(shader);
}

namespace {

bool IsBlank(char c)
{
    // Compares characters directly, so the outcome does not depend on the locale.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Skips blanks from `at`; false when there were none.
bool SkipBlanks(const std::string& text, size_t& at)
{
    const size_t from = at;
    while (at < text.size() && IsBlank(text[at])) ++at;
    return at > from;
}

// The word starting at `at` (empty when none), moving past it.
std::string_view Word(const std::string& text, size_t& at)
{
    const size_t from = at;
    while (at < text.size() && IsWordChar(text[at])) ++at;
    // The view points into text, so it is valid only while that string lives unchanged.
    return std::string_view(text).substr(from, at - from);
}

struct Uniform {
    std::string_view type, name;
    bool counted = false;
    std::string_view count;  // the digits between the brackets
    size_t end = 0;          // just past the semicolon
};

// "TYPE NAME;" or "TYPE NAME[DIGITS];" at `at`, blanks allowed around the
// brackets, the count and the semicolon.
bool TypeAndName(const std::string& text, size_t at, Uniform& u)
{
    u.type = Word(text, at);
    // At least one blank has to part type and name, or the two would read as one word. Position is
    // passed by value, so a failed try leaves the caller's unmoved.
    if (u.type.empty() || !SkipBlanks(text, at)) return false;
    u.name = Word(text, at);
    if (u.name.empty()) return false;
    SkipBlanks(text, at);
    // For "vec4 c[ 8 ];" this gives type vec4, name c and count 8, with end just past the
    // semicolon.
    u.counted = at < text.size() && text[at] == '[';
    if (u.counted) {
        ++at;
        SkipBlanks(text, at);
        const size_t from = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        u.count = std::string_view(text).substr(from, at - from);
        SkipBlanks(text, at);
        if (u.count.empty() || at >= text.size() || text[at] != ']') return false;
        ++at;
        SkipBlanks(text, at);
    }
    if (at >= text.size() || text[at] != ';') return false;
    u.end = at + 1;
    return true;
}

// A declaration starting with the word "uniform" at `at` (which may end
// another word), blanks after it, an optional precision word and blanks,
// then the type and name. A precision word is read as the type when what
// follows it only fits that way ("uniform highp x;").
bool UniformAt(const std::string& text, size_t at, Uniform& u)
{
    at += std::strlen("uniform");
    if (!SkipBlanks(text, at)) return false;
    // Reads ahead on a copy, so that at still marks the first word if it turns out to be the type.
    size_t after = at;
    const std::string_view first = Word(text, after);
    if (first == "lowp" || first == "mediump" || first == "highp") {
        size_t next = after;
        if (SkipBlanks(text, next) && TypeAndName(text, next, u)) return true;
    }
    return TypeAndName(text, at, u);
}

// The element count of "[DIGITS]": at least 1; false when it does not fit
// in an int.
bool ElementCount(std::string_view digits, int& count)
{
    long long value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        // Checked after each digit, so value never goes far past INT_MAX and the long long cannot
        // overflow, however many digits follow. 2147483647 passes and 2147483648 is refused.
        if (value > INT_MAX) return false;
    }
    // A count of 0 is raised to 1.
    count = std::max(1, int(value));
    return true;
}

// The declared uniforms of a text: type, name and element count. False,
// with the log's text, when an array's count does not fit in an int.
bool Declarations(const std::string& text, std::vector<GpuShaderConstant>& out, std::string& log)
{
    for (size_t at = text.find("uniform"); at != std::string::npos;) {
        Uniform u;
        if (!UniformAt(text, at, u)) {
            // Moves on by one character only, so a later "uniform" inside the rejected stretch is
            // still found.
            at = text.find("uniform", at + 1);
            continue;
        }
        at = text.find("uniform", u.end);
        bool known = false;
        for (const GpuShaderConstant& c : out) known = known || c.name == u.name;
        // The first declaration of a name wins; a repeat is dropped before its array count is
        // looked at.
        if (known) continue;
        GpuShaderConstant c;
        c.name = std::string(u.name);
        if (u.counted && !ElementCount(u.count, c.elements)) {
            log = "array size too large: " + c.name;
            return false;
        }
        const std::string_view type = u.type;
        // Types matched by none of these tests, such as float, keep the default rows and columns.
        c.sampler = type.substr(0, 7) == "sampler";
        const char last = type.back();
        if (type.substr(0, 3) == "mat" && last >= '2' && last <= '4') {
            c.rows = c.columns = last - '0';
        } else if ((type.substr(0, 3) == "vec" || type.substr(0, 4) == "ivec" || type.substr(0, 4) == "bvec") &&
                   last >= '2' && last <= '4') {
            // A vector sets only its columns, so vec3 gives 3, while mat3 sets rows and columns
            // both to 3.
            c.columns = last - '0';
        }
        // The location is the position in the list, so an array takes one location whatever its
        // count.
        c.location = int(out.size());
        out.push_back(c);
    }
    return true;
}

// The rest of the line after "#error", or null when the text has none.
bool ErrorLine(const std::string& text, std::string& log)
{
    const size_t at = text.find("#error");
    if (at == std::string::npos) return false;
    const size_t end = text.find('\n', at);
    // Skips the six characters of "#error" and stops before the line break, so "#error bad" gives
    // " bad" with its leading blank. Without a line break the rest of the text is taken.
    log = text.substr(at + 6, end == std::string::npos ? std::string::npos : end - at - 6);
    return true;
}

} // namespace

GpuShaderBuild CRecordingGpuDevice::BuildShader(const GpuShaderSource& source)
{
    GpuCall call{"BuildShader", {double(source.attributes.size())}, {}};
    // The log holds the number of attributes and then the length of each name; the names
    // themselves are kept in m_lastAttributes, even when the build fails.
    for (const std::string& a : source.attributes) call.args.push_back(double(a.size()));
    if (m_recording) m_calls.push_back(std::move(call));
    m_lastAttributes = source.attributes;
    GpuShaderBuild build;
    if (ErrorLine(source.vertex, build.log)) {
        // Stage 0 is the vertex text and 1 the fragment text. The vertex one is checked first, so
        // it is the one reported when both contain an error line.
        build.failedStage = 0;
        return build;
    }
    if (ErrorLine(source.fragment, build.log)) {
        build.failedStage = 1;
        return build;
    }
    std::vector<GpuShaderConstant> constants;
    // Both stages fill one list, so a uniform declared in both appears once and numbering carries
    // on: after two in the vertex text, the first new one in the fragment text gets location 2.
    for (int stage = 0; stage < 2; ++stage) {
        if (!Declarations(stage == 0 ? source.vertex : source.fragment, constants, build.log)) {
            build.failedStage = stage;
            return build;
        }
    }
    // Reached only when both texts pass, so a failed build takes no id and stores no shader.
    build.shader = m_nextId++;
    m_shaders[build.shader] = std::move(constants);
    return build;
}

void CRecordingGpuDevice::SetShaderRegistersF(int location, const float* registers, int count)
{
    if (!m_recording) return;
    GpuCall call{"SetShaderRegistersF", {double(location), double(count)}, {}};
    // A register is four values, so a count of 2 logs 8 of them after the location and count, and
    // the caller's array must hold that many.
    for (int i = 0; registers && i < count * 4; ++i) call.args.push_back(registers[i]);
    m_calls.push_back(std::move(call));
}

void CRecordingGpuDevice::SetShaderRegistersI(int location, const int* registers, int count)
{
    if (!m_recording) return;
    GpuCall call{"SetShaderRegistersI", {double(location), double(count)}, {}};
    // Null registers stop the loop at once, leaving only the location and count.
    for (int i = 0; registers && i < count * 4; ++i) call.args.push_back(registers[i]);
    m_calls.push_back(std::move(call));
}
