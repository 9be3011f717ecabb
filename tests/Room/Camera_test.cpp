// Cameras: following a target, the view bounds they apply, the id table and
// their saved form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Buffer/Buffer_Table.h"
#include "Code/GC.h"
#include "Code/GlobalScriptObject.h"
#include "Code/ScriptObjectMode.h"
#include "Code/VM_Instances.h"
#include "Buffer/GameSave_Reader.h"
#include "Buffer/GameSave_Writer.h"
#include "Buffer/IBuffer.h"
#include "Graphics/Mat4.h"
#include "Object/Event_Current.h"
#include "Object/Instance.h"
#include "Room/Layer_Draw.h"
#include "Object/Instance_Table.h"
#include "Room/Camera.h"
#include "Room/GameRoom.h"
#include "Run/ArchiveTestUtil.h"
#include "Script/Script_Table.h"
#include "archive/TestLink.h"

namespace Camera_test {

namespace {

// Checks CCameraManager and CViewCamera against a 640 by 480 current room and one instance
// registered in the id map. Cameras come from the manager, have their fields set directly, get
// matrices from calls such as BuildOrthoView or SetProjMat and are then driven by Update; the
// results are read back as positions, view bounds or raw matrix bytes. The manager is static state
// shared by the tests, so both fixtures end with Clear, which also restarts the ids that several
// tests spell out. The second fixture loads a small archive whose one script records the instance
// and event object it runs with.
class Cameras : public ::testing::Test {
protected:
    void SetUp() override
    {
        room.width = 640;
        room.height = 480;
        Room_SetCurrent(&room);
        target = new CInstance(0, 0, 100001, -1, false);
        target->m_object = nullptr;
        // Cameras hold only the target's id, so Update can find this instance only while it is in
        // the id map.
        Instance_AddToIdMap(target);
    }
    void TearDown() override
    {
        // The id map entry goes before the instance is deleted, so the map never holds a dangling
        // pointer.
        Instance_RemoveFromIdMap(target);
        delete target;
        // The room is a member of the fixture and dies with it, so it must stop being the current
        // room first.
        Room_SetCurrent(nullptr);
        CCameraManager::Clear();
    }
    // A camera over (x, 0, w, 240) following the target.
    CViewCamera* Follower(float x, float w, float hborder, float hspeed)
    {
        CViewCamera* c = CCameraManager::Create();
        c->viewX = x;
        c->viewW = w;
        c->viewH = 240;
        c->hborder = hborder;
        // With no vertical border the target at y 0 just touches the top edge, so the view moves
        // only sideways.
        c->vborder = 0;
        c->hspeed = hspeed;
        c->target = target->m_id;
        // The centre passed here is that of the rectangle set above, so the matrices and the
        // fields agree before the first Update.
        c->BuildOrthoView(x + w / 2, 120);
        return c;
    }

