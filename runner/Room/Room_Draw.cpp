#include "Room/Room_Draw.h"

#include <optional>
#include <vector>

#include "Archive/GameHeader.h"
#include "Debug/DebugLink.h"
#include "Debug/Error_Report.h"
#include "Debug/Profiler.h"
#include "Graphics/AppSurface_Direct.h"
#include "Graphics/AppSurface_Present.h"
#include "Graphics/Display_State.h"
#include "Graphics/Draw_State.h"
#include "Graphics/GUI_Projection.h"
#include "Graphics/GpuState.h"
#include "Graphics/Graphics3D.h"
#include "Graphics/Graphics_Device.h"
#include "Graphics/Mat4.h"
#include "Graphics/Surface.h"
#include "Graphics/SurfaceStack.h"
#include "Graphics/Transform.h"
#include "Graphics/VertexBatch.h"
#include "Graphics/View_Projection.h"
#include "Graphics/Window_Frame.h"
#include "Graphics/Window_ViewPorts.h"
#include "IO/Input_State.h"
#include "Object/Event_Perform.h"
#include "Object/Instance.h"
#include "Object/Instance_Table.h"
#include "Object/ObjectEventCache.h"
#include "Object/Object_Table.h"
#include "Object/ObjectType.h"
#include "Option/Run_State.h"
#include "Room/Camera.h"
#include "Room/GameRoom.h"
#include "Room/Layer.h"
#include "Room/Layer_Draw.h"
#include "Room/Legacy_Draw.h"
#include "Room/View.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Table.h"

