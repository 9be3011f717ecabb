// obj_debuger: the development overlay. It holds every living crew member's
// life, hunger, temperature and varnholt values, offers hotkeys that jump
// the game into particular situations, and (toggled with Q) shows the crew's
// state beside each member, the two cursor positions and a list of the
// story's and weather's values.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

const SelfVar debug{var::debug}, life{var::life}, hunger{var::hunger}, temp{var::temp};
// Self's variable named like the game's own namespace.
struct self {
    static constexpr SelfVar varnholt{var::varnholt};
};
const GlobalVar temperature{var::temperature}, mouseX{var::mouseX}, mouseY{var::mouseY}, deltaTime{var::deltaTime},
    notifications{var::notifications};

bool Pressed(int key) { return bool(keyboard_check_pressed(key)); }
bool Shown() { return debug == 1; }
// A value never set shows as undefined, as one of an object with no
// instance does: the overlay must not stop the game over a field that a
// member or the story has not made yet.
Val Labelled(const char* label, const Val& value)
{
    const Val shown = string(RValue_Kind(&value.v) == VALUE_UNSET ? Val::Undefined() : value);
    return label + shown;
}

// object.variable[index], undefined when the variable holds no array or the
// array is shorter: what the overlay shows must never stop the game.
Val Element(int object, int slot, int index)
{
    const Val holder = ObjGet(object, slot);
    if (!IsArray(holder)) return Val::Undefined();
    if (index >= Num(array_length_1d(holder))) return Val::Undefined();
    return ElementOf(holder, index);
}

} // namespace

GAME_EVENT(obj_debuger_Create_0) { debug = 0; }

GAME_EVENT(obj_debuger_Step_0)
{
    if (Pressed('Q')) debug = (debug + 1) % 2;
    if (Pressed('X')) instance_create(x, y, obj_screenshake);
    for (With w(c, obj_parent_character); w.Valid(); w.Next()) {
        if (!(life > 0)) continue;
        life = 0.7;
        hunger = 0.7;
        temp = 1;
        self::varnholt = 1;
    }
    if (Pressed('1')) ObjSet(obj_character_generator, var::spawnCharacter, 1);
    if (Pressed('2')) ObjSet(obj_character_generator, var::spawnCharacter, 2);
    if (Pressed('P')) ObjSet(obj_module_end, var::on, 3);
    if (Pressed('U')) {
        ObjSet(obj_game_control, var::weather, 3);
        temperature = -70;
        ObjSet(obj_game_control, var::temp, -70, 0);
    }
    if (Pressed('I')) {
        ObjSet(obj_varnholt, var::active, 1);
        ObjSet(obj_varnholt, var::frame, 0);
        audio_play_sound(snd_glitch_story_1, 0, false);
    }
    if (Pressed('O')) {
        ObjSet(obj_background, var::monolithLevel, 3);
        ObjSet(obj_background, var::lightState, 1);
        if (!instance_exists(obj_light_scanner)) instance_create(x, y, obj_light_scanner);
    }
}

// Beside each crew member, nine of its values.
GAME_EVENT(obj_debuger_Draw_0)
{
    if (!Shown()) return;
    draw_set_colour(0);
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
        const double px = Num(x), py = Num(y);
        for (const auto& r : kRows) draw_text(px + 110, py + r.dy, Labelled(r.label, c.V(r.slot)));
    }
}

// The mouse in the room (red) and the game's own cursor (green).
GAME_EVENT(obj_debuger_Draw_73)
{
    if (!Shown()) return;
    draw_set_colour(255);
    draw_circle(mouse_x, mouse_y, 15, false);
    draw_set_colour(32768);
    draw_circle(mouseX, mouseY, 15, false);
}

GAME_EVENT(obj_debuger_Draw_64)
{
    draw_set_halign(0);
    draw_set_valign(0);
    draw_set_font(font_debug);
    draw_set_colour(8421504);
    if (!Shown()) return;
    draw_set_alpha(1);
    const Val effect = ObjGet(obj_varnholt, var::varnoltEffect);
    const Val rowLength = array_length_2d(effect, 1);
    const Val height = array_height_2d(effect);
    const Val weather = c.Call(fn::round, {ObjGet(obj_game_control, var::weather)});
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
        {120, "temp[2] : ", Element(obj_game_control, var::temp, 2)},
        {140, "temp[3] : ", Element(obj_game_control, var::temp, 3)},
        {160, "temp[4]: ", Element(obj_game_control, var::temp, 4)},
        {180, "global.temp: ", temperature},
        {200, "array_length_2d(0,obj_varnholt.varnoltEffect): ", rowLength},
        {220, "array_height_2d(0,obj_varnholt.varnoltEffect): ", height},
        {240, "deltaTime: ", deltaTime},
        {260, "obj_camera.presetPosition: ", Val::Undefined()},
        {280, "global.notifications:", notifications},
        {300, "weather: ", weather},
        {320, "blizzard: ", ObjGet(obj_Weather, var::blizzard)},
        {340, "characterList[2]: ", Element(obj_story, var::characterList, 2)},
        {360, "characterList[3]: ", Element(obj_story, var::characterList, 3)},
        {400, "audioPosition: ", ObjGet(obj_story, var::audioPosition)},
        {420, "audioLenght: ", ObjGet(obj_story, var::audioLenght)},
        {440, "audioVoice: ", ObjGet(obj_story, var::audioVoice)},
    };
    // The camera's line has a label only.
    for (const auto& r : rows) draw_text(0, r.y, r.y == 260 ? r.label : Labelled(r.label, r.value));
}