    CGameRoom room;
    CInstance* target = nullptr;
};

// Compares the five floats GetViewBounds writes: x, y, width, height and angle. They are worked
// out from the matrices, so this sees a stale matrix that the view fields alone would hide.
void ExpectBounds(const CViewCamera* c, float x, float y, float w, float h, float angle)
{
    float b[5];
    c->GetViewBounds(b);
    EXPECT_NEAR(b[0], x, 0.01f);
    EXPECT_NEAR(b[1], y, 0.01f);
    EXPECT_NEAR(b[2], w, 0.01f);
    EXPECT_NEAR(b[3], h, 0.01f);
    // Adding 360 before fmod folds a negative angle into 0 to 360, so -30 and 330 count as the
    // same turn.
    EXPECT_NEAR(std::fmod(b[4] + 360.0f, 360.0f), angle, 0.01f);
}

} // namespace

TEST_F(Cameras, FollowingKeepsTheTargetInsideTheBordersAndTheRoom)
{
    // An hspeed of -1 sets no limit: the first case moves all 12 in one update, while the same
    // target with hspeed 4 moves only 4. The fifth case wants 639.75 + 32 - 320 = 351.75 and is
    // held to 640 - 320 = 320. The last one gives 640 - 800 = -160, so the clamp at the right edge
    // wins over the one at 0.
    struct Case {
        float startX, width, hborder, hspeed, targetX, expected;
    } cases[] = {
        {0, 320, 32, -1, 300, 12},      // past the right border: 300 + 32 - 320
        {0, 320, 32, -1, 100, 0},       // inside the borders: no move
        {0, 320, 160, -1, 100, 0},      // borders meet: centred at -60, clamped to the room
        {0, 320, 32, 4, 300, 4},        // at most 4 per update
        {0, 320, 32, -1, 639.75f, 320}, // clamped at the room's right edge
        {200, 320, 32, -1, 210, 178},   // past the left border
        {0, 800, 32, -1, 300, -160},    // wider than the room: ends at a negative x
    };
    for (const Case& k : cases) {
        CViewCamera* c = Follower(k.startX, k.width, k.hborder, k.hspeed);
        target->m_x = k.targetX;
        c->Update();
        // Exact comparison works because the expected values are whole numbers that a float holds
        // exactly.
        EXPECT_EQ(c->viewX, k.expected) << "start " << k.startX << " target " << k.targetX;
        // The matrices follow the moved rectangle.
        ExpectBounds(c, k.expected, 0, k.width, 240, 0);
        CCameraManager::Destroy(c->GetId());
    }
}

TEST_F(Cameras, ATargetThatIsGoneOrDestroyedLeavesTheCameraWhereItIs)
{
    CViewCamera* c = Follower(50, 320, 32, -1);
    // Following would take the view to 600 + 32 - 320 = 312, so staying at 50 shows that the
    // target was ignored.
    target->m_x = 600;
    // The instance is still in the id map here; the flag alone must stop the following.
    target->m_destroyed = 1;
    c->Update();
    EXPECT_EQ(c->viewX, 50);
    // No instance is registered under this id, so now the lookup itself finds nothing.
    c->target = 100999;
    c->Update();
    EXPECT_EQ(c->viewX, 50);
}

TEST_F(Cameras, ADirtyCameraIsRebuiltFromItsRectangleOnUpdate)
{
    CViewCamera* c = CCameraManager::Create();
    c->viewW = 320;
    c->viewH = 240;
    c->BuildOrthoView(160, 120);
    float before[16], after[16];
    // Writing a view field does not touch the matrices; until a rebuild the bounds still read x 0.
    c->viewX = 100;
    c->Update();  // not dirty: the old matrices stay
    c->GetViewProjMatrix(before);
    ExpectBounds(c, 0, 0, 320, 240, 0);
    // The flag makes Update rebuild around the rectangle's present position, so the bounds move to
    // x 100.
    c->dirty = true;
    c->Update();
    c->GetViewProjMatrix(after);
    EXPECT_NE(std::memcmp(before, after, sizeof before), 0);
    ExpectBounds(c, 100, 0, 320, 240, 0);
}

TEST_F(Cameras, BoundsComeFromTheMatricesAndPerspectiveCoversTheRoom)
{
    CViewCamera* c = CCameraManager::Create();
    c->viewX = 100;
    c->viewY = 50;
    c->viewW = 320;
    c->viewH = 240;
    // The centre is 100 + 320 / 2 = 260 and 50 + 240 / 2 = 170.
    c->BuildOrthoView(260, 170);
    EXPECT_TRUE(c->IsOrthographic());
    ExpectBounds(c, 100, 50, 320, 240, 0);
    // A camera turned about z stays flat. Its bounds are measured in room
    // space, where the turn runs the other way round: 30 degrees reads 330
    // (the same bounding rectangle).
    c->angle = 30;
    // The angle takes effect only when the view is built again, hence the second call with the
    // same centre.
    c->BuildOrthoView(260, 170);
    EXPECT_TRUE(c->IsOrthographic());
    ExpectBounds(c, 100, 50, 320, 240, 330);
    c->angle = 300;
    c->BuildOrthoView(260, 170);
    // The reversed turn again: 360 - 300 = 60.
    ExpectBounds(c, 100, 50, 320, 240, 60);

    float p[16];
    Mat4_BuildPerspective(p, 1, -0.75f, 1, 32000);
    // Replacing the projection also changes what IsOrthographic answers. For such a camera the
    // bounds are the whole current room, 640 by 480 from the origin, whatever its rectangle says.
    c->SetProjMat(p);
    EXPECT_FALSE(c->IsOrthographic());
    ExpectBounds(c, 0, 0, 640, 480, 0);
    // Rebuilding keeps a perspective camera in perspective.
    c->dirty = true;
    c->Update();
    EXPECT_FALSE(c->IsOrthographic());
    // A tilted view is 3D as well.
    float tilt[16];
    Mat4_BuildRotationX(tilt, 20);
    CViewCamera* d = CCameraManager::Create();
    // Only the view matrix is set, so the tilt by itself is enough to end the flat state.
    d->SetViewMat(tilt);
    EXPECT_FALSE(d->IsOrthographic());
}

TEST_F(Cameras, DegenerateMatricesGiveFiniteBounds)
{
    // No width: no perspective is built (it would divide by it), and a flat
    // projection gives a zero-length up vector, read as angle 0.
    CViewCamera* c = CCameraManager::Create();
    float p[16];
    Mat4_BuildPerspective(p, 1, 1, 1, 32000);
    // Gives the camera a known projection first, so that the comparison below can tell an
    // untouched matrix from a rebuilt one.
    c->SetProjMat(p);
    float before[16];
    c->GetViewProjMatrix(before);
    c->BuildPerspectiveView(0, 0);
    float after[16];
    c->GetViewProjMatrix(after);
    EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);

