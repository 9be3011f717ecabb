// obj_ui_main: a living crew member's main panel. It builds the set of
// action icons (or, with the end module ready, fly-away and kill), unfolds
// the job or learn row of the icon hovered last, draws the frame and the
// portrait, and closes every panel once its crew member is no longer
// hovered.
#include <tuple>

#include "kit/Script.h"
#include "scripts/panels.h"

using namespace kit;
using namespace kit::script;
using panels::CreateFor;
using panels::HostGet;

namespace {

// Each end step builds the icon set if it is not there, then unfolds or folds the job rows
// according to choice, and last decides whether to close. The icons talk back through choice: the
// learn icon writes 4 to it, while kill and fly-away write 0. Rows are placed from the x of their
// icon, so the normal set must exist before a row can unfold.
constexpr double c_step = 60, c_side = 79;
// The position in these three arrays is the job number, 0 to 3, which also selects the row in a
// crew member's work table. Reordering one array alone would pair icons with the wrong job.
constexpr int c_jobIcons[] = {spr_ui_timberman, spr_ui_botanic, spr_ui_scout, spr_ui_engineer};
constexpr int c_workRow[] = {obj_ui_work_timberman, obj_ui_work_botanic, obj_ui_work_scout, obj_ui_work_engineer};
constexpr int c_learnRow[] = {obj_ui_learn_timberman, obj_ui_learn_botanic, obj_ui_learn_scout, obj_ui_learn_engineer};

const SelfVar host{var::host}, choice{var::choice}, workPosition{var::workPosition}, learnPosition{var::learnPosition};
const GlobalVar controler{var::controler}, learning{var::learning};

// The end module is there and ready for departure.
bool Departure() { return instance_exists(obj_module_end) && ObjGet(obj_module_end, var::on) == 3; }
Val Level(Ctx& c, int job) { return ElementOf(HostGet(c, var::work), Index2(job, 1)); }

// The job sprite of a value 0 to 3, -1 for anything else.
int JobSprite(const Val& job)
{
    // Work ids outside the four jobs, such as 10 for learning, end in -1, and the caller then
    // shows the general icon.
    for (int j = 0; j < 4; ++j)
        if (job == j) return c_jobIcons[j];
    return -1;
}

void DestroyAll(Ctx& c, int object)
{
    // Inside the loop id is the visited instance, not the panel. The false argument skips the
    // Destroy event.
    for (With w(c, object); w.Valid(); w.Next()) instance_destroy(id, false);
}

void NormalSet(Ctx& c, double px, double row)
{
    instance_create(px, Num(y), obj_ui_test);
    CreateFor(c, px - c_side + 1, row, obj_ui_kill);
    const int32_t work = CreateFor(c, px + c_side, row, obj_ui_work);
    const int workSprite = JobSprite(HostGet(c, var::workId));
    ObjSetB(work, bvar::sprite_index, workSprite >= 0 ? workSprite : spr_ui_work);
    CreateFor(c, px + c_side + c_step, row, obj_ui_rest);
    CreateFor(c, px + c_side + 2 * c_step, row, obj_ui_eat);
    const int32_t learn = CreateFor(c, px + c_side + 3 * c_step, row, obj_ui_learn);
    int learnSprite = -1;
    // learningId is consulted just while the crew member is learning; otherwise the icon keeps its
    // general sprite.
    if (HostGet(c, var::workId) == 10) learnSprite = JobSprite(HostGet(c, var::learningId));
    ObjSetB(learn, bvar::sprite_index, learnSprite >= 0 ? learnSprite : spr_ui_learn);
}

// Unfolds a row above its icon: one icon per job that passes the test,
// packed from the icon's x.
template <typename Offered>
void Row(Ctx& c, const SelfVar& counter, int icon, const int (&objects)[4], double row, Offered offered)
{
    const double left = Num(ObjGetB(icon, bvar::x));
    for (int j = 0; j < 4; ++j) {
        if (!offered(j)) continue;
        // The counter starts at -1 and moves only for accepted jobs, so no gaps appear. If jobs 0
        // and 2 pass, they stand at left and left + 60.
        counter += 1;
        CreateFor(c, left + Num(counter) * c_step, row - c_step, objects[j]);
    }
}

} // namespace

