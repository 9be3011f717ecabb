// The three gathering jobs: the timberman fells trees and carries wood to
// the porch, the botanic harvests in one greenhouse and stores food from the
// other, the scout picks up wastes and brings them to the wastehouse. Each
// frame chooses the state from where the member stands and what it carries.
#include "kit/Script.h"
#include "objects/character/Character.h"

using namespace kit::script;

namespace crew {

namespace {

// Runs the gathering jobs on one shared cycle: state 1 walks to the source, 2 loads, 3 walks to
// the store, 4 unloads. The state checks run in order every frame, so a later match overrides an
// earlier one, and without a match the old state goes on. The load sits in the work table, fills
// up to the job's efficency and drains into a stock at ten times its size. workBreak 1 sends a
// member off with a partial load. The timberman and the botanic also wait for queuePosition 0
// before they work.
const SelfVar checkTree{var::checkTree}, crackSound{var::crackSound}, frame{var::frame}, idle{var::idle},
    path{var::path}, playSound{var::playSound}, queueId{var::queueId}, queuePosition{var::queuePosition},
    state{var::state}, treeNearest{var::treeNearest}, workBreak{var::workBreak};

constexpr int kCollected = 2, kEfficency = 1;

double Load(Ctx& c, int job) { return Work(c, job, kCollected); }
void SetLoad(Ctx& c, int job, double v) { SetWork(c, job, kCollected, v); }
double Efficency(Ctx& c, int job) { return Work(c, job, kEfficency); }
double Ratio() { return O(obj_game_control, var::secondsRatio); }
double Frame(Ctx&) { return Num(image_index); }
bool AnimationEnding(Ctx& c) { return GeN(Frame(c), Num(image_number) - 6); }

void Working(Ctx& c, const char* animation)
{
    SetAnim(c, animation);
    idle = 0;
    speed = 0;
}

// States 1 and 3: walking to a place and queueing there.
void Walk(Ctx& c, double placeX, double spacing, double waypoint, double code)
{
    idle = 0;
    SetAnim(c, "walk");
    WalkToQueuePlace(c, placeX, spacing);
    // Joining only when queueId differs keeps a member from joining the same queue again on every
    // frame of its walk.
    if (!(queueId == code)) JoinQueue(c, waypoint, code);
}

void EndOfDelivery(Ctx& c, int job)
{
    // Draining in steps seldom ends on exactly 0, so a rest of up to 0.02 counts as empty and is
    // set to 0. State 1 needs that, as it asks for a load of 0 or less. Waiting for the
    // animation's end lets the last movement finish.
    if (LeN(Load(c, job), 0.02) && AnimationEnding(c)) {
        playSound = 0;
        workBreak = 0;
        SetLoad(c, job, 0);
    }
}

// Animation frames that sound a chop. They are compared with frame, which Timberman rounds first,
// because a fractional image_index would rarely equal a whole number.
const int kStrokes[] = {302, 392, 486, 578, 670, 762, 854, 946};

void Fell(Ctx& c)
{
    Working(c, "timberman");
    const double at = Num(frame);
    for (int stroke : kStrokes)
        if (EqN(at, stroke)) PlayOn(c, snd_woodchop);
    const double tree = Num(checkTree);
    // Without a tree at the probed point the member still swings and sounds, but neither the load
    // nor a tree changes.
    if (!instance_exists(tree)) return;
    const int32_t t = int32_t(tree);
    // chopOn lets the crack sound once per run of the animation; it is set here and cleared when
    // the animation ends.
    if (EqN(O(t, var::chopOn), 0) && GeN(at, 946)) {
        OSet(t, var::chopOn, 1);
        crackSound = choose(snd_woodcrack1, snd_woodcrack2, snd_woodcrack3, snd_woodcrack4);
        PlayOn(c, Num(crackSound));
    }
    const double e = Efficency(c, 0);
    if (LtN(Load(c, 0), e - 0.02) && GtN(Frame(c), 200)) {
        // The efficency cancels out, so a load fills once the ratios add up to 8, whatever e is.
        // With e 0.5 and ratio 0.02 a frame adds 0.02 / 16 = 0.00125, and 400 frames make 0.5.
        SetLoad(c, 0, Load(c, 0) + Ratio() / (8 / e));
    } else if (AnimationEnding(c)) {
        // Filling stops near e - 0.02, so the load is set to exactly e here; otherwise the test
        // for state 3 would not see it as full.
        SetLoad(c, 0, e);
        OSet(t, var::chopOn, 0);
        // A tree on its last image is moved far away rather than destroyed, which takes it out of
        // reach of the nearest-tree search.
        if (GeN(OB(t, bvar::image_index), OB(t, bvar::image_number) - 1)) ObjSetB(t, bvar::x, -5000);
    }
}

void UnloadWood(Ctx& c)
{
    Working(c, "unload");
    const double e = Efficency(c, 0);
    if (GtN(Load(c, 0), 0.02) && GtN(Frame(c), 20)) {
        // With e 0.5 and ratio 0.02 the load loses 0.02 / 8 = 0.0025 and the wood gains 0.025.
        const double share = Ratio() / (4 / e);
        SetLoad(c, 0, Load(c, 0) - share);
        OAdd(obj_wood, var::amount, share * 10);
        // playSound holds the delivery to one sound until EndOfDelivery resets it.
        if (GtN(Frame(c), 60) && playSound == 0) {
            PlayOn(c, snd_wood_delivery);
            playSound = 1;
        }
    }
}

bool LaboratoryWorks() { return EqN(O(obj_labolatory, var::active), 1) && LeN(O(obj_labolatory, var::damage), 0); }

} // namespace

void Timberman(Ctx& c)
{
    const double px = Num(x), py = Num(y);
    treeNearest = instance_nearest(px, py, obj_waypoint_forest);
    const double tree = Num(treeNearest);
    // The member works from the tree's right side, so the probe looks 110 to the left, while the
    // contact test below uses 100.
    checkTree = collision_point(px - 110, py, tree, false, true);
    frame = c.Call(fn::round, {image_index});

    const double load = Load(c, 0), e = Efficency(c, 0);
    const bool atTree = instance_exists(tree) && Meets(c, px - 100, py, tree);
    const bool atPorch = Meets(c, px, py, obj_waypoint_porch);
    if (!atTree && LeN(load, 0)) state = 1;
    if (atTree && LtN(load, e) && queuePosition == 0) state = 2;
    // Standing at the tree with load 0.2, e 0.5 and workBreak 1, the line above picks 2 and this
    // one replaces it with 3.
    if (!atPorch && (GeN(load, e) || workBreak == 1)) state = 3;
    if (atPorch && GtN(load, 0) && queuePosition == 0) state = 4;
    path = 0;

    if (state == 1 && instance_exists(tree)) Walk(c, OB(int32_t(tree), bvar::x), 200, tree, 1);
    if (state == 2) Fell(c);
    if (state == 3) Walk(c, OB(obj_waypoint_porch, bvar::x), -100, obj_waypoint_porch, 0);
    if (state == 4) UnloadWood(c);
    EndOfDelivery(c, 0);
}

void Botanic(Ctx& c)
{
    const double px = Num(x), py = Num(y);
    const double load = Load(c, 1), e = Efficency(c, 1);
    const double harvest = OB(obj_waypoint_greenhouse1, bvar::x), store = OB(obj_waypoint_greenhouse2, bvar::x);
    if (!Meets(c, px, py, obj_waypoint_greenhouse1) && LeN(load, 0)) state = 1;
    // Touching the waypoint is not enough: the member must be within 6 of its x. Until then state
    // 1 goes on and walks it the rest of the way.
    if (Within(px, harvest, 6) && LtN(load, e) && queuePosition == 0) state = 2;
    if (!Meets(c, px, py, obj_waypoint_greenhouse2) && (GeN(load, e) || workBreak == 1)) state = 3;
    if (Within(px, store, 6) && GtN(load, 0) && queuePosition == 0) state = 4;
    if (EqN(load, 0)) workBreak = 0;

    if (state == 1) Walk(c, harvest, -100, obj_waypoint_greenhouse1, 5);
    if (state == 2) {
        direction = 0;
        speed = 0;
        if (LaboratoryWorks()) {
            SetAnim(c, "botanic");
            idle = 0;
            OAdd(obj_labolatory, var::foodLevel, 0.4 * Ratio());
            // There is no 0.02 margin here, so the last step reaches or slightly passes e, and
            // that is what lets state 3 begin.
            if (LtN(Load(c, 1), e) && GtN(Frame(c), 20)) SetLoad(c, 1, Load(c, 1) + Ratio() / (16 / e));
        } else {
            // With the laboratory off or damaged the member waits, and Bearing turns idle 1 at
            // speed 0 into the idle_1 animation.
            idle = 1;
        }
    }
    if (state == 3) Walk(c, store, 100, obj_waypoint_greenhouse2, 6);
    if (state == 4) {
        direction = 180;
        speed = 0;
        if (LaboratoryWorks()) {
            SetAnim(c, "botanic");
            idle = 0;
            if (GeN(Load(c, 1), 0.02) && GtN(Frame(c), 20)) {
                const double share = Ratio() / (5 / e);
                SetLoad(c, 1, Load(c, 1) - share);
                OAdd(obj_fridge, var::amount, share * 10);
            } else if (AnimationEnding(c)) {
                // Draining stops below 0.02; the remainder is dropped when the animation ends, so
                // the member can go back to harvesting.
                SetLoad(c, 1, 0);
            }
        } else {
            idle = 1;
        }
        if (LeN(Load(c, 1), 0)) workBreak = 0;
    }
}

void Scout(Ctx& c)
{
    const double px = Num(x), py = Num(y);
    const double load = Load(c, 2), e = Efficency(c, 2);
    const bool atLand = Meets(c, px, py, obj_waypoint_wasteland);
    const bool atHouse = Meets(c, px, py, obj_waypoint_wastehouse);
    if (!atLand && LeN(load, 0)) state = 1;
    // Unlike the other two jobs, the scout starts on contact without looking at queuePosition.
    if (atLand && LtN(load, e)) state = 2;
    if (!atHouse && (GeN(load, e) || workBreak == 1)) state = 3;
    if (atHouse && GtN(load, 0)) state = 4;
    if (EqN(load, 0)) workBreak = 0;
    path = 0;

    if (state == 1) Walk(c, OB(obj_waypoint_wasteland, bvar::x), -100, obj_waypoint_wasteland, 4);
    if (state == 2) {
        Working(c, "unload");
        if (LtN(Load(c, 2), e - 0.02) && GtN(Frame(c), 40)) {
            SetLoad(c, 2, Load(c, 2) + Ratio() / (4 / e));
            if (GtN(Frame(c), 60) && playSound == 0) {
                PlayOn(c, snd_wastes_pickup);
                playSound = 1;
            }
        } else if (AnimationEnding(c)) {
            SetLoad(c, 2, e);
            // Resetting the flag here lets the delivery sound play on the same trip.
            playSound = 0;
            const int32_t land = int32_t(Num(instance_nearest(px, py, obj_waypoint_wasteland)));
            // The land pays downloadRate once per full load, not frame by frame: the load now
            // equals e, so state 2 is not chosen again in the next frame.
            ObjSet(land, var::amount, ObjGet(land, var::amount) - ObjGet(land, var::downloadRate));
        }
    }
    if (state == 3) Walk(c, OB(obj_waypoint_wastehouse, bvar::x), 100, obj_waypoint_wastehouse, 3);
    if (state == 4) {
        Working(c, "unload");
        if (GeN(Load(c, 2), 0.02) && GtN(Frame(c), 40)) {
            const double share = Ratio() / (4 / e);
            SetLoad(c, 2, Load(c, 2) - share);
            OAdd(obj_wastes, var::amount, share * 10);
            if (GtN(Frame(c), 60) && playSound == 0) {
                PlayOn(c, snd_wastes_delivery);
                playSound = 1;
            }
        }
    }
    EndOfDelivery(c, 2);
}

} // namespace crew