    // Only the x scale and the last diagonal entry are set. The y and z rows are zero, so this
    // matrix has no inverse, and bounds derived from it could easily turn into NaN or infinity.
    float flat[16] = {};
    flat[0] = 1;
    flat[15] = 1;
    c->SetProjMat(flat);
    float b[5];
    c->GetViewBounds(b);
    for (float v : b) EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(b[3], 0);
    EXPECT_EQ(b[4], 0);
}

TEST_F(Cameras, TheTableFindsEveryCameraByIdAfterChanges)
{
    std::vector<int32_t> ids;
    // Ids are handed out in creation order from 0, because the table was cleared by the test
    // before.
    for (int i = 0; i < 6; ++i) ids.push_back(CCameraManager::Create()->GetId());
    EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    CCameraManager::SetActive(3);
    // Destroying the active camera must leave no active camera rather than a dangling one.
    CCameraManager::Destroy(3);
    EXPECT_EQ(CCameraManager::GetActive(), nullptr);
    // Lookup has to work on both sides of the gap left by 3, in case removal disturbs the order
    // the search relies on.
    for (int32_t id : {0, 1, 2, 4, 5}) ASSERT_NE(CCameraManager::GetById(id), nullptr) << id;
    EXPECT_EQ(CCameraManager::GetById(3), nullptr);
    EXPECT_EQ(CCameraManager::GetById(-1), nullptr);
    // Unknown ids: the active camera stays; -1 clears it.
    CCameraManager::SetActive(4);
    CCameraManager::SetActive(99);
    ASSERT_NE(CCameraManager::GetActive(), nullptr);
    EXPECT_EQ(CCameraManager::GetActive()->GetId(), 4);
    CCameraManager::SetActive(-1);
    EXPECT_EQ(CCameraManager::GetActive(), nullptr);
    // Id 3 is free again but is not reused: ids go on from the highest one given, so a script
    // holding an old id cannot reach a new camera.
    EXPECT_EQ(CCameraManager::Create()->GetId(), 6);
    // A clone copies the settings and derives its matrices again.
    CViewCamera* source = CCameraManager::GetById(2);
    source->viewW = 320;
    source->viewH = 200;
    source->angle = 10;
    source->target = 7;
    source->updateScript = 3;
    source->dirty = true;
    // The centre (160, 100) belongs to a 320 by 200 rectangle at the origin. The clone rebuilds
    // its matrices from the copied settings, so the byte comparison below needs the source to be
    // built the same way.
    source->BuildOrthoView(160, 100);
    const CViewCamera* copy = CCameraManager::GetById(CCameraManager::Clone(2));
    ASSERT_NE(copy, nullptr);
    // Id 6 went to the camera created just above. The target of 7 checked next is a copied setting
    // and equals this id by chance.
    EXPECT_EQ(copy->GetId(), 7);
    EXPECT_EQ(copy->angle, 10);
    EXPECT_EQ(copy->target, 7);
    EXPECT_EQ(copy->updateScript, 3);
    // The source was marked dirty, but the clone has just been built and starts without the flag.
    EXPECT_FALSE(copy->IsDirty());
    EXPECT_EQ(std::memcmp(copy->invViewProj, source->invViewProj, sizeof copy->invViewProj), 0);
    // Camera 3 was destroyed earlier; cloning an unknown id gives -1 and no camera.
    EXPECT_EQ(CCameraManager::Clone(3), -1);
    CCameraManager::Clear();
    EXPECT_EQ(CCameraManager::Count(), 0);
    EXPECT_EQ(CCameraManager::Create()->GetId(), 0);
}

