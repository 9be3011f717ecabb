/*
 * Stores models as lists of drawing commands and draws them from recordings. The first draw with a
 * texture replays the commands through the primitive and shape calls into a recorder; later draws
 * with that texture reuse the recording and give it only a position. A recording is remade when
 * its texture value comes to name another texture, and recoloured when it depends on the draw
 * colour. Models live in a table whose index is their id.
 */
#include "Graphics/Model3D.h"

#include <cmath>

#include "Graphics/Draw_State.h"
#include "Graphics/Primitive3D.h"
#include "Graphics/Shape3D.h"
#include "Graphics/TextureHandle.h"
#include "Graphics_API/GraphicsRecorder.h"

namespace {

// A destroyed model leaves a null slot so that the other ids keep their meaning. Growing the table
// does not move the models themselves.
std::vector<std::unique_ptr<Model3D>> s_models;

// Copies the stored bits back into a float without converting them; valid only for values that
// Model3D_IntegerValues does not mark.
float F(const Model3DCommand& c, int i)
{
    float f;
    static_assert(sizeof f == sizeof c.values[0]);
    __builtin_memcpy(&f, &c.values[i], 4);
    return f;
}

int32_t I(const Model3DCommand& c, int i)
{
    return int32_t(c.values[i]);
}

Shape3DBox Box(const Model3DCommand& c, intptr_t texture)
{
    return Shape3DBox{F(c, 0), F(c, 1), F(c, 2), F(c, 3), F(c, 4), F(c, 5), texture, F(c, 6), F(c, 7)};
}

// The platform texture a texture value draws with (none for -1 and for
// values the handle check does not accept).
const PlatformTexture* TextureOf(intptr_t texture)
{
    return texture == -1 ? nullptr : TextureHandle_PlatformTexture(texture).texture;
}

} // namespace

// Bit i is set when value i is kept as an integer: a cylinder gives 0x300, values 8 and 9. The
// bits must agree with the I() reads in Replay, or an integer read would return a float's bits,
// such as 1065353216 for 1.0.
uint32_t Model3D_IntegerValues(int32_t kind)
{
    switch (kind) {
    case Model3D_VertexColour: return 1u << 3;
    case Model3D_VertexTextureColour: return 1u << 5;
    case Model3D_VertexNormalColour: return 1u << 6;
    case Model3D_VertexNormalTextureColour: return 1u << 8;
    case Model3D_Cylinder:
    case Model3D_Cone: return (1u << 8) | (1u << 9);
    case Model3D_Ellipsoid: return 1u << 8;
    default: return 0;
    }
}

Model3D::Model3D() = default;
Model3D::~Model3D() = default;

void Model3D::Clear()
{
    m_commands.clear();
    m_commands.shrink_to_fit();
    // The recordings were made from the commands, so they must go with them.
    m_recorders.clear();
}

void Model3D::AddCommand(int32_t kind, const double values[10])
{
    Model3DCommand c;
    c.kind = kind;
    const uint32_t integers = Model3D_IntegerValues(kind);
    for (int i = 0; i < 10; ++i) {
        if (integers & (1u << i)) {
            // Truncated towards zero; values no integer holds become 0.
            const double t = std::trunc(values[i]);
            // -2.7 is kept as -2, while 3000000000 becomes 0. NaN fails the comparison and becomes
            // 0 too.
            c.values[i] = t >= -2147483648.0 && t < 2147483648.0 ? uint32_t(int32_t(t)) : 0u;
        } else {
            const float f = float(values[i]);
            __builtin_memcpy(&c.values[i], &f, 4);
        }
    }
    m_commands.push_back(c);
}

