/*
 * Gives scripts access to layer elements by id, working on the target room rather than always on
 * the running one. Reads and writes share one lookup that also checks the element's kind, then
 * split: a background's values sit in its separate data block, while a sprite's or tile's sit on
 * the element itself. The create functions take an element from the pool, fill it in and hand it
 * to a common add step, which returns the new id.
 */
#include "Room/LayerElement_Script.h"

#include "Room/GameRoom.h"
#include "Room/Layer.h"
#include "Room/Layer_Pool.h"
#include "Room/Layer_Script.h"
#include "Room/Layer_State.h"

namespace {

// An element of another kind counts as missing, so a tile's id asked for as a sprite gives null.
CLayerItem* Find(int32_t element, uint32_t kind)
{
    CLayerItem* e = Layer_FindElementInRoom(Layer_GetTargetRoom(), element, nullptr);
    if (!e || e->kind != kind) return nullptr;
    // Get and Set dereference the background data without a test of their own and rely on this
    // one.
    if (kind == LayerElement_Background && !e->background) return nullptr;
    return e;
}

double Missing(uint32_t kind, ElementField field)
{
    switch (field) {
    case ElementField_Sprite:
    case ElementField_Index: return -1;
    case ElementField_XScale:
    case ElementField_YScale: return 1;
    case ElementField_Visible: return kind == LayerElement_Background ? 1 : 0;
    default: return 0;
    }
}

// Angle, x and y have no case here and read 0; a background is drawn at its layer's position and
// carries none itself.
double GetBackground(const LayerBackgroundData& d, ElementField field)
{
    switch (field) {
    case ElementField_Visible: return d.visible ? 1 : 0;
    case ElementField_Sprite: return d.sprite;
    case ElementField_HTiled: return d.htiled ? 1 : 0;
    case ElementField_VTiled: return d.vtiled ? 1 : 0;
    case ElementField_XScale: return d.xscale;
    case ElementField_YScale: return d.yscale;
    case ElementField_Stretch: return d.stretch ? 1 : 0;
    // The signed cast makes a blend of 0xFFFFFFFF read back as -1, where GetItem gives 4294967295
    // for the same bits.
    case ElementField_Blend: return int32_t(d.blend);
    case ElementField_Alpha: return d.alpha;
    case ElementField_Index: return d.imageIndex;
    case ElementField_Speed: return d.imageSpeed;
    default: return 0;
    }
}

void SetBackground(LayerBackgroundData& d, ElementField field, double value)
{
    switch (field) {
    case ElementField_Visible: d.visible = value != 0 ? 1 : 0; break;
    case ElementField_Sprite: d.sprite = int32_t(value); break;
    case ElementField_HTiled: d.htiled = value != 0 ? 1 : 0; break;
    case ElementField_VTiled: d.vtiled = value != 0 ? 1 : 0; break;
    case ElementField_XScale: d.xscale = float(value); break;
    case ElementField_YScale: d.yscale = float(value); break;
    case ElementField_Stretch: d.stretch = value != 0 ? 1 : 0; break;
    // Going through int64_t lets both -1 and 4294967295 end as 0xFFFFFFFF; converting a negative
    // double straight to an unsigned type is undefined.
    case ElementField_Blend: d.blend = uint32_t(int64_t(value)); break;
    case ElementField_Alpha: d.alpha = float(value); break;
    case ElementField_Index: d.imageIndex = float(value); break;
    case ElementField_Speed: d.imageSpeed = float(value); break;
    default: break;
    }
}

double GetItem(const CLayerItem& e, ElementField field)
{
    switch (field) {
    case ElementField_Sprite: return e.sprite;
    case ElementField_Index: return e.imageIndex;
    case ElementField_Speed: return e.imageSpeed;
    case ElementField_XScale: return e.xscale;
    case ElementField_YScale: return e.yscale;
    case ElementField_Angle: return e.angle;
    case ElementField_Blend: return e.blend;
    case ElementField_Alpha: return e.alpha;
    case ElementField_X: return e.x;
    case ElementField_Y: return e.y;
    case ElementField_Visible: return e.visible ? 1 : 0;
    default: return 0;
    }
}

void SetItem(CLayerItem& e, ElementField field, double value)
{
    switch (field) {
    case ElementField_Sprite: e.sprite = int32_t(value); break;
    case ElementField_Index: e.imageIndex = float(value); break;
    case ElementField_Speed: e.imageSpeed = float(value); break;
    case ElementField_XScale: e.xscale = float(value); break;
    case ElementField_YScale: e.yscale = float(value); break;
    case ElementField_Angle: e.angle = float(value); break;
    case ElementField_Blend: e.blend = uint32_t(int64_t(value)); break;
    case ElementField_Alpha: e.alpha = float(value); break;
    case ElementField_X: e.x = float(value); break;
    case ElementField_Y: e.y = float(value); break;
    case ElementField_Visible: e.visible = value != 0 ? 1 : 0; break;
    default: break;
    }
}

// The room and the layer id are resolved together, so the layer is looked up in the same room that
// receives the element. Binding is asked for only when that room is the running one.
int32_t Add(int32_t layer, CLayerItem* e)
{
    CGameRoom* room = Layer_GetTargetRoom();
    return Layer_AddElement(room, Layer_FindById(room, layer), e, room == Room_Current());
}

} // namespace