TEST_F(Cameras, ASavedTableLoadsBackBitForBit)
{
    for (int i = 0; i < 3; ++i) {
        CViewCamera* c = CCameraManager::Create();
        // Values such as 0.1 and 333.3 have no exact binary form, so a save that rounded them or
        // went through text would change their bits.
        c->viewX = 0.1f * float(i + 1);
        c->viewW = 333.3f;
        c->viewH = 111.7f;
        c->angle = -12.5f;
        c->hspeed = 2.25f;
        c->vborder = 1e-7f;
        c->target = 100001 + i;
        c->beginScript = i;
        c->dirty = i == 1;
        // This centre is deliberately not the rectangle's, which for the first camera lies near x
        // 166.75. Equal matrices after loading therefore show that they were saved, not rebuilt
        // from the rectangle.
        c->BuildOrthoView(1.5f, -2.5f);
    }
    // Leaves ids 0 and 2, so position and id differ for the second camera and the next id is not
    // the count.
    CCameraManager::Destroy(1);
    float p[16];
    Mat4_BuildPerspective(p, 1, -0.5f, 1, 32000);
    CCameraManager::GetById(2)->SetProjMat(p);
    std::vector<CViewCamera> before;
    // Copies by value, since the Clear below destroys the cameras themselves.
    for (int32_t i = 0; i < CCameraManager::Count(); ++i) before.push_back(*CCameraManager::GetByIndex(i));

    // Starts at 64 bytes and grows, as the cameras' matrices alone need more than that.
    const int id = Buffer_Create(64, BUFFER_GROW, 1);
    IBuffer* buffer = Buffer_Get(id);
    CSaveWriter out(buffer);
    CCameraManager::Serialise(out);
    // The write position after saving is the length of the section; the cuts at the end are
    // measured from it.
    const int size = buffer->Position();
    CCameraManager::Clear();
    CCameraManager::Create();  // moved by the load

    buffer->Seek(BUFFER_SEEK_START, 0);
    CSaveReader in(buffer);
    std::vector<CViewCamera> loaded;
    // Loading has two steps: Deserialise fills a plain vector and ReplaceAll puts it into the
    // table. The reader is checked in between, so damaged data need not reach the live cameras.
    CCameraManager::Deserialise(in, loaded);
    ASSERT_TRUE(in.Ok()) << in.Error();
    CCameraManager::ReplaceAll(loaded);
    // The camera created before the load is gone, so the table was replaced and not added to.
    ASSERT_EQ(CCameraManager::Count(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        const CViewCamera& a = before[size_t(i)];
        const CViewCamera& b = *CCameraManager::GetByIndex(i);
        EXPECT_EQ(b.id, a.id);
        // A braced list of member pointers needs one common type, so the six matrices have the
        // same size and sizeof a.proj fits each of them.
        for (auto m : {&CViewCamera::proj, &CViewCamera::view, &CViewCamera::viewProj, &CViewCamera::invProj,
                       &CViewCamera::invView, &CViewCamera::invViewProj})
            EXPECT_EQ(std::memcmp(b.*m, a.*m, sizeof a.proj), 0);
        // Comparing bytes is stricter than ==, which takes 0 and -0 for equal.
        for (auto f : {&CViewCamera::viewX, &CViewCamera::viewY, &CViewCamera::viewW, &CViewCamera::viewH,
                       &CViewCamera::hspeed, &CViewCamera::vspeed, &CViewCamera::hborder, &CViewCamera::vborder,
                       &CViewCamera::angle})
            EXPECT_EQ(std::memcmp(&(b.*f), &(a.*f), 4), 0);
        EXPECT_EQ(b.target, a.target);
        EXPECT_EQ(b.beginScript, a.beginScript);
        EXPECT_EQ(b.is2D, a.is2D);
        EXPECT_EQ(b.dirty, a.dirty);
    }
    // Index 1 is the camera with id 2, the one given a perspective projection before saving.
    EXPECT_FALSE(CCameraManager::GetByIndex(1)->IsOrthographic());
    // Later cameras never repeat a loaded id.
    EXPECT_EQ(CCameraManager::Create()->GetId(), 3);

    // Cut short anywhere inside the section: refused, nothing kept whole.
    for (int cut : {2, 4, size / 2, size - 4}) {
        // Each shortened buffer holds a prefix of the saved bytes. The lengths run from 2 bytes,
        // less than one int, up to a section that lacks only its last 4 bytes.
        IBuffer* shortened = Buffer_Get(Buffer_Create(cut, BUFFER_GROW, 1));
        shortened->CopyIn(buffer->GetData(), cut, 0, cut, 0);
        shortened->Seek(BUFFER_SEEK_START, 0);
        CSaveReader r(shortened);
        std::vector<CViewCamera> part;
        CCameraManager::Deserialise(r, part);
        EXPECT_FALSE(r.Ok()) << cut;
    }
    // Frees the full buffer and the shortened ones together; it comes after the loop because each
    // pass copies from the full one.
    Buffer_DeleteAll();
}

TEST_F(Cameras, LoadedIdsAreKeptInOrderAndMissingIdsTakeFreshOnes)
{
    std::vector<CViewCamera> loaded(3);
    loaded[0].id = 9;
    // An id of -1 stands for a record that carries no id.
    loaded[1].id = -1;
    loaded[2].id = 4;
    CCameraManager::ReplaceAll(loaded);
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < CCameraManager::Count(); ++i) ids.push_back(CCameraManager::GetByIndex(i)->GetId());
    // The known ids are sorted to 4, 9, and the camera without one takes 9 + 1 = 10, which keeps
    // the table in id order. That leaves 11 as the next id.
    EXPECT_EQ(ids, (std::vector<int32_t>{4, 9, 10}));
    for (int32_t id : ids) EXPECT_NE(CCameraManager::GetById(id), nullptr);
    EXPECT_EQ(CCameraManager::NextId(), 11);
}

