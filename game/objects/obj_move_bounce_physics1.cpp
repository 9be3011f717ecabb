// obj_move_bounce_physics1 and obj_move_bounce_physics2: blocks of the
// physics world that fall onto the floors, squash for one step when they
// land, stretch while they fall and are put back at their start by their
// alarm. The second is wider, bounces less and always squashes the same.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

// Runs two falling blocks from shared handlers, each object passing its own Block record of
// tuning. Create binds a box fixture, notes the start position and arms alarm 0; the alarm moves
// the block back and arms itself again. Collision stores the vertical speed that Step may use to
// pick a squash. Step carries scale_x and scale_y from one call to the next and copies them to the
// image at its end, so squash and stretch change the picture and leave the fixture alone.
struct Block {
    double halfWidthFactor;  // of half the sprite's width
    double restitution;
    double restX;
    double stretchStep, stretchMaxY;
    // Create arms the alarm with firstPeriod and BlockAlarm with period, so the second block waits
    // 4 seconds once and 3 from then on.
    double firstPeriod, period;  // seconds
    bool squashBySpeed;
};

constexpr Block kBlock1{1, 0.6, 1, 0.108, 1.8, 4, 4, true};
// restX equals halfWidthFactor, so an instance placed at scale 1 is drawn at rest as wide as its
// fixture; change the two together.
constexpr Block kBlock2{1.5, 0.1, 1.5, 0.11, 1.6, 4, 3, false};

const SelfVar size{var::size}, size_w{var::size_w}, size_h{var::size_h}, fix{var::fix}, on_ground{var::on_ground},
    landing{var::landing}, scale_x{var::scale_x}, scale_y{var::scale_y}, impact_spd{var::impact_spd},
    start_x{var::start_x}, start_y{var::start_y};

void Arm(Ctx& c, double seconds) { c.SetB(bvar::alarm, seconds * room_speed, 0); }

void BlockCreate(Ctx& c, const Block& b, bool wide)
{
    const Val half = sprite_width / 2;
    Val w = half, h = half;
    if (wide) {
        size_w = half * b.halfWidthFactor;
        size_h = half;
        w = size_w;
        h = size_h;
    } else {
        size = half;
    }
    fix = physics_fixture_create();
    const Val fixture = fix;
    // The box shape takes half extents: a sprite 64 wide gives 32 by 32, or 48 by 32 for the wide
    // block.
    physics_fixture_set_box_shape(fixture, w, h);
    physics_fixture_set_density(fixture, 0.5);
    physics_fixture_set_restitution(fixture, b.restitution);
    physics_fixture_set_collision_group(fixture, 0);
    physics_fixture_set_linear_damping(fixture, 0.1);
    physics_fixture_set_angular_damping(fixture, 0.1);
    physics_fixture_set_friction(fixture, 0.2);
    physics_fixture_bind(fixture, id);
    // Binding has given the instance its own copy, so the template can go; fix must not be used as
    // a fixture afterwards.
    physics_fixture_delete(fixture);
    on_ground = 0;
    landing = 0;
    scale_x = 1;
    scale_y = 1;
    impact_spd = 0;
    start_x = x;
    start_y = y;
    Arm(c, b.firstPeriod);
    phy_fixed_rotation = 1;
}

void BlockAlarm(Ctx& c, const Block& b)
{
    // Only the position is reset. Speed, scale and landing carry over from the fall.
    phy_position_x = start_x;
    phy_position_y = start_y;
    Arm(c, b.period);
}

void BlockCollision() { impact_spd = phy_speed_y; }

void BlockStep(Ctx& c, const Block& b)
{
    scale_x = c.Script(scr::jfx_linear, {0.1, scale_x, b.restX});
    scale_y = c.Script(scr::jfx_linear, {0.1, scale_y, 1});

    const Val below = y + 4;
    if (physics_test_overlap(x, below, 0, obj_floor)) {
        on_ground = 1;
        // landing is 1 in the air. The first step on the floor makes it 0.5, which still squashes;
        // the second makes it 0, which does not.
        if (landing > 0) landing = Num(landing) - 0.5;
    } else {
        on_ground = 0;
        landing = 1;
    }

    if (landing > 0 && on_ground == 1) {
        if (!b.squashBySpeed) {
            scale_x = 1.8;
            scale_y = 0.8;
        } else {
            const Val a = c.Call(fn::abs, {impact_spd});
            if (a < 3) {
                scale_x = 1.1;
                scale_y = 0.9;
            } else if (a < 4) {
                scale_x = 1.2;
                scale_y = 0.8;
            } else {
                scale_x = 1.5;
                scale_y = 0.5;
            }
        }
    }

    if (on_ground == 0 && phy_speed_y > 0) {
        // The limits are tested before the change, so a scale can pass its limit by less than one
        // stretchStep.
        if (scale_x > 0.4) scale_x = Num(scale_x) - b.stretchStep;
        if (scale_y < b.stretchMaxY) scale_y = Num(scale_y) + b.stretchStep;
    }

    image_xscale = scale_x;
    image_yscale = scale_y;
}

} // namespace

GAME_EVENT(obj_move_bounce_physics1_Create_0) { BlockCreate(c, kBlock1, false); }
GAME_EVENT(obj_move_bounce_physics1_Alarm_0) { BlockAlarm(c, kBlock1); }
GAME_EVENT(obj_move_bounce_physics1_Step_0) { BlockStep(c, kBlock1); }
GAME_EVENT(obj_move_bounce_physics1_Collision_155) { BlockCollision(); }

GAME_EVENT(obj_move_bounce_physics2_Create_0) { BlockCreate(c, kBlock2, true); }
GAME_EVENT(obj_move_bounce_physics2_Alarm_0) { BlockAlarm(c, kBlock2); }
GAME_EVENT(obj_move_bounce_physics2_Step_0) { BlockStep(c, kBlock2); }
GAME_EVENT(obj_move_bounce_physics2_Collision_155) { BlockCollision(); }