namespace {

void SetDrawRect(const RoomDrawRect& rect)
{
    g_Room.draw.rect = rect;
    Graphics_MarkTransformsDirty();
}

uint32_t WindowColour()
{
    return Window_GetColour() | 0xFF000000u;
}

bool HasLayers(const CGameRoom* room)
{
    return room && Layer_RoomHasLayers(room);
}

// Creates, resizes or frees the application surface as its switch asks;
// the in-use flag then follows the switch.
void PrepareApplicationSurface()
{
    const DisplayState& d = Display_GetState();
    const bool enabled = Surface_ApplicationWanted();
    int width = 0, height = 0;
    Surface_GetApplicationSize(width, height);
    if (enabled) {
        if (!Surface_ApplicationInUse()) {
            Surface_GetApplicationDefaultSize(width, height);
            Surface_SetApplicationSize(width, height);
        }
        const int id = Surface_ApplicationId();
        if (id < 0 || !SurfaceTable_Exists(id)) {
            // Never switched while on, the surface takes the back buffer's size.
            if (width < 1 || height < 1) width = d.backBufferWidth, height = d.backBufferHeight;
            const int made = SurfaceTable_Create(width, height, -1);
            Surface_SetApplicationId(made >= 0 ? made : Surface_None);
            // Kept even when no surface could be made: the views scale by it.
            Surface_SetApplicationSize(width, height);
            if (made >= 0) Screen_SetRenderSize(width, height);
        }
        int w = 0, h = 0;
        if (Surface_TakeApplicationResize(w, h) && SurfaceTable_Exists(Surface_ApplicationId())) {
            if (SurfaceTable_Resize(Surface_ApplicationId(), w, h)) Surface_SetApplicationSize(w, h);
            else Surface_SetApplicationId(Surface_None);
        }
    } else {
        Surface_SetApplicationSize(d.backBufferWidth, d.backBufferHeight);
        if (SurfaceTable_Exists(Surface_ApplicationId())) SurfaceTable_Free(Surface_ApplicationId(), true);
        Surface_SetApplicationId(Surface_None);
    }
    Surface_SetApplicationFlags(enabled, enabled);
    Surface_GetApplicationSize(width, height);
    ViewPort_SetAppSurface(enabled, width, height);
}

// Newer-format games go through their default camera; while there is none
// the region is applied directly, so the room is still seen.
void ApplyRegion(float x, float y, float w, float h, float angle)
{
    if (Archive_NewerFormat() && CCameraManager::GetById(Camera_GetDefaultId())) View_ApplyCamera(x, y, w, h, angle);
    else View_SetProjection(x, y, w, h, angle);
}

RoomDrawRect CurrentCullRect()
{
    Draw_UpdateCullRect();
    const DrawCullRect c = Draw_GetCullRect();
    return {c.left, c.top, c.right, c.bottom};
}

void DrawView(CGameRoom* room, int index)
{
    RoomView& view = room->views[index];
    View_SetCurrent(index);
    float scaleX = 1, scaleY = 1;
    View_GetPortScale(scaleX, scaleY);
    bool pushed = false;
    if (view.surfaceId != -1 && SurfaceTable_Exists(view.surfaceId)) {
        VertexBatch_Flush();
        pushed = SurfaceStack_Push(0, view.surfaceId);
    }
    if (pushed) {
        g_Room.draw.target = SurfaceTable_GetTexture(view.surfaceId);
        Screen_SetViewport(0, 0, SurfaceTable_GetWidth(view.surfaceId), SurfaceTable_GetHeight(view.surfaceId));
    } else {
        Screen_SetViewport(int(float(view.portX) * scaleX), int(float(view.portY) * scaleY),
                           int(float(view.portW) * scaleX), int(float(view.portH) * scaleY));
    }
    CViewCamera* camera = nullptr;
    if (Archive_NewerFormat()) {
        CCameraManager::SetActive(view.cameraId);
        camera = CCameraManager::GetActive();
        if (camera) {
            camera->RunBeginScript();
            camera->Apply();
        } else {
            View_SetProjection(view.viewX, view.viewY, view.viewW, view.viewH, view.angle);
        }
    } else {
        View_SetProjection(view.viewX, view.viewY, view.viewW, view.viewH, view.angle);
    }
    Room_DrawView(CurrentCullRect());
    if (pushed) {
        g_Room.draw.target = -1;
        SurfaceStack_Pop();
    }
    View_SetPortScale(scaleX, scaleY);
    if (Archive_NewerFormat()) {
        if (CViewCamera* active = CCameraManager::GetActive()) active->RunEndScript();
        CCameraManager::SetActive(-1);
    }
}

void DrawViews(CGameRoom* room)
{
    if (room && room->viewsEnabled) {
        if (room->clearViewBackground) Draw_Clear(WindowColour());
        for (int i = 0; i < ROOM_VIEW_COUNT; ++i)
            if (room->views[i].visible) DrawView(room, i);
        VertexBatch_Flush();
        return;
    }
    View_SetCurrent(0);
    VertexBatch_Flush();
    int appWidth = 0, appHeight = 0;
    Surface_GetApplicationSize(appWidth, appHeight);
    Screen_SetViewport(0, 0, appWidth, appHeight);
    const float roomWidth = room ? float(room->width) : 0.0f, roomHeight = room ? float(room->height) : 0.0f;
    ApplyRegion(0, 0, roomWidth, roomHeight, 0);
    Room_DrawView(CurrentCullRect());
}

void DrawCursor()
{
    CSprite* sprite = Sprite_Get(RunState_Get().cursorSprite);
    if (!sprite) return;
    const DisplayState& d = Display_GetState();
    float view[16];
    Mat4_BuildTranslation(view, -float(d.backBufferWidth) / 2, -float(d.backBufferHeight) / 2, 16000.0f);
    Transform_SetMatrix(Transform_View, view);
    const bool noCulling = Sprite_GetNoCulling();
    Sprite_SetNoCulling(true);
    sprite->DrawExt(int32_t(RunState_Get().stepCounter), float(IO_Frame().mouseX), float(IO_Frame().mouseY), 1, 1, 0,
                    0xFFFFFF, 1);
    Sprite_SetNoCulling(noCulling);
}

bool LayersHaveScripts(const CGameRoom* room)
{
    if (!HasLayers(room)) return false;
    for (const CRoomLayer* l = room->firstLayer; l; l = l->next)
        if (l->visible && (l->beginScript != -1 || l->endScript != -1)) return true;
    return false;
}

// Whether this frame's room can be drawn straight into the frame: the
// surface would be cleared whole and then copied one to one into the
// frame, and nothing could ever look at it: the game cannot name it, and
// no debugger is there to ask for its pixels. Called after the pre-draw
// pass found no handler (so the frame is to be cleared before the
// post-draw pass and no pre-draw drawing shows).
bool CanDrawDirect(const CGameRoom* room, const RoomDrawRect& full)
{
    if (!room || AppSurface_Named() || Debug_IsConnected() || !Surface_ApplicationDrawn() ||
        Display_GetState().antialias != 0)
        return false;
    const bool clearedWhole = room->viewsEnabled ? room->clearViewBackground : room->showColour;
    if (!clearedWhole || LayersHaveScripts(room)) return false;
    const int id = Surface_ApplicationId();
    if (!SurfaceTable_Exists(id) || SurfaceTable_GetTexture(id) < 0) return false;
    return AppSurface_PresentIsCopy(id, float(full.right), float(full.bottom));
}

void EndDirectFrame()
{
    AppSurface_EndDirect(Surface_ApplicationId());
}

} // namespace