namespace {

struct ScriptRun {
    CInstance* self;
    int32_t eventObject;
};
// Filled by a plain function that has no access to the fixture, hence at namespace scope. SetUp
// empties it so runs from an earlier test are not counted.
std::vector<ScriptRun> s_runs;

// Stands in for a script body. It reads the event object during the call, because the caller puts
// the old one back afterwards.
RValue* RecordRun(CInstance* self, CInstance*, RValue* result, int32_t, RValue**)
{
    s_runs.push_back({self, Event_GetState().current.object});
    return result;
}

class CameraScripts : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_runs.clear();
        // The returned index is what ties the archive's script entry "watch" to RecordRun.
        const int code = link.AddScript("brl_Script_watch", RecordRun);
        link.Install();
        archive::CArchiveWriter w = archive::MinimalArchive();
        // Empties the script chunk of the minimal archive, so that WriteScripts fills it from the
        // start.
        w.Chunk("SCPT").Data().clear();
        archive::WriteScripts(w, {archive::ScriptDesc{"watch", uint32_t(code)}});
        loaded = std::make_unique<CLoadedArchive>(w.Build());
        ASSERT_TRUE(loaded->result);
        ASSERT_TRUE(Script_Prepare());
        script = Script_IndexOfName("watch");
        ASSERT_GE(script, 0);
    }
    void TearDown() override
    {
        // The instance and the cameras go while the archive is still loaded; the link is removed
        // last, in the reverse order of SetUp.
        CCameraManager::DeleteScratchInstance();
        CCameraManager::Clear();
        loaded.reset();
        archive::CTestLink::Uninstall();
    }
    archive::CTestLink link;
    std::unique_ptr<CLoadedArchive> loaded;
    int32_t script = -1;
};

} // namespace

