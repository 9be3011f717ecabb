// The layers of the room the layer builtins act on (the target room: a room
// template chosen by script, else the current room), as scripts see them:
// layers named by name or id, their properties, their elements and the
// instances on them. A layer id of -1, or one the room lacks, finds nothing.
// The notices name the builtin whose behaviour they describe.
#pragma once
#include <cstdint>
#include <vector>

#include "Code/RValue.h"

struct CRoomLayer;

// The target room's layer named by the argument: by name when it is a
// string (ignoring case), else by id; null when not there.
CRoomLayer* LayerScript_Argument(const RValue* args, int index);
// The same as an id, -1 when not there.
int32_t LayerScript_ArgumentId(const RValue* args, int index);
bool LayerScript_HasLayerAt0(const RValue* args);
// Whether there is a target room at all.
bool LayerScript_HasRoom();

// --- Target room and forced depth ---
int32_t LayerScript_TargetRoom();
bool LayerScript_IsDepthForced();
int32_t LayerScript_ForcedDepth();
uint32_t LayerScript_GlobalTileMask();

// --- Finding and listing ---
// The id of the layer with that name (ignoring case), or -1.
int32_t LayerScript_IdOfName(const char* name);
bool LayerScript_Exists(int32_t layer);
// The layer's name, "" when it has none.
const char* LayerScript_Name(int32_t layer);
// The ids of the layers made by the game or scripts (not those managed for
// instances' depths), all or those at a depth; the ids of a layer's elements.
std::vector<int32_t> LayerScript_IdsAtDepth(int32_t depth);
std::vector<int32_t> LayerScript_AllIds();
std::vector<int32_t> LayerScript_ElementIds(int32_t layer);

// --- Creating and destroying ---
// A new layer at that depth, named or not (null); its id, or -1 after
// "layer_create() - can't create layer" went to the error display.
int32_t LayerScript_Create(int32_t depth, const char* name);
// Frees the layer's elements (destroying its instances), then the layer.
void LayerScript_Destroy(int32_t layer);

// --- Properties ---
enum LayerField : int32_t {
    LayerField_X,
    LayerField_Y,
    LayerField_HSpeed,
    LayerField_VSpeed,
    LayerField_ScriptBegin,
    LayerField_ScriptEnd,
    LayerField_Shader,
    LayerField_Visible,
    LayerField_Depth,
};
// The field of the layer (0 when it is not there).
double LayerScript_Get(int32_t layer, LayerField field);
// Sets the field, a number of its type (visible: on when not 0); depth is
// changed with LayerScript_SetDepth.
void LayerScript_Set(int32_t layer, LayerField field, double value);
// Moves the layer to that depth, and its instances with it.
void LayerScript_SetDepth(int32_t layer, int32_t depth);

// --- Elements ---
// The element of that kind named as its layer (a background or tilemap a
// layer was made with): its id, or -1.
int32_t LayerScript_OwnElement(int32_t layer, uint32_t kind);
// The element of that kind and name on the layer: its id, or -1.
int32_t LayerScript_ElementNamed(int32_t layer, const char* name, uint32_t kind);
// Whether the layer holds that element, of that kind.
bool LayerScript_HasElement(int32_t layer, int32_t element, uint32_t kind);
// Whether the target room holds the element, of any kind.
bool LayerScript_ElementExists(int32_t element);
// Whether the target room holds the element and it is of that kind (a
// background with its values).
bool LayerScript_IsElement(int32_t element, uint32_t kind);
// The element's layer id and kind, -1 with a notice when not found.
int32_t LayerScript_ElementLayer(int32_t element);
int32_t LayerScript_ElementKind(int32_t element);
// Moves the element onto the layer of that id (notices when either is missing).
void LayerScript_MoveElement(int32_t element, int32_t layer);
// Removes the element; a managed layer left empty goes with its last element.
void LayerScript_DestroyElement(int32_t element);

// --- Instances ---
// 1 when the instance (an id from 100000) or an instance of the object or
// a child of it is on the layer, else -1; notices for a missing instance.
int32_t LayerScript_HasInstance(int32_t layer, int32_t instanceOrObject);
// Puts the instance on the layer. In a room template the instance is named,
// not looked up, and its element binds when a room is next made from it.
void LayerScript_AddInstance(int32_t layer, int32_t instance);
// Destroys the instances on the layer (with their events).
void LayerScript_DestroyInstances(int32_t layer);
// The instance id of an instance element, or -4.
int32_t LayerScript_ElementInstance(int32_t element);
// Activates or deactivates the instances on the layer.
void LayerScript_SetInstancesActive(int32_t layer, bool active);
