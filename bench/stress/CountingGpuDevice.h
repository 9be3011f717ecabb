// A GPU device that passes every call on to another and counts the pixels
// each draw covers: the triangles' area in the view port after the world,
// view and projection transforms, clears and stretch copies by their
// rectangles. Draws are grouped by what sets their cost: the render target,
// the texture, blending and the shader. A measuring aid for the benchmarks.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Graphics_API/GpuDevice.h"

// Wraps another device and adds up the pixels that draws, clears and copies cover. State calls are
// noted and then forwarded, so that a draw can be filed under the state in force when it is
// issued. Vertex data is kept in a second copy in ordinary memory, which mapping hands to the
// caller and unmapping copies to the real buffer. A draw reads its vertices from that copy,
// projects them, cuts each triangle to the view port and adds the area to the tally for its key.
class CCountingGpuDevice : public IGpuDevice {
public:
    // The keys are built with braces in this field order, so moving a field means changing those
    // places too. Clears and copies leave the blend and shader fields at zero, so they do not
    // split by state that has no bearing on them.
    struct Key {
        GpuTexture target = 0;
        GpuTexture texture = 0;
        bool blend = false;
        GpuShader shader = 0;
        int kind = 0;  // 0 draw, 1 clear, 2 copy
        // Every field takes part in the order; one left out would merge draws that differ only in
        // that field.
        auto Tie() const { return std::tie(target, texture, blend, shader, kind); }
        bool operator<(const Key& o) const { return Tie() < o.Tie(); }
    };
    struct Tally {
        double pixels = 0;
        double calls = 0;
    };

    // Takes ownership of the inner device, which must not be null because the calls are forwarded
    // without a check.
    explicit CCountingGpuDevice(std::unique_ptr<IGpuDevice> inner) : m_inner(std::move(inner)) {}

    const std::map<Key, Tally>& Tallies() const { return m_tallies; }
    // Clears only the counts. Bound state, texture sizes and vertex copies stay, so counting can
    // go on in the middle of a run.
    void ResetTallies() { m_tallies.clear(); }
    // Width and height of a texture the device made (0 0 for the frame).
    std::pair<int, int> TextureSize(GpuTexture t) const
    {
        auto it = m_sizes.find(t);
        return it == m_sizes.end() ? std::pair<int, int>{0, 0} : it->second;
    }