bool Room_DrawEventPassClearing(const RoomDrawRect& rect, int type, int subtype, bool clearFirst,
                                void (*beforeFirst)())
{
    SetDrawRect(rect);
    CGameRoom* room = Room_Current();
    if (!room) return false;
    if (HasLayers(room)) return Layer_DrawEventPass(rect, type, subtype, clearFirst, beforeFirst);
    // Handlers may create, destroy, deactivate or reorder instances: the
    // walk keeps the instances it started with, deepest first as they draw.
    // Nothing is freed before the sweep, so they stay valid unless a handler
    // deleted instances outright (a game load); then each is checked in the
    // id map before it is touched.
    struct Held {
        CInstance* inst;
        int32_t id;
    };
    struct PassState {
        std::vector<Held> held;
        CObjectEventCache handlers;
    };
    static PassState s_shared;
    static int s_depth = 0;
    std::optional<PassState> nested;
    PassState& pass = s_depth == 0 ? s_shared : nested.emplace();
    struct DepthScope {
        DepthScope() { ++s_depth; }
        ~DepthScope() { --s_depth; }
    } scope;
    CObjectEventCache& handlers = pass.handlers;
    handlers.Begin(type, subtype);
    // Most passes have no handler in any object: when the game has no more
    // objects than the room has instances, looking at each object first
    // costs less than the walk it may save.
    RoomInstanceList& list = room->activeInstances;
    if (Object_GetCount() <= list.count && !handlers.AnyObjectHas()) return false;
    std::vector<Held>& held = pass.held;
    held.clear();
    // The kept array of the list, read backwards: the instances' addresses
    // are known in advance, where following the links waits for each. Ids
    // are read as the walk comes to each instance, which reads what the walk
    // began with while no handler has run; before the first handler runs,
    // every id left is read.
    const std::vector<CInstance*>& members = list.Members();
    held.reserve(members.size());
    for (size_t i = members.size(); i-- > 0;) held.push_back({members[i], 0});
    const uint64_t freedAt = Instance_FreedCount();
    bool cleared = false, first = true, idsRead = false;
    for (size_t i = 0; i < held.size(); ++i) {
        if (i + 8 < held.size()) __builtin_prefetch(&held[i + 8].inst->m_visible);
        Held& h = held[i];
        if (!idsRead) h.id = h.inst->m_id;
        CInstance* inst = Instance_StillHeld(h.inst, h.id, freedAt);
        if (!inst || inst->m_destroyed || inst->m_deactivated || !inst->m_visible) continue;
        if (!handlers.Has(inst->m_object)) continue;
        if (!idsRead) {
            for (size_t j = i + 1; j < held.size(); ++j) held[j].id = held[j].inst->m_id;
            idsRead = true;
        }
        if (first && beforeFirst) beforeFirst();
        first = false;
        if (clearFirst && !cleared) {
            Draw_Clear(WindowColour());
            cleared = true;
        }
        Event_PerformSelf(inst, inst, type, subtype);
        handlers.Forget();
    }
    return cleared;
}

void Room_DrawEventPass(const RoomDrawRect& rect, int type, int subtype)
{
    Room_DrawEventPassClearing(rect, type, subtype, false);
}

void Room_DrawView(const RoomDrawRect& rect)
{
    const bool profiled = g_Profiler.profilingFrame;
    if (profiled) g_Profiler.Begin(6, 13);
    SetDrawRect(rect);
    CGameRoom* room = Room_Current();
    uint32_t flags = Graphics_Get3DMode() || Archive_NewerFormat() ? 2 : 0;
    uint32_t colour = 0;
    if (room && room->showColour) {
        flags |= 1;
        colour = room->colour | 0xFF000000u;
    }
    if (flags != 0) Screen_Clear(colour, 1.0f, 0, flags | 6);

    Room_DrawEventPass(rect, 8, 72);
    if (HasLayers(room)) {
        Layer_DrawAll(rect);
    } else if (room) {
        Draw_SetDepth(12000);
        Legacy_DrawBackgrounds(rect, false);
        Legacy_DrawByDepth(rect);
        Draw_SetDepth(-12000);
        Legacy_DrawBackgrounds(rect, true);
        Draw_SetDepth(-13000);
    }
    Room_DrawEventPass(rect, 8, 73);
    if (profiled) g_Profiler.End();
}

