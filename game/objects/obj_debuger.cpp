// obj_debuger: the development overlay. It holds every living crew member's
// life, hunger, temperature and varnholt values, offers hotkeys that jump
// the game into particular situations, and (toggled with Q) shows the crew's
// state beside each member, the two cursor positions and a list of the
// story's and weather's values.
#include "kit/Kit.h"

using namespace kit;

namespace {

bool Pressed(Ctx& c, int key) { return True(c.Call(fn::keyboard_check_pressed, {key})); }
bool Shown(Ctx& c) { return Eq(c.V(var::debug), 1); }
// A value never set shows as undefined, as one of an object with no
// instance does: the overlay must not stop the game over a field that a
// member or the story has not made yet.
Val Labelled(Ctx& c, const char* label, const Val& value)
{
    const Val shown(c.Call(fn::string, {RValue_Kind(&value.v) == VALUE_UNSET ? Val() : value}));
    return Add(Val(label).v, shown.v);
}
void Line(Ctx& c, double x, double y, const Val& text) { c.Call(fn::draw_text, {x, y, text}); }

// object.variable[index], undefined when the variable holds no array or the
// array is shorter: what the overlay shows must never stop the game.
Val Element(Ctx& c, int object, int slot, int index)
{
    const Val holder = ObjGet(object, slot);
    if (RValue_Kind(&holder.v) != VALUE_ARRAY) return Val();
    if (!Lt(Val(index).v, Num(c.Call(fn::array_length_1d, {holder})))) return Val();
    return ElementOf(holder.v, index);
}

} // namespace

GAME_EVENT(obj_debuger_Create_0) { c.Set(var::debug, Val(0).v); }

GAME_EVENT(obj_debuger_Step_0)
{
    if (Pressed(c, 'Q')) c.Set(var::debug, Mod(Add(c.V(var::debug), Val(1).v).v, Val(2).v).v);
    if (Pressed(c, 'X')) c.Call(fn::instance_create, {c.B(bvar::x), c.B(bvar::y), obj_screenshake});
    for (With w(c, obj_parent_character); w.Valid(); w.Next()) {
        if (!Gt(c.V(var::life), 0)) continue;
        c.Set(var::life, Val(0.7).v);
        c.Set(var::hunger, Val(0.7).v);
        c.Set(var::temp, Val(1).v);
        c.Set(var::varnholt, Val(1).v);
    }
    if (Pressed(c, '1')) ObjSet(obj_character_generator, var::spawnCharacter, Val(1).v);
    if (Pressed(c, '2')) ObjSet(obj_character_generator, var::spawnCharacter, Val(2).v);
    if (Pressed(c, 'P')) ObjSet(obj_module_end, var::on, Val(3).v);
    if (Pressed(c, 'U')) {
        ObjSet(obj_game_control, var::weather, Val(3).v);
        c.SetG(var::temperature, Val(-70).v);
        ObjSet(obj_game_control, var::temp, Val(-70).v, 0);
    }
    if (Pressed(c, 'I')) {
        ObjSet(obj_varnholt, var::active, Val(1).v);
        ObjSet(obj_varnholt, var::frame, Val(0).v);
        c.Call(fn::audio_play_sound, {snd_glitch_story_1, 0, false});
    }
    if (Pressed(c, 'O')) {
        ObjSet(obj_background, var::monolithLevel, Val(3).v);
        ObjSet(obj_background, var::lightState, Val(1).v);
        if (!True(c.Call(fn::instance_exists, {obj_light_scanner})))
            c.Call(fn::instance_create, {c.B(bvar::x), c.B(bvar::y), obj_light_scanner});
    }
}