// Runs the commands in the order they were added. The texture is given by the caller, not stored
// in the model, so one command list can serve many textures.
void Model3D::Replay(intptr_t texture)
{
    for (const Model3DCommand& c : m_commands) {
        switch (c.kind) {
        // The kind of primitive is stored as a float, so it is rounded back to a whole number.
        case Model3D_Begin: Primitive_Begin(int(std::lround(F(c, 0))), texture); break;
        case Model3D_End: Primitive_Submit(); break;
        case Model3D_Vertex: Primitive_Vertex(F(c, 0), F(c, 1), F(c, 2)); break;
        case Model3D_VertexColour: Primitive_VertexColour(F(c, 0), F(c, 1), F(c, 2), uint32_t(I(c, 3)), F(c, 4)); break;
        case Model3D_VertexTexture: Primitive_VertexTexture(F(c, 0), F(c, 1), F(c, 2), F(c, 3), F(c, 4)); break;
        case Model3D_VertexTextureColour:
            Primitive_VertexTextureColour(F(c, 0), F(c, 1), F(c, 2), F(c, 3), F(c, 4), uint32_t(I(c, 5)), F(c, 6));
            break;
        case Model3D_VertexNormal: Primitive_VertexNormal(F(c, 0), F(c, 1), F(c, 2), F(c, 3), F(c, 4), F(c, 5)); break;
        case Model3D_VertexNormalColour:
            Primitive_VertexNormalColour(F(c, 0), F(c, 1), F(c, 2), F(c, 3), F(c, 4), F(c, 5), uint32_t(I(c, 6)),
                                         F(c, 7));
            break;
        case Model3D_VertexNormalTexture:
            Primitive_VertexNormalTexture(F(c, 0), F(c, 1), F(c, 2), F(c, 3), F(c, 4), F(c, 5), F(c, 6), F(c, 7));
            break;
        case Model3D_VertexNormalTextureColour:
            Primitive_VertexNormalTextureColour(F(c, 0), F(c, 1), F(c, 2), F(c, 3), F(c, 4), F(c, 5), F(c, 6),
                                                F(c, 7), uint32_t(I(c, 8)), F(c, 9));
            break;
        case Model3D_Block: Shape_Block(Box(c, texture)); break;
        case Model3D_Cylinder: Shape_Cylinder(Box(c, texture), I(c, 8) != 0, I(c, 9)); break;
        case Model3D_Cone: Shape_Cone(Box(c, texture), I(c, 8) != 0, I(c, 9)); break;
        case Model3D_Ellipsoid: Shape_Ellipsoid(Box(c, texture), I(c, 8)); break;
        case Model3D_Wall: Shape_Wall(Box(c, texture)); break;
        case Model3D_Floor: Shape_Floor(Box(c, texture)); break;
        default: break;
        }
    }
}

void Model3D::Draw(float x, float y, float z, intptr_t texture)
{
    // Dropping the lowest bit makes colours that differ only there count as the same, so they
    // cause no recolouring.
    const uint32_t colour = Draw_GetColourD3D() & ~1u;
    const PlatformTexture* platform = TextureOf(texture);
    GraphicsRecorder* recorder = nullptr;
    for (auto it = m_recorders.begin(); it != m_recorders.end(); ++it) {
        // There is at most one recorder for each texture value, so the search ends at the first
        // match.
        if ((*it)->key != texture) continue;
        // A texture id that now names another texture needs a new recording.
        if (texture == -1 || (*it)->texture == platform) {
            recorder = it->get();
        } else {
            // Erasing invalidates the iterator; the break below leaves the loop before it is used
            // again.
            m_recorders.erase(it);
        }
        break;
    }
    if (recorder) {
        // A recording whose vertices all carry their own colours is left alone when the draw
        // colour changes.
        if (recorder->followsDrawColour && recorder->colourTag != colour) recorder->Recolour(colour);
    } else {
        auto made = std::make_unique<GraphicsRecorder>();
        made->colourTag = colour;
        made->key = texture;
        made->texture = platform;
        recorder = made.get();
        m_recorders.push_back(std::move(made));
        // The result is dropped on purpose, so that the answer read after Replay concerns this
        // recording alone.
        Primitive_TakeDrawColourUsed();
        Primitive_SetRecorder(recorder);
        Replay(texture);
        // Must follow the replay directly, so that later primitives are not captured into this
        // model.
        Primitive_SetRecorder(nullptr);
        recorder->followsDrawColour = Primitive_TakeDrawColourUsed();
        if (!recorder->followsDrawColour) recorder->colourTag = 0;
    }
    recorder->Draw(x, y, z);
}

// Takes the lowest free slot before growing the table, so the id of a destroyed model is given out
// again.
int Model3D_Create()
{
    for (size_t i = 0; i < s_models.size(); ++i) {
        if (!s_models[i]) {
            s_models[i] = std::make_unique<Model3D>();
            return int(i);
        }
    }
    // Room is added 16 slots at a time.
    if (s_models.size() == s_models.capacity()) s_models.reserve(s_models.size() + 16);
    s_models.push_back(std::make_unique<Model3D>());
    return int(s_models.size() - 1);
}

void Model3D_Destroy(int index)
{
    // An index out of range or already destroyed is ignored.
    if (Model3D_Get(index)) s_models[size_t(index)].reset();
}

Model3D* Model3D_Get(int index)
{
    if (index < 0 || size_t(index) >= s_models.size()) return nullptr;
    return s_models[size_t(index)].get();
}

// Ids start from 0 again afterwards, and pointers got from Model3D_Get become invalid.
void Model3D_FreeAll()
{
    s_models.clear();
    s_models.shrink_to_fit();
}