    GpuCaps Caps() const override { return m_inner->Caps(); }
    bool BeginFrame() override { return m_inner->BeginFrame(); }
    void EndFrame() override { m_inner->EndFrame(); }
    bool Present() override { return m_inner->Present(); }
    void Clear(uint32_t flags, uint32_t argb, float depth, uint32_t stencil) override
    {
        // A clear of depth or stencil alone is not counted. A colour clear counts the whole view
        // port: 1920 × 1080 gives 2,073,600 pixels.
        if (flags & GpuClear_Target) Add({m_target, 0, false, 0, 1}, double(m_viewport.width) * m_viewport.height);
        m_inner->Clear(flags, argb, depth, stencil);
    }
    void SetViewport(const GpuViewport& viewport) override
    {
        m_viewport = viewport;
        m_inner->SetViewport(viewport);
    }
    void SetRenderState(uint32_t state, uint32_t value) override
    {
        // Only this state feeds the blend flag of the key; any value but zero counts as on.
        if (state == 27) m_blend = value != 0;
        m_inner->SetRenderState(state, value);
    }
    void SetSamplerState(uint32_t stage, uint32_t state, uint32_t value) override
    {
        m_inner->SetSamplerState(stage, state, value);
    }
    void SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) override
    {
        m_inner->SetTextureStageState(stage, state, value);
    }
    void SetTransform(GpuTransformKind kind, const float matrix[16]) override
    {
        // Kinds 0, 1 and 2 are kept for Project, which applies them in that order. Other kinds are
        // only passed on, as they would fall outside the array.
        if (kind >= 0 && kind < 3) std::memcpy(m_matrix[kind], matrix, sizeof m_matrix[kind]);
        m_inner->SetTransform(kind, matrix);
    }
    void SetLight(int index, const GpuLight& light) override { m_inner->SetLight(index, light); }
    void EnableLight(int index, bool enable) override { m_inner->EnableLight(index, enable); }
    void SetMaterial(const GpuMaterial& material) override { m_inner->SetMaterial(material); }
    bool DropsPixels() const override { return m_inner->DropsPixels(); }
    GpuTexture CreateTexture(int width, int height, bool renderTarget) override
    {
        const GpuTexture t = m_inner->CreateTexture(width, height, renderTarget);
        m_sizes[t] = {width, height};
        return t;
    }
    GpuTexture CreateTextureOfFormat(int width, int height, bool renderTarget, int format) override
    {
        const GpuTexture t = m_inner->CreateTextureOfFormat(width, height, renderTarget, format);
        m_sizes[t] = {width, height};
        return t;
    }
    bool UploadTexture(GpuTexture texture, int x, int y, int width, int height, const uint32_t* pixels) override
    {
        return m_inner->UploadTexture(texture, x, y, width, height, pixels);
    }
    bool UploadTexture16(GpuTexture texture, int x, int y, int width, int height, const uint16_t* pixels) override
    {
        return m_inner->UploadTexture16(texture, x, y, width, height, pixels);
    }
    bool ReadTexture(GpuTexture texture, int x, int y, int width, int height, std::vector<uint32_t>& out) override
    {
        return m_inner->ReadTexture(texture, x, y, width, height, out);
    }
    bool StretchCopy(GpuTexture source, const GpuRect& from, GpuTexture target, const GpuRect& to) override
    {
        // The cost is that of the pixels written, so a 960 × 540 source stretched over 1920 × 1080
        // counts 2,073,600. The target comes from the call, not from the bound render target.
        Add({target, source, false, 0, 2}, double(to.right - to.left) * (to.bottom - to.top));
        return m_inner->StretchCopy(source, from, target, to);
    }
    void BindTexture(int stage, GpuTexture texture) override
    {
        // Draws are grouped by the texture of stage 0 alone; textures on other stages do not make
        // new keys.
        if (stage == 0) m_texture = texture;
        m_inner->BindTexture(stage, texture);
    }
    bool SetRenderTarget(int slot, GpuTexture texture) override
    {
        if (slot == 0) m_target = texture;
        return m_inner->SetRenderTarget(slot, texture);
    }
    // The size stays on record after the release, so a tally that names the texture can still be
    // described. If the handle is given out again, the new size replaces it.
    void ReleaseTexture(GpuTexture texture) override { m_inner->ReleaseTexture(texture); }
    bool ResolveTarget(GpuTexture texture) override { return m_inner->ResolveTarget(texture); }

    GpuBuffer CreateVertexBuffer(size_t bytes, bool dynamic) override
    {
        const GpuBuffer b = m_inner->CreateVertexBuffer(bytes, dynamic);
        // The copy has its full size from the start and is not resized, so pointers into it hold
        // until the buffer is released.
        m_buffers[b].assign(bytes, 0);
        return b;
    }
    void* MapVertexBuffer(GpuBuffer buffer, size_t offset, size_t bytes, uint32_t flags) override
    {
        void* p = m_inner->MapVertexBuffer(buffer, offset, bytes, flags);
        auto it = m_buffers.find(buffer);
        // When the inner map fails, the buffer is unknown or the range runs past the copy, the
        // caller gets the inner result as it is and the copy is not updated.
        if (!p || it == m_buffers.end() || offset + bytes > it->second.size()) return p;
        // Only one mapping is remembered, so a buffer has to be unmapped before the next one is
        // mapped.
        m_mapped = {buffer, offset, bytes, p};
        return it->second.data() + offset;
    }
    void UnmapVertexBuffer(GpuBuffer buffer) override
    {
        if (m_mapped.pointer && m_mapped.buffer == buffer) {
            // This must come before the inner unmap, after which the real pointer may no longer be
            // written. The whole mapped range is copied, including bytes the caller left alone,
            // which keep their earlier contents.
            std::memcpy(m_mapped.pointer, m_buffers[buffer].data() + m_mapped.offset, m_mapped.bytes);
            m_mapped = {};
        }
        m_inner->UnmapVertexBuffer(buffer);
    }
    void ReleaseVertexBuffer(GpuBuffer buffer) override
    {
        m_buffers.erase(buffer);
        m_inner->ReleaseVertexBuffer(buffer);
    }
    void SetStreamSource(GpuBuffer buffer, size_t offset, uint32_t stride) override
    {
        m_stream = {buffer, offset, stride};
        m_inner->SetStreamSource(buffer, offset, stride);
    }
    void SetFvf(uint32_t fvf) override
    {
        // A zero format leaves the layout as it was, so a declaration already set stays in force.
        // In any other format the position comes first, at offset 0.
        if (fvf) m_rhw = (fvf & GpuFvf_XyzRhw) != 0, m_positionOffset = 0;
        m_inner->SetFvf(fvf);
    }
    GpuDeclaration CreateVertexDeclaration(const std::vector<GpuVertexElement>& elements, uint32_t stride) override
    {
        const GpuDeclaration d = m_inner->CreateVertexDeclaration(elements, stride);
        // Only the first position element matters for the area. The flag kept with its offset
        // tells whether the position is already in pixels.
        for (const GpuVertexElement& e : elements)
            if ((e.usage == GpuElementUsage::Position || e.usage == GpuElementUsage::PositionT) && e.usageIndex == 0)
                m_declarations[d] = {e.offset, e.usage == GpuElementUsage::PositionT};
        return d;
    }
    void SetVertexDeclaration(GpuDeclaration declaration) override
    {
        auto it = m_declarations.find(declaration);
        if (it != m_declarations.end()) m_positionOffset = it->second.first, m_rhw = it->second.second;
        m_inner->SetVertexDeclaration(declaration);
    }
    void DrawPrimitive(int type, uint32_t startVertex, uint32_t primitives) override
    {
        // If the vertices cannot be found in the copy, the draw is forwarded but adds neither
        // pixels nor a call.
        if (const uint8_t* v = StreamAt(startVertex, GpuPrimitive_VertexCount(type, primitives)))
            CountTriangles(type, primitives, v, m_stream.stride);
        m_inner->DrawPrimitive(type, startVertex, primitives);
    }
    void DrawPrimitiveUp(int type, uint32_t primitives, const void* vertices, uint32_t stride) override
    {
        // These vertices lie in the caller's memory, so neither the stream nor its copy is
        // involved.
        CountTriangles(type, primitives, static_cast<const uint8_t*>(vertices), stride);
        m_inner->DrawPrimitiveUp(type, primitives, vertices, stride);
    }
    void DrawIndexedQuads(uint32_t startVertex, uint32_t quads) override
    {
        if (const uint8_t* v = StreamAt(startVertex, quads * 4)) {
            double area = 0;
            for (uint32_t q = 0; q < quads; ++q) {
                // Four vertices make a quad, split into corners 0, 1, 2 and 2, 3, 0. A quad of 10
                // × 10 pixels gives 50 + 50 = 100.
                const uint8_t* b = v + size_t(q) * 4 * m_stream.stride;
                area += Triangle(b, b + m_stream.stride, b + 2 * m_stream.stride);
                area += Triangle(b + 2 * m_stream.stride, b + 3 * m_stream.stride, b);
            }
            Add(DrawKey(), area);
        }
        m_inner->DrawIndexedQuads(startVertex, quads);
    }

    GpuShader CompileShaderPair(const std::string& vertex, const std::string& fragment, std::string& errors) override
    {
        return m_inner->CompileShaderPair(vertex, fragment, errors);
    }
    std::vector<GpuShaderConstant> ShaderConstants(GpuShader shader) override
    {
        return m_inner->ShaderConstants(shader);
    }
    void BindShader(GpuShader shader) override
    {
        m_shader = shader;
        m_inner->BindShader(shader);
    }
    void SetShaderFloats(int location, const float* values, int count) override
    {
        m_inner->SetShaderFloats(location, values, count);
    }
    void SetShaderInts(int location, const int* values, int count) override
    {
        m_inner->SetShaderInts(location, values, count);
    }
    void ReleaseShader(GpuShader shader) override { m_inner->ReleaseShader(shader); }
    GpuShaderBuild BuildShader(const GpuShaderSource& source) override { return m_inner->BuildShader(source); }
    void SetShaderRegistersF(int location, const float* registers, int count) override
    {
        m_inner->SetShaderRegistersF(location, registers, count);
    }
    void SetShaderRegistersI(int location, const int* registers, int count) override
    {
        m_inner->SetShaderRegistersI(location, registers, count);
    }