// Beside each crew member, nine of its values.
GAME_EVENT(obj_debuger_Draw_0)
{
    if (!Shown(c)) return;
    c.Call(fn::draw_set_colour, {0});
    static const struct {
        double dy;
        const char* label;
        int slot;
    } kRows[] = {
        {-180, "temp: ", var::temp},
        {-160, "life: ", var::life},
        {-140, "workId: ", var::workId},
        {-120, "state: ", var::state},
        {-100, "restPosition: ", var::restPosition},
        {-80, "restProgress: ", var::restProgress},
        {-60, "restCooldown: ", var::restCooldown},
        {-40, "capsuleBroken: ", var::capsuleBroken},
        {-20, "learningId: ", var::learningId},
    };
    for (With w(c, obj_parent_character); w.Valid(); w.Next()) {
        const double x = Num(c.B(bvar::x).v), y = Num(c.B(bvar::y).v);
        for (const auto& r : kRows) Line(c, x + 110, y + r.dy, Labelled(c, r.label, Val(c.V(r.slot))));
    }
}

// The mouse in the room (red) and the game's own cursor (green).
GAME_EVENT(obj_debuger_Draw_73)
{
    if (!Shown(c)) return;
    c.Call(fn::draw_set_colour, {255});
    c.Call(fn::draw_circle, {c.B(bvar::mouse_x), c.B(bvar::mouse_y), 15, false});
    c.Call(fn::draw_set_colour, {32768});
    c.Call(fn::draw_circle, {Val(c.G(var::mouseX)), Val(c.G(var::mouseY)), 15, false});
}

GAME_EVENT(obj_debuger_Draw_64)
{
    c.Call(fn::draw_set_halign, {0});
    c.Call(fn::draw_set_valign, {0});
    c.Call(fn::draw_set_font, {font_debug});
    c.Call(fn::draw_set_colour, {8421504});
    if (!Shown(c)) return;
    c.Call(fn::draw_set_alpha, {1});
    const Val effect = ObjGet(obj_varnholt, var::varnoltEffect);
    const Val rowLength(c.Call(fn::array_length_2d, {effect, 1}));
    const Val height(c.Call(fn::array_height_2d, {effect}));
    const Val weather(c.Call(fn::round, {ObjGet(obj_game_control, var::weather)}));
    const struct {
        double y;
        const char* label;
        Val value;
    } rows[] = {
        {0, "showDialog: ", ObjGet(obj_story, var::showDialog)},
        {20, "displayTime: ", ObjGet(obj_story, var::displayTime)},
        {40, "characterId: ", ObjGet(obj_story, var::characterId)},
        {60, "storyId: ", ObjGet(obj_story, var::storyId)},
        {80, "storyIndex: ", ObjGet(obj_story, var::storyIndex)},
        {100, "engeneer : ", ObjGet(obj_draw_powerpland, var::engeneer)},
        {120, "temp[2] : ", Element(c, obj_game_control, var::temp, 2)},
        {140, "temp[3] : ", Element(c, obj_game_control, var::temp, 3)},
        {160, "temp[4]: ", Element(c, obj_game_control, var::temp, 4)},
        {180, "global.temp: ", Val(c.G(var::temperature))},
        {200, "array_length_2d(0,obj_varnholt.varnoltEffect): ", rowLength},
        {220, "array_height_2d(0,obj_varnholt.varnoltEffect): ", height},
        {240, "deltaTime: ", Val(c.G(var::deltaTime))},
        {260, "obj_camera.presetPosition: ", Val()},
        {280, "global.notifications:", Val(c.G(var::notifications))},
        {300, "weather: ", weather},
        {320, "blizzard: ", ObjGet(obj_Weather, var::blizzard)},
        {340, "characterList[2]: ", Element(c, obj_story, var::characterList, 2)},
        {360, "characterList[3]: ", Element(c, obj_story, var::characterList, 3)},
        {400, "audioPosition: ", ObjGet(obj_story, var::audioPosition)},
        {420, "audioLenght: ", ObjGet(obj_story, var::audioLenght)},
        {440, "audioVoice: ", ObjGet(obj_story, var::audioVoice)},
    };
    for (const auto& r : rows) {
        // The camera's line has a label only.
        const Val text = r.y == 260 ? Val(r.label) : Labelled(c, r.label, r.value);
        Line(c, 0, r.y, text);
    }
}
