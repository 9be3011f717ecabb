// Background, sprite and tile elements of the target room's layers as
// scripts see them: made on a layer, their values read and changed by id.
#pragma once
#include <cstdint>

// Which value of an element a getter or setter reaches. A background's
// values are its own (its blend read as a signed word); sprites and tiles
// share theirs (the blend read unsigned).
enum ElementField : int32_t {
    ElementField_Sprite,
    ElementField_Index,
    ElementField_Speed,
    ElementField_XScale,
    ElementField_YScale,
    ElementField_Angle,
    ElementField_Blend,
    ElementField_Alpha,
    ElementField_X,
    ElementField_Y,
    ElementField_Visible,
    ElementField_HTiled,
    ElementField_VTiled,
    ElementField_Stretch,
};

// The field of the element when it is there and of that kind; otherwise
// what a missing element answers (-1 for the sprite and frame, 1 for the
// scales and a background's visibility, else 0).
double LayerElementScript_Get(int32_t element, uint32_t kind, ElementField field);
// Sets the field of the element when it is there and of that kind (flags
// on when not 0).
void LayerElementScript_Set(int32_t element, uint32_t kind, ElementField field, double value);
// A tile's source region.
void LayerElementScript_SetRegion(int32_t element, int32_t left, int32_t top, int32_t width, int32_t height);
// Answers false when the element is not a tile.
bool LayerElementScript_GetRegion(int32_t element, int32_t region[4]);

// New elements on the layer; their ids. Made in the running room they bind
// at once; in a template, when a room is made from it.
int32_t LayerElementScript_CreateBackground(int32_t layer, int32_t sprite);
int32_t LayerElementScript_CreateSprite(int32_t layer, float x, float y, int32_t sprite);
int32_t LayerElementScript_CreateTile(int32_t layer, float x, float y, int32_t tileSet, int32_t left, int32_t top,
                                      int32_t width, int32_t height);
