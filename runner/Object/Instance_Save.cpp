// The saved-game record of an instance: its fields in a fixed order, then
// its script variables.
#include "Buffer/GameSave_Reader.h"
#include "Buffer/GameSave_Writer.h"
#include "Buffer/IBuffer.h"
#include "Buffer/RValue_Serialise.h"
#include "Code/Code_Variable.h"
#include "Debug/Console.h"
#include "Object/Instance.h"
#include "Object/Object_Table.h"

// Load reads the fields in this same order. A field added, dropped or moved here needs the same
// change there, or the later values land in the wrong fields.
void CInstance::Save(CSaveWriter& out)
{
    // A box left dirty by a move would be saved stale and loaded as it is.
    EnsureBoundingBox();
    // These three come first because Load needs the id and the object index to construct the
    // instance before it can fill in the rest.
    out.S32(m_id);
    out.Bool(m_deactivated);
    out.S32(m_objectIndex);
    out.S32(m_spriteIndex);
    out.F32(m_imageIndex);
    out.F32(m_imageSpeed);
    out.F32(m_imageXScale);
    out.F32(m_imageYScale);
    out.F32(m_imageAngle);
    out.F32(m_imageAlpha);
    out.U32(m_imageBlend);
    out.S32(m_maskIndex);
    out.F32(m_depth);
    out.Bool(m_preciseCollisions);
    for (float v : {m_x, m_y, m_xstart, m_ystart, m_xprevious, m_yprevious, m_direction, m_speed, m_friction,
                    m_gravityDirection, m_gravity, m_hspeed, m_vspeed})
        out.F32(v);
    out.S32(m_bboxLeft);
    out.S32(m_bboxRight);
    out.S32(m_bboxTop);
    out.S32(m_bboxBottom);
    out.Bool(m_visible);
    out.Bool(m_solid);
    out.Bool(m_persistent);
    // No count goes in front of the alarms; both sides rely on the length of the array.
    for (int32_t a : m_alarm) out.S32(a);
    out.Bool(m_destroyed);
    out.S32(m_pathIndex);
    for (float v : {m_pathPosition, m_pathPositionPrevious, m_pathSpeed, m_pathScale, m_pathOrientation}) out.F32(v);
    out.S32(m_pathEndAction);
    out.F32(m_pathXStart);
    out.F32(m_pathYStart);
    out.S32(m_timelineIndex);
    out.F32(m_timelinePrevious);
    out.F32(m_timelinePosition);
    out.F32(m_timelineSpeed);
    out.Bool(m_timelineRunning);
    out.Bool(m_timelineLoop);
    out.Bool(m_outsideRoom);
    out.S32(m_layerId);
    // The reader decides from the game's own variable count whether slots
    // follow, so the writer asks the same question.
    const int32_t count = Code_Variable_InstanceCount();
    // Not even a zero is written in this case, and Load then reads no count.
    if (count == 0) return;
    out.S32(count);
    RValue unset{};
    unset.kind = VALUE_UNSET;
    for (int32_t i = 0; i < count; ++i) {
        // Exactly as many values as the count must follow, so an instance with fewer slots is
        // padded: with a count of 5 and 3 slots, indices 3 and 4 are written as unset.
        const RValue* v = m_slots && i < m_slotCount ? &m_slots[i] : &unset;
        RValue_WriteToBuffer(v, out.Buffer());
    }
}

// Returns a new instance that the caller takes over, or null when a read fails or the object does
// not exist.
CInstance* CInstance::Load(CSaveReader& in)
{
    const int32_t id = in.S32();
    const bool deactivated = in.Bool();
    const int32_t objectIndex = in.S32();
    // Checked before the index is used, since a failed read leaves nothing to look up.
    if (!in.Ok()) return nullptr;
    if (!Object_Exists(objectIndex)) {
        in.Fail("an instance of object " + std::to_string(objectIndex) + ", which the game does not have");
        return nullptr;
    }
    // The position 0, 0 is a placeholder, overwritten by the saved one below.
    auto* inst = new CInstance(0, 0, id, objectIndex, false);
    inst->m_deactivated = deactivated;
    inst->m_spriteIndex = in.S32();
    inst->m_imageIndex = in.F32();
    inst->m_imageSpeed = in.F32();
    inst->m_imageXScale = in.F32();
    inst->m_imageYScale = in.F32();
    inst->m_imageAngle = in.F32();
    inst->m_imageAlpha = in.F32();
    inst->m_imageBlend = in.U32();
    inst->m_maskIndex = in.S32();
    inst->m_depth = in.F32();
    inst->m_preciseCollisions = in.Bool();
    // Pointers in the order of the list in Save; the two lists must stay in step.
    for (float* f : {&inst->m_x, &inst->m_y, &inst->m_xstart, &inst->m_ystart, &inst->m_xprevious,
                     &inst->m_yprevious, &inst->m_direction, &inst->m_speed, &inst->m_friction,
                     &inst->m_gravityDirection, &inst->m_gravity, &inst->m_hspeed, &inst->m_vspeed})
        *f = in.F32();
    inst->m_bboxLeft = in.S32();
    inst->m_bboxRight = in.S32();
    inst->m_bboxTop = in.S32();
    inst->m_bboxBottom = in.S32();
    inst->m_visible = in.Bool();
    inst->m_solid = in.Bool();
    inst->m_persistent = in.Bool();
    for (int32_t& a : inst->m_alarm) a = in.S32();
    inst->m_destroyed = in.Bool();
    inst->m_pathIndex = in.S32();
    for (float* f : {&inst->m_pathPosition, &inst->m_pathPositionPrevious, &inst->m_pathSpeed, &inst->m_pathScale,
                     &inst->m_pathOrientation})
        *f = in.F32();
    inst->m_pathEndAction = in.S32();
    inst->m_pathXStart = in.F32();
    inst->m_pathYStart = in.F32();
    inst->m_timelineIndex = in.S32();
    inst->m_timelinePrevious = in.F32();
    inst->m_timelinePosition = in.F32();
    inst->m_timelineSpeed = in.F32();
    inst->m_timelineRunning = in.Bool();
    inst->m_timelineLoop = in.Bool();
    inst->m_outsideRoom = in.Bool();
    inst->m_layerId = in.S32();
    // The box edges just read are marked dirty as well.
    inst->m_bboxDirty = 1;

    if (Code_Variable_InstanceCount() != 0) {
        const int32_t saved = in.Count("instance variable", 4);
        // A differing count only warns and loading goes on. With 5 saved and 3 slots, values 0 to
        // 2 are stored and 3 and 4 released; with fewer saved than slots, the remaining slots keep
        // what the constructor gave them.
        if (in.Ok() && saved != Code_Variable_InstanceCount())
            Console_Output()->Output("WARNING! game_load variable mismatch - unpredictable results!\n");
        for (int32_t i = 0; i < saved && in.Ok(); ++i) {
            RValue v;
            in.Value(&v);
            // Slots the game no longer has are read past and dropped.
            if (inst->m_slots && i < inst->m_slotCount) {
                // The old value is released before it is overwritten. The slot then takes over
                // what v holds, which is why only the other branch releases v.
                ZuObjectBase_ReleaseValue(&inst->m_slots[i]);
                inst->m_slots[i] = v;
            } else {
                RValue_Release(&v);
            }
        }
    }
    // This one check covers the reads since the object index, so a partly filled instance is
    // deleted and not handed out.
    if (!in.Ok()) {
        delete inst;
        return nullptr;
    }
    return inst;
}