double LayerElementScript_Get(int32_t element, uint32_t kind, ElementField field)
{
    const CLayerItem* e = Find(element, kind);
    if (!e) return Missing(kind, field);
    return kind == LayerElement_Background ? GetBackground(*e->background, field) : GetItem(*e, field);
}

void LayerElementScript_Set(int32_t element, uint32_t kind, ElementField field, double value)
{
    CLayerItem* e = Find(element, kind);
    if (!e) return;
    if (kind == LayerElement_Background) SetBackground(*e->background, field, value);
    else SetItem(*e, field, value);
}

// Drawing uses the region twice: as the part cut from the sprite and, multiplied by the scales, as
// the tile's size in the room.
void LayerElementScript_SetRegion(int32_t element, int32_t left, int32_t top, int32_t width, int32_t height)
{
    CLayerItem* e = Find(element, LayerElement_Tile);
    if (!e) return;
    e->left = left;
    e->top = top;
    e->width = width;
    e->height = height;
}

// On false the caller's array is left as it was.
bool LayerElementScript_GetRegion(int32_t element, int32_t region[4])
{
    const CLayerItem* e = Find(element, LayerElement_Tile);
    if (!e) return false;
    region[0] = e->left;
    region[1] = e->top;
    region[2] = e->width;
    region[3] = e->height;
    return true;
}

int32_t LayerElementScript_CreateBackground(int32_t layer, int32_t sprite)
{
    CLayerItem* e = LayerPool_NewElement(LayerElement_Background);
    // The braces value-initialise the block, so members not assigned below, such as the tiling
    // flags, do not start with garbage.
    auto* d = new LayerBackgroundData{};
    d->visible = 1;
    d->sprite = sprite;
    d->xscale = d->yscale = 1;
    // All bits set is untinted white; Get reports it as -1.
    d->blend = 0xFFFFFFFF;
    d->alpha = 1;
    d->imageSpeed = 1;
    e->background = d;
    return Add(layer, e);
}

// Only position and sprite are set; scale, blend, alpha and the rest stay as the pool hands them
// out.
int32_t LayerElementScript_CreateSprite(int32_t layer, float x, float y, int32_t sprite)
{
    CLayerItem* e = LayerPool_NewElement(LayerElement_Sprite);
    e->x = x;
    e->y = y;
    e->sprite = sprite;
    return Add(layer, e);
}

int32_t LayerElementScript_CreateTile(int32_t layer, float x, float y, int32_t tileSet, int32_t left, int32_t top,
                                      int32_t width, int32_t height)
{
    CLayerItem* e = LayerPool_NewElement(LayerElement_Tile);
    e->x = x;
    e->y = y;
    e->sprite = tileSet;
    e->left = left;
    e->top = top;
    e->width = width;
    e->height = height;
    // The tile drawing skips elements whose visible flag is 0, so a new tile needs it set to
    // appear.
    e->visible = 1;
    return Add(layer, e);
}