private:
    struct Point {
        double x, y;
    };

    Key DrawKey() const { return {m_target, m_texture, m_blend, m_shader, 0}; }
    void Add(const Key& key, double pixels)
    {
        // The first use of a key creates a tally of zeros.
        Tally& t = m_tallies[key];
        t.pixels += pixels;
        t.calls += 1;
    }
    const uint8_t* StreamAt(uint32_t startVertex, uint32_t count) const
    {
        auto it = m_buffers.find(m_stream.buffer);
        if (it == m_buffers.end() || m_stream.stride == 0) return nullptr;
        // With offset 0 and stride 24, six vertices from vertex 4 take bytes 96 to 239, so the
        // copy must hold at least 240. The casts make the products size_t before they can wrap at
        // 32 bits.
        const size_t from = m_stream.offset + size_t(startVertex) * m_stream.stride;
        if (from + size_t(count) * m_stream.stride > it->second.size()) return nullptr;
        return it->second.data() + from;
    }
    void CountTriangles(int type, uint32_t primitives, const uint8_t* v, uint32_t stride)
    {
        double area = 0;
        // Four triangles take 12 vertices as a list (4), and 6 as a strip (5) or as a fan (6),
        // whose triangles share the first vertex. Other types add no area but still count as a
        // call. Overlapping triangles are each counted in full, so overdraw shows in the total.
        for (uint32_t i = 0; i < primitives; ++i) {
            if (type == 4)
                area += Triangle(v + size_t(3 * i) * stride, v + size_t(3 * i + 1) * stride, v + size_t(3 * i + 2) * stride);
            else if (type == 5)
                area += Triangle(v + size_t(i) * stride, v + size_t(i + 1) * stride, v + size_t(i + 2) * stride);
            else if (type == 6)
                area += Triangle(v, v + size_t(i + 1) * stride, v + size_t(i + 2) * stride);
        }
        Add(DrawKey(), area);
    }
    // A vertex on the target, in pixels; false behind the eye.
    bool Project(const uint8_t* vertex, Point& out) const
    {
        float p[4] = {0, 0, 0, 1};
        // Copying the bytes avoids any demand on the vertex's alignment. A position already in
        // pixels has four floats, of which only x and y are used; otherwise three are read.
        std::memcpy(p, vertex + m_positionOffset, (m_rhw ? 4 : 3) * sizeof(float));
        if (m_rhw) {
            out = {p[0], p[1]};
            return true;
        }
        double a[4] = {p[0], p[1], p[2], 1}, b[4];
        for (int m = 0; m < 3; ++m) {
            for (int c = 0; c < 4; ++c) {
                b[c] = 0;
                // The position is a row vector multiplied from the left, so a matrix holds its
                // translation in elements 12 to 14.
                for (int r = 0; r < 4; ++r) b[c] += a[r] * m_matrix[m][r * 4 + c];
            }
            std::memcpy(a, b, sizeof a);
        }
        // Also keeps the divisions below away from zero.
        if (a[3] <= 1e-9) return false;
        // Maps -1 to 1 onto the view port, with y turned over because pixels count downwards. In a
        // 640 × 480 view port at the origin, (0.5, 0.5) becomes (480, 120).
        out = {m_viewport.x + (a[0] / a[3] + 1) * 0.5 * m_viewport.width,
               m_viewport.y + (1 - a[1] / a[3]) * 0.5 * m_viewport.height};
        return true;
    }
    // The area of a triangle cut to the view port.
    double Triangle(const uint8_t* a, const uint8_t* b, const uint8_t* c) const
    {
        std::vector<Point> poly(3);
        // One corner at or behind the eye drops the whole triangle; it is not cut at the near
        // plane.
        if (!Project(a, poly[0]) || !Project(b, poly[1]) || !Project(c, poly[2])) return 0;
        const double edges[4] = {double(m_viewport.x), double(m_viewport.y), double(m_viewport.x + m_viewport.width),
                                 double(m_viewport.y + m_viewport.height)};
        // Cuts the polygon by the left, top, right and bottom edges in turn, each pass working on
        // the result of the last. A triangle wholly outside one edge ends up empty and counts 0.
        for (int e = 0; e < 4 && !poly.empty(); ++e) {
            std::vector<Point> out;
            auto inside = [&](const Point& p) {
                return e == 0 ? p.x >= edges[0] : e == 1 ? p.y >= edges[1] : e == 2 ? p.x <= edges[2] : p.y <= edges[3];
            };
            auto cut = [&](const Point& p, const Point& q) {
                // Called only for two points on opposite sides of the edge, so the divisor is not
                // zero. For a left edge at 0, x from -10 to 30 gives t = 10 / 40 = 0.25.
                const double t = e == 0 || e == 2 ? (edges[e] - p.x) / (q.x - p.x) : (edges[e] - p.y) / (q.y - p.y);
                return Point{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
            };
            for (size_t i = 0; i < poly.size(); ++i) {
                const Point& p = poly[i];
                const Point& q = poly[(i + 1) % poly.size()];
                // A point inside is kept, and a crossing point is added wherever a side passes
                // through the edge, in or out. This keeps the corners in order, which the area sum
                // needs.
                if (inside(p)) {
                    out.push_back(p);
                    if (!inside(q)) out.push_back(cut(p, q));
                } else if (inside(q)) {
                    out.push_back(cut(p, q));
                }
            }
            poly = std::move(out);
        }
        double area = 0;
        for (size_t i = 0; i < poly.size(); ++i) {
            const Point& p = poly[i];
            const Point& q = poly[(i + 1) % poly.size()];
            // The shoelace sum is twice the signed area: (0, 0), (10, 0), (0, 10) give 100, so 50
            // pixels. Dropping the sign makes both windings count alike.
            area += p.x * q.y - q.x * p.y;
        }
        return std::fabs(area) * 0.5;
    }

    std::unique_ptr<IGpuDevice> m_inner;
    std::map<Key, Tally> m_tallies;
    std::map<GpuTexture, std::pair<int, int>> m_sizes;
    std::map<GpuBuffer, std::vector<uint8_t>> m_buffers;
    // Offset of the position and whether it is already in pixels, by declaration.
    std::map<GpuDeclaration, std::pair<uint16_t, bool>> m_declarations;
    struct {
        GpuBuffer buffer = 0;
        size_t offset = 0, bytes = 0;
        // Null while no mapping is waiting to be copied back.
        void* pointer = nullptr;
    } m_mapped;
    struct {
        GpuBuffer buffer = 0;
        size_t offset = 0;
        uint32_t stride = 0;
    } m_stream;
    GpuViewport m_viewport;
    // Identity until set, so positions pass through unchanged.
    float m_matrix[3][16] = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
                             {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
                             {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    GpuTexture m_target = 0, m_texture = 0;
    GpuShader m_shader = 0;
    bool m_blend = false, m_rhw = false;
    uint16_t m_positionOffset = 0;
};