void Room_Draw()
{
    CGameRoom* room = Room_Current();
    PrepareApplicationSurface();
    const bool appInUse = Surface_ApplicationInUse();

    const bool saved3DPreDraw = Graphics_Get3DMode();
    if (Archive_NewerFormat()) Graphics_Reset3DMode();
    const DisplayState& d = Display_GetState();
    const RoomDrawRect full{0, 0, d.backBufferWidth, d.backBufferHeight};
    Screen_SetViewport(0, 0, full.right, full.bottom);
    ApplyRegion(0, 0, float(full.right), float(full.bottom), 0);
    View_SetPortScale(1, 1);

    const bool clearFirst = room && room->clearDisplayBuffer && appInUse;
    const bool clearLater = clearFirst && !Room_DrawEventPassClearing(full, 8, 76, true);
    if (Archive_NewerFormat() && saved3DPreDraw) Graphics_Set3DMode(true);

    // The view port is the frame's here, as the present's will be.
    const bool direct = appInUse && clearLater && CanDrawDirect(room, full);
    bool appPushed = false;
    if (direct && SurfaceStack_PushFrameFor(Surface_ApplicationId())) {
        appPushed = true;
        AppSurface_SetDrawingDirect(true);
    } else if (appInUse) {
        appPushed = SurfaceStack_Push(0, Surface_ApplicationId());
    }
    View_UpdateAll();
    if (!HasLayers(room) && room) room->SortTilesByDepth();
    DrawViews(room);
    if (appPushed) SurfaceStack_Pop();

    const bool saved3D = Graphics_Get3DMode();
    Graphics_Reset3DMode();
    Screen_SetViewport(0, 0, full.right, full.bottom);
    View_SetProjection(0, 0, float(full.right), float(full.bottom), 0);
    float portScaleX = 1, portScaleY = 1;
    View_GetPortScale(portScaleX, portScaleY);
    View_SetPortScale(1, 1);
    // Drawn straight into the frame, the room stays there unless the frame
    // is needed for something else first: a layer script or a handler of
    // the post-draw pass would draw over it. Then the room goes into the
    // surface, where it would have been all along.
    if (AppSurface_DrawingDirect() && LayersHaveScripts(room)) EndDirectFrame();
    // The clear goes before the first post-draw handler, as the pre-draw
    // pass does it. With none, a surface copy that writes every pixel of
    // the frame makes the colour clear pointless: depth and stencil only.
    if (clearLater &&
        !Room_DrawEventPassClearing(full, 8, 77, true, AppSurface_DrawingDirect() ? EndDirectFrame : nullptr)) {
        if (AppSurface_DrawingDirect() && !AppSurface_PresentIsCopy(Surface_ApplicationId(), float(full.right),
                                                                    float(full.bottom)))
            EndDirectFrame();
        const bool covered = AppSurface_DrawingDirect() ||
                             (Surface_ApplicationDrawn() &&
                              AppSurface_Covers(Surface_ApplicationId(), 0, 0, float(full.right), float(full.bottom),
                                                d.keepAspect));
        if (covered) {
            VertexBatch_Flush();
            Screen_Clear(WindowColour(), 1.0f, 0, 6);
        } else {
            Draw_Clear(WindowColour());
        }
    } else if (!clearLater) {
        Room_DrawEventPass(full, 8, 77);
    }

    if (SurfaceStack_Depth() != 0) {
        EndDirectFrame();
        Error_ReportRuntime("Unbalanced surface stack. You MUST use surface_reset_target() for each set.", false);
        // The game's 3D switch outlives the frame that was cut short.
        if (saved3D) Graphics_Set3DMode(true);
        View_SetCurrent(0);
        return;
    }
    View_SetPortScale(portScaleX, portScaleY);
    if (Archive_NewerFormat()) Draw_SetDepth(0);
    // A direct frame already shows the room.
    if (!AppSurface_DrawingDirect() && Surface_ApplicationDrawn() && appInUse)
        AppSurface_Present(Surface_ApplicationId(), 0, 0, float(full.right), float(full.bottom), d.keepAspect, true);
    const bool savedPerspective = Render_GetPerspectiveFlag();
    // Back to the 3D switch as it was, then properly off for the GUI.
    if (saved3D) Graphics_Set3DMode(true);
    Graphics_Set3DMode(false);
    if (!Archive_NewerFormat()) Draw_SetDepth(0);

    GUI_SetInPass(true);
    GUI_ResetProjection();
    const GuiRect g = GUI_GetVisibleRect();
    const RoomDrawRect gui{g.left, g.top, g.right, g.bottom};
    // The GUI draws over the frame; a game whose GUI handlers could read
    // the surface never drew straight into the frame.
    Room_DrawEventPass(gui, 8, 74);
    Room_DrawEventPass(gui, 8, 64);
    Room_DrawEventPass(gui, 8, 75);
    AppSurface_SetDrawingDirect(false);
    GUI_SetInPass(false);

    DrawCursor();
    Graphics_Set3DMode(saved3D);
    Render_SetPerspectiveFlag(savedPerspective);
    View_SetCurrent(0);
}

RoomDrawRect Room_GetDrawRect()
{
    return g_Room.draw.rect;
}

int Room_GetViewTarget()
{
    return g_Room.draw.target;
}

void RoomDraw_ResetState()
{
    g_Room.draw.rect = RoomDrawRect{};
    g_Room.draw.target = -1;
    View_ResetState();
    GUI_ResetState();
}