GAME_EVENT(obj_ui_main_Create_0)
{
    event_inherited();
    depth += 1;
    panels::PopupSound(c);
    host = 0;
    choice = 0;
    workPosition = -1;
    learnPosition = -1;
}

GAME_EVENT(obj_ui_main_Step_2)
{
    sprite_index = controler == 1 ? spr_ui_background_pad : spr_ui_background;
    const double px = Num(x), row = Num(y) - 75;
    event_inherited();
    if (Departure() && !instance_exists(obj_ui_flyaway)) {
        CreateFor(c, px + c_side, row, obj_ui_flyaway);
        CreateFor(c, px - c_side + 1, row, obj_ui_kill);
    }
    // The kill icon stands for the whole normal set: while one exists, the set is not built again.
    if (!Departure() && !instance_exists(obj_ui_kill)) NormalSet(c, px, row);
    // A job is offered for work from level 0.25. The check for existing row icons keeps the row
    // from being created again every step.
    if (choice == 1 && !instance_exists(obj_parent_ui_work))
        Row(c, workPosition, obj_ui_work, c_workRow, row, [&](int j) { return Level(c, j) >= 0.25; });
    // The learning marks are set when the learn icon is created. A marked job at level 0.3 is
    // offered, one at level 1 is not, as nothing is left to learn.
    if (choice == 4 && !instance_exists(obj_parent_ui_learn))
        Row(c, learnPosition, obj_ui_learn, c_learnRow, row,
            [&](int j) { return ElementOf(learning, j) == 1 && Level(c, j) < 1; });
    if (!(choice == 1)) {
        // Without this reset the next row would continue counting: after four icons the counter is
        // 3, and the first new one would stand 240 to the right.
        workPosition = -1;
        DestroyAll(c, obj_parent_ui_work);
    }
    if (!(choice == 4)) {
        learnPosition = -1;
        DestroyAll(c, obj_parent_ui_learn);
    }
    // Clearing mouseOver before the test below makes a zoom of 1 close the panels in this same
    // step.
    if (ObjGet(obj_camera, var::zoom) == 1) panels::HostSet(c, var::mouseOver, 0);
    if (HostGet(c, var::mouseOver) == 0) {
        panels::HostSet(c, var::target, 0);
        panels::CloseAll(c);
        return;
    }
    // Pointing at the panel itself folds the rows, but in the next step, since the tests on choice
    // have already run.
    if (panels::Pointed(c)) choice = 0;
}

GAME_EVENT(obj_ui_main_Draw_0)
{
    const double px = Num(x), py = Num(y);
    draw_sprite(spr_ui_element_left, 0, px - 78, py - 61);
    if (!instance_exists(obj_ui_flyaway)) draw_sprite(spr_ui_back, 0, px + 79, py - 75);
    const bool moduleWaits = instance_exists(obj_module_end) && !(ObjGet(obj_module_end, var::on) == 3);
    draw_sprite(spr_ui_element_right, moduleWaits ? 0 : 1, px + 79, py - 15);
    draw_sprite(spr_ui_main, 0, px, py);
    const int character = int(Num(HostGet(c, var::characterId)));
    // Each character has two neighbouring frames, counted from character 1: character 3 uses frame
    // 4 normally and frame 5 while glitchTime runs.
    const int portrait = HostGet(c, var::glitchTime) > 0 ? character * 2 - 1 : character * 2 - 2;
    draw_sprite(spr_ui_state_end, portrait, px - 1, py - 57);
    for (auto [which, row, icon] : {std::tuple{1, obj_parent_ui_work, obj_ui_work}, {4, obj_parent_ui_learn, obj_ui_learn}})
        if (choice == which && instance_exists(row))
            draw_sprite(spr_ui_element_up, 0, Num(ObjGetB(icon, bvar::x)) - 60, Num(ObjGetB(icon, bvar::y)) - 59);
}