TEST_F(CameraScripts, ScriptsRunOnTheManagersInstanceAsTheCamerasEvent)
{
    CViewCamera* c = CCameraManager::Create();
    CCameraManager::Create();
    CViewCamera* d = CCameraManager::GetById(1);
    c->viewW = d->viewW = 320;
    c->viewH = d->viewH = 240;
    c->beginScript = script;
    c->endScript = script;
    c->updateScript = script;
    // Outside a room there is no instance to run them on.
    c->RunBeginScript();
    c->Update();
    EXPECT_TRUE(s_runs.empty());

    CCameraManager::CreateScratchInstance();
    CInstance* self = Camera_ScriptInstance();
    ASSERT_NE(self, nullptr);
    // Plays the part of an event already under way; its object must be back in place after the
    // scripts have run.
    Event_SetCurrentObject(5);
    d->beginScript = script;
    d->RunBeginScript();
    c->RunEndScript();
    // An update script replaces following: the camera stays put.
    c->target = 100001;
    c->viewX = 40;
    c->Update();
    // Stops the test here if a run is missing, as the checks below index the list directly.
    ASSERT_EQ(s_runs.size(), 3u);
    for (const ScriptRun& r : s_runs) EXPECT_EQ(r.self, self);
    // The event object during a camera script is the camera's id: first d with 1, then c with 0
    // for its end and update scripts.
    EXPECT_EQ(s_runs[0].eventObject, 1);
    EXPECT_EQ(s_runs[1].eventObject, 0);
    EXPECT_EQ(s_runs[2].eventObject, 0);
    EXPECT_EQ(Event_GetState().current.object, 5);
    EXPECT_EQ(c->viewX, 40);
    // A second room start keeps the one instance.
    CCameraManager::CreateScratchInstance();
    EXPECT_EQ(Camera_ScriptInstance(), self);
}

// Layer scripts follow the same rule as camera scripts, so they are
// checked here with the same recording script.
TEST_F(CameraScripts, WithTheObjectModelCameraAndLayerScriptsRunOnTheGlobalObject)
{
    CViewCamera* c = CCameraManager::Create();
    c->viewW = 320;
    c->viewH = 240;
    c->beginScript = c->endScript = script;
    // Remembers the global object in place before, so that it can be put back before the test's
    // own is disposed of.
    ZuObjectBase* before = GlobalScriptObject();
    ZuObjectBase* global = GlobalScriptObject_Create(4);
    Code_SetScriptObjectMode(true);
    // Neither the manager's nor the layers' instance is needed: the global
    // object is there.
    c->RunBeginScript();
    Layer_RunScript(7, script, 8, 0);
    // From here the manager's instance exists as well, and the next run shows that the global
    // object still takes precedence.
    CCameraManager::CreateScratchInstance();
    c->RunEndScript();
    // With the mode off, the same begin script falls back to the manager's instance, which makes
    // the fourth run.
    Code_SetScriptObjectMode(false);
    c->RunBeginScript();
    GlobalScriptObject_Set(before);
    ZuObjectBase_Dispose(global);
    ASSERT_EQ(s_runs.size(), 4u);
    EXPECT_EQ(s_runs[0].self, VM_InstanceOf(global));
    EXPECT_EQ(s_runs[1].self, VM_InstanceOf(global));
    // Layer_RunScript passes its first argument on as the event object, as cameras do with their
    // id.
    EXPECT_EQ(s_runs[1].eventObject, 7);
    EXPECT_EQ(s_runs[2].self, VM_InstanceOf(global));
    EXPECT_EQ(s_runs[3].self, Camera_ScriptInstance());
}

}  // namespace Camera_test
