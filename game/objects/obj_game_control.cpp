// obj_game_control: a game in progress. Create resets the game's state;
// Step runs the phases in their fixed order (pointer, pause menu, clock,
// temperature and forecast, wind, earthquakes, weather, jump navigation);
// Draw GUI draws the tooltip box and the top band.
#include <string>

#include "kit/Helpers.h"
#include "kit/Kit.h"
#include "scripts/game_room.h"

using namespace kit;

namespace {

constexpr int vk_escape = 27;
constexpr int gp_axislh = 32785, gp_axisrh = 32787;

Val Round(Ctx& c, const RValue& v) { return Val(c.Call(fn::round, {Val(v)})); }
Val Range(Ctx& c, const Val& a, const Val& b) { return Val(c.Call(fn::irandom_range, {a, b})); }
Val Temp(Ctx& c, int i) { return ElementOf(c.V(var::temp), i); }
void SetTemp(Ctx& c, int i, const Val& v) { SetElement(c.V(var::temp), i, v.v); }
int Truncated(const RValue& v) { return int(Num(v)); }

// a < b and a >= b for two computed values, by the three-way comparison.
bool Less(const Val& a, const Val& b) { return Lt(a.v, Num(b.v)); }
bool AtLeast(const Val& a, const Val& b) { return Ge(a.v, Num(b.v)); }

// Phase 1: the pointer in mouse mode, the pad's pointer object otherwise.
void Pointer(Ctx& c)
{
    if (GIs(c, var::controler, 0)) {
        c.SetG(var::mouseX, c.B(bvar::mouse_x).v);
        c.SetG(var::mouseY, c.B(bvar::mouse_y).v);
    } else if (!True(c.Call(fn::instance_exists, {obj_pad_camera}))) {
        c.Call(fn::instance_create, {Val(c.G(var::mouseX)), Add(c.G(var::mouseY), Val(100).v), obj_pad_camera});
    }
}

// Phase 3.
void PauseMenu(Ctx& c)
{
    const bool asked = True(c.Call(fn::keyboard_check_pressed, {vk_escape})) || GIs(c, var::home, 1);
    if (asked && Eq(ObjGet(obj_control_panel, var::showHelp).v, 0)) {
        if (GIs(c, var::pauseMenu, 0)) c.SetG(var::pauseTemp, c.G(var::pause));
        if (GIs(c, var::pauseMenu, 1)) c.SetG(var::pause, c.G(var::pauseTemp));
        c.SetG(var::pauseMenu, Mod(Add(c.G(var::pauseMenu), Val(1).v).v, Val(2).v).v);
        ObjSet(obj_control_panel, var::menuPosition, Val(1).v);
    }
    if (GIs(c, var::pauseMenu, 1)) c.SetG(var::pause, Val(1).v);
}

// Phases 4 to 9: frame length, tick flags, clock, day flag, hour tick and
// the night and day sounds.
void Clock(Ctx& c)
{
    const Val speed = c.B(bvar::room_speed);
    c.SetG(var::deltaTime, Mul(Div(speed.v, Val(1000000).v).v, c.B(bvar::delta_time).v).v);

    if (!GIs(c, var::timeChange, 0)) c.SetG(var::timeChange, Val(0).v);
    if (!GIs(c, var::dayChange, 0)) c.SetG(var::dayChange, Val(0).v);

    if (Lt(c.G(var::time), 24) && GIs(c, var::pause, 0)) {
        c.SetG(var::time, Add(c.G(var::time), Div(c.V(var::secondsRatio), Val(10).v).v).v);
    } else if (GIs(c, var::pause, 0)) {
        c.SetG(var::time, Val(0).v);
        c.Set(var::tempTime, Val(0).v);
        GInc(c, var::dayCounter, 1);
        GInc(c, var::dayChange, 1);
    }

    const Val hour = Round(c, c.G(var::time));
    const bool daytime = AtLeast(hour, Val(c.G(var::dayHour))) && Less(hour, Val(c.G(var::nightHour)));
    c.SetG(var::day, Val(daytime ? 1 : 0).v);

    if (Less(Round(c, c.V(var::tempTime)), Round(c, c.G(var::time)))) {
        GInc(c, var::timeChange, 1);
        c.Set(var::tempTime, c.G(var::time));
    }

    if (GIs(c, var::timeChange, 1)) {
        const Val now = Round(c, c.G(var::time));
        if (Same(now.v, c.G(var::nightHour))) c.Call(fn::audio_play_sound, {snd_night, 1, false});
        if (Same(now.v, c.G(var::dayHour))) c.Call(fn::audio_play_sound, {snd_day, 1, false});
    }
}

// Phase 10: the temperature drifts towards the day's target, colder at night.
void TemperatureDrift(Ctx& c)
{
    auto toward = [&](double factor, double rate) {
        const Val target = Mul(Temp(c, 0).v, Val(factor).v);
        c.SetG(var::temperature, Val(c.Call(fn::lerp, {Val(c.G(var::temperature)), target, rate})).v);
    };
    const bool running = GIs(c, var::pause, 0);
    if (running && GIs(c, var::day, 1)) toward(1, 0.002);
    const bool night = running && GIs(c, var::day, 0);
    if (night && GIs(c, var::survival, 0) && GIs(c, var::difficulty, 1)) toward(1.2, 0.001);
    if (night && GIs(c, var::survival, 0) && GIs(c, var::difficulty, 2)) toward(1.5, 0.001);
    if (night && GIs(c, var::survival, 1)) toward(2.5, 0.001);
}

// Phase 11: an hour before dawn every day moves one place forward and a new
// last day is drawn, colder as the game goes on.
void ForecastRoll(Ctx& c)
{
    const Val dawnBefore = Sub(c.G(var::dayHour), Val(1).v);
    if (!(Same(Round(c, c.G(var::time)).v, dawnBefore.v) && GIs(c, var::timeChange, 1))) return;
    auto length = [&] { return Num(Val(c.Call(fn::array_length_1d, {Val(c.V(var::temp))})).v); };
    c.Set(var::i, Val(0).v);
    while (Lt(c.V(var::i), length() - 1)) {
        const int i = Truncated(c.V(var::i));
        SetTemp(c, i, Temp(c, i + 1));
        Inc(c, var::i, 1);
    }
    const int n = int(length());
    if (n < 2) return;
    const Val before = Temp(c, n - 2);
    SetTemp(c, n - 1, Range(c, Sub(before.v, Val(4).v), Add(before.v, Val(2).v)));
    const Val low = Sub(Val(-70).v, c.G(var::dayCounter));
    const Val high = Sub(Val(-20).v, Div(c.G(var::dayCounter), Val(2).v).v);
    SetTemp(c, n - 1, Val(c.Call(fn::clamp, {Temp(c, n - 1), low, high})));
    SetTemp(c, n - 1, Round(c, Temp(c, n - 1).v));
}

// Phase 12: the wind ambience is quieter inside the base at close zoom.
void WindVolume(Ctx& c)
{
    const Val camX = ObjGetB(obj_camera, bvar::x);
    const Val zoom = ObjGet(obj_camera, var::zoom);
    const Val wind(c.G(var::wind));
    if (Ge(camX.v, 7700) && Le(camX.v, 10400) && Eq(zoom.v, 2)) {
        if (Gt(camX.v, 7700) && Lt(camX.v, 10400))
            c.Call(fn::audio_sound_gain, {Val(c.V(var::windSound)), Div(wind.v, Val(10).v), 100});
    } else {
        c.Call(fn::audio_sound_gain, {Val(c.V(var::windSound)), Div(wind.v, Val(4).v), 100});
    }
    if (!True(c.Call(fn::audio_is_playing, {snd_ambient_wind})))
        c.Set(var::windSound, Val(c.Call(fn::audio_play_sound, {snd_ambient_wind, 0, 10})).v);
}

// Phase 13: on daytime hour ticks from the third day, at close zoom.
void EarthquakeRoll(Ctx& c)
{
    if (!(GIs(c, var::timeChange, 1) && GIs(c, var::day, 1) && Gt(c.G(var::dayCounter), 2))) return;
    Val q = Sub(Val(20).v, Round(c, Div(c.G(var::dayCounter), Val(3).v).v).v);
    q = Val(c.Call(fn::clamp, {q, 0, 10}));
    if (Eq(ObjGet(obj_camera, var::zoom).v, 2) && GIs(c, var::pause, 0))
        c.SetG(var::earthquake, Range(c, Val(0), q).v);
    if (GIs(c, var::earthquake, 1) && !True(c.Call(fn::instance_exists, {obj_screenshake})))
        c.Call(fn::instance_create, {c.B(bvar::x), c.B(bvar::y), obj_screenshake});
}

// Phase 14: the weather is drawn at dusk, dawn and noon; cold makes a
// blizzard.
void WeatherChoice(Ctx& c)
{
    if (!GIs(c, var::timeChange, 1)) return;
    const Val hour = Round(c, c.G(var::time));
    auto choose = [&](std::initializer_list<Val> kinds) { c.Set(var::weather, Val(c.Call(fn::choose, kinds)).v); };
    if (Same(hour.v, c.G(var::nightHour)) && GIs(c, var::survival, 0)) choose({0, 1});
    else if (Same(hour.v, c.G(var::nightHour)) && GIs(c, var::survival, 1)) choose({1, 2, 3});
    else if (Same(hour.v, c.G(var::dayHour))) choose({0, 0, 1, 1, 2});
    else if (Eq(hour.v, 13)) choose({0, 0, 1, 1, 2, 2});
    if (Le(c.G(var::temperature), -64)) c.Set(var::weather, Val(3).v);
    if (Gt(c.G(var::temperature), -64) && Is(c, var::weather, 3)) choose({1, 2});
    if (GIs(c, var::survival, 1)) c.Set(var::weather, Val(c.Call(fn::clamp, {Val(c.V(var::weather)), 1, 3})).v);
}

// Phase 15: a changed weather is applied once to the wind and the world.
void WeatherApply(Ctx& c)
{
    if (Same(c.V(var::checkWeather), c.V(var::weather))) return;
    auto world = [&](double windFactor, double fog, double blizzard) {
        ObjSet(obj_Weather, var::targetVelocityX, Mul(Val(-windFactor).v, c.G(var::wind)).v);
        ObjSet(obj_Weather, var::FogActive, Val(fog).v);
        ObjSet(obj_Weather, var::blizzard, Val(blizzard).v);
    };
    if (Is(c, var::weather, 0)) {
        c.SetG(var::wind, Val(3).v);
        world(0, 0, 0);
    } else if (Is(c, var::weather, 1)) {
        c.SetG(var::wind, Val(4).v);
        world(4, 0, 0);
    } else if (Is(c, var::weather, 2)) {
        c.SetG(var::wind, Val(4).v);
        world(5, 1, 0);
    } else if (Is(c, var::weather, 3)) {
        c.SetG(var::wind, Val(5).v);
        const Val howl(c.Call(fn::choose, {snd_hoshin2, snd_hoshin3, snd_hoshin4}));
        c.Call(fn::audio_play_sound, {howl, 0, false});
        world(9, 1, 0.8);
    }
    c.Set(var::checkWeather, c.V(var::weather));
}

bool Flag(Ctx& c, int global) { return Truncated(c.G(global)) > 0; }
bool PadInScene() { return Eq(ObjGet(obj_pad_camera, var::position).v, -1); }
Val CameraTargetX() { return ObjGet(obj_camera, var::targetX); }
Val CameraZoom() { return ObjGet(obj_camera, var::zoom); }

void ClearCrewHover(Ctx& c)
{
    for (With w(c, obj_parent_character); w.Valid(); w.Next()) c.Set(var::mouseOver, Val(0).v);
}

// Adds x and id of every live instance of target inside the room.
void Gather(Ctx& c, int32_t target, bool heaters)
{
    const int32_t list = Truncated(c.V(var::ds_active_list));
    const int32_t ids = Truncated(c.V(var::ds_instance_list));
    const Val width = c.B(bvar::room_width);
    for (With w(c, target); w.Valid(); w.Next()) {
        if (heaters) {
            const Val sprite = c.B(bvar::sprite_index);
            if ((Eq(sprite.v, spr_heater1) || Eq(sprite.v, spr_heater2)) && Le(c.V(var::damage), 0)) continue;
        }
        const Val x = c.B(bvar::x);
        if (Gt(x.v, 0) && Lt(x.v, Num(width.v))) {
            c.Call(fn::ds_list_add, {list, x});
            c.Call(fn::ds_list_add, {ids, c.B(bvar::id)});
        }
    }
}

// Phase 19: jumps to the previous or next point of interest and scrolling.
void JumpNavigation(Ctx& c)
{
    if (!GIs(c, var::pauseMenu, 0)) return;
    if (Lt(c.V(var::ds_active_list), 0)) return;  // freed: the room is being left
    if (GIs(c, var::controler, 1)) {
        if (Flag(c, var::triggerLeftReleased) || (Flag(c, var::leftReleased) && PadInScene())) {
            c.Set(var::listActive, Val(1).v);
            c.Set(var::listTimer, Val(0).v);
            ClearCrewHover(c);
        } else if (Flag(c, var::triggerRightReleased) || (Flag(c, var::rightReleased) && PadInScene())) {
            c.Set(var::listActive, Val(2).v);
            c.Set(var::listTimer, Val(0).v);
            ClearCrewHover(c);
        }
    } else if (GIs(c, var::controler, 0)) {
        if (Gt(c.G(var::left), 0.5)) {
            c.Set(var::listActive, Val(1).v);
            c.Set(var::listTimer, Val(2).v);
        } else if (Gt(c.G(var::right), 0.5)) {
            c.Set(var::listActive, Val(2).v);
            c.Set(var::listTimer, Val(2).v);
        }
    }

    if (GIs(c, var::controler, 1)) {
        const double axis = Num(Val(c.Call(fn::gamepad_axis_value, {0, gp_axislh})).v);
        const bool left = Flag(c, var::triggerLeft) || ((Flag(c, var::leftPressed) || axis < -0.4) && PadInScene());
        bool acted = false;
        if (left && Is(c, var::listActive, 0)) {
            Inc(c, var::listTimer, 0.1);
            if (Gt(c.V(var::listTimer), 1))
                ObjSet(obj_camera, var::targetX, Sub(CameraTargetX().v, Div(Val(70).v, CameraZoom().v).v).v);
            acted = true;
        }
        if (!acted) {
            const bool right =
                Flag(c, var::triggerRight) || ((Flag(c, var::rightPressed) || axis > 0.4) && PadInScene());
            if (right && Is(c, var::listActive, 0)) {
                Inc(c, var::listTimer, 0.1);
                if (Gt(c.V(var::listTimer), 1))
                    ObjSet(obj_camera, var::targetX, Add(CameraTargetX().v, Div(Val(70).v, CameraZoom().v).v).v);
            }
        }
    }

    if (!Is(c, var::listActive, 0)) {
        const int32_t list = Truncated(c.V(var::ds_active_list));
        c.Call(fn::ds_list_clear, {list});
        c.Call(fn::ds_list_clear, {Val(c.V(var::ds_instance_list))});
        Gather(c, obj_parent_active, true);
        Gather(c, obj_parent_character, false);
        const bool back = Is(c, var::listActive, 1);
        const Val probe = back ? Sub(CameraTargetX().v, Val(10).v) : Add(CameraTargetX().v, Val(10).v);
        if (back || Is(c, var::listActive, 2)) c.Call(fn::ds_list_add, {list, probe});
        c.Call(fn::ds_list_sort, {list, true});
        if (back) {
            const Val k(c.Call(fn::ds_list_find_index, {list, Sub(CameraTargetX().v, Val(10).v)}));
            if (Gt(k.v, 0))
                ObjSet(obj_camera, var::targetX, Val(c.Call(fn::ds_list_find_value, {list, Sub(k.v, Val(1).v)})).v);
        }
        if (Is(c, var::listActive, 2)) {
            const Val k(c.Call(fn::ds_list_find_index, {list, Add(CameraTargetX().v, Val(10).v)}));
            const Val size(c.Call(fn::ds_list_size, {list}));
            if (Lt(k.v, Num(size.v) - 1))
                ObjSet(obj_camera, var::targetX, Val(c.Call(fn::ds_list_find_value, {list, Add(k.v, Val(1).v)})).v);
        }
        if (True(c.Call(fn::instance_exists, {obj_pad_camera}))) ObjSet(obj_pad_camera, var::cameraMove, Val(1).v);
        c.Set(var::listActive, Val(0).v);
    }

    const double stick = Num(Val(c.Call(fn::gamepad_axis_value, {0, gp_axisrh})).v);
    if (stick > 0.2 || stick < -0.2) {
        const Val again(c.Call(fn::gamepad_axis_value, {0, gp_axisrh}));
        ObjSet(obj_camera, var::targetX,
               Add(CameraTargetX().v, Mul(again.v, Div(Val(70).v, CameraZoom().v).v).v).v);
    }
}

// Phase 2: the player leaves for the main menu; a normal game is saved.
void LeaveToMenu(Ctx& c)
{
    if (!GIs(c, var::gameExit, 1)) return;
    gameroom::FreeGameRoom(c);
    c.Call(fn::draw_enable_alphablend, {false});
    c.Call(fn::application_surface_enable, {false});
    c.Call(fn::audio_stop_all);
    if (GIs(c, var::survival, 0)) c.Script(scr::save_game);
    c.Call(fn::room_goto, {rm_mainmenu});
}

// Phase 16: the crew's life is counted every frame; 600 frames without any
// end the game.
void EndOfGame(Ctx& c)
{
    Val sum(c.V(var::lifeCounter));
    for (With w(c, obj_parent_character); w.Valid(); w.Next()) sum = Add(sum.v, c.V(var::life));
    c.Set(var::lifeCounter, sum.v);
    if (Is(c, var::lifeCounter, 0)) {
        Inc(c, var::endCounter, -1);
        c.SetG(var::monolith, ObjGet(obj_background, var::monolithLevel).v);
        if (Le(c.V(var::endCounter), 0)) {
            for (With w(c, postprocess); w.Valid(); w.Next()) c.Call(fn::instance_destroy, {c.B(bvar::id)});
            gameroom::FreeGameRoom(c);
            c.Call(fn::room_goto, {rm_gameover});
        }
    }
    c.Set(var::lifeCounter, Val(0).v);
}

// Phase 17: once a night, from the second day.
void AutomaticSave(Ctx& c)
{
    const bool hourOne = Eq(Round(c, c.G(var::time)).v, 1) && GIs(c, var::timeChange, 1);
    if (!(hourOne && Gt(c.G(var::dayCounter), 1) && GIs(c, var::survival, 0))) return;
    c.Script(scr::save_game);
    if (Is(c, var::loadingWheel, 0)) c.Set(var::loadingWheel, Val(-1).v);
}

// Phase 18: a continued game is loaded in the room's first frame. A file
// that load_game refuses takes the player back to the main menu.
void LoadContinued(Ctx& c)
{
    if (!GIs(c, var::loadGame, 1)) return;
    const Val loaded = c.Script(scr::load_game);
    c.SetG(var::loadGame, Val(0).v);
    if (Lt(loaded.v, 0)) {
        gameroom::FreeGameRoom(c);
        c.Call(fn::room_goto, {rm_mainmenu});
        return;
    }
    c.Call(fn::audio_stop_sound, {snd_music_mainmenu});
}

void Unlock(Ctx& c, int k)
{
    SetElement(c.G(var::achievment), k, Val(1).v);
    c.Call(fn::ini_open, {"achievments.ini"});
    c.Call(fn::ini_write_real, {"achievments", std::to_string(k), 1});
    c.Call(fn::ini_close);
    c.Call(fn::ds_list_add, {Val(c.G(var::achievementToUpload)), ElementOf(c.G(var::achievmentName), k)});
}

// Element k of the story's event flags; undefined before the story object
// has made them.
Val StoryEvent(int k)
{
    const Val flags = ObjGet(obj_story, var::event);
    if (RValue_Kind(&flags.v) != VALUE_ARRAY) return Val();
    const RValue* element = RValue_ArrayElementPtr(&flags.v, k);
    return element ? Val(*element) : Val();
}

// Phase 20: the conditions this object watches, in their order.
void Achievements(Ctx& c)
{
    const std::pair<bool, int> conditions[] = {
        {Eq(ObjGet(obj_wood, var::level).v, 10), 0},
        {Eq(ObjGet(obj_fridge, var::level).v, 10), 1},
        {Eq(ObjGet(obj_wastes, var::level).v, 10), 2},
        {Eq(ObjGet(obj_battery, var::level).v, 10), 3},
        {Eq(ObjGet(obj_weatherstation, var::level).v, 10), 4},
        {Eq(ObjGet(obj_furnance, var::heat).v, 1), 9},
        {Eq(StoryEvent(3).v, 1) && Eq(ObjGet(obj_story, var::showDialog).v, 0), 10},
        {GIs(c, var::dayCounter, 30), 15},
    };
    for (auto [met, k] : conditions)
        if (met && Eq(ElementOf(c.G(var::achievment), k).v, 0)) Unlock(c, k);
}

// Phase 21: the first day of survival shows its hint and keeps the story
// object at the positions survival uses.
void SurvivalOpening(Ctx& c)
{
    if (!(GIs(c, var::survival, 1) && Lt(c.G(var::dayCounter), 2))) return;
    if (!True(c.Call(fn::instance_exists, {obj_fader})) && Le(c.G(var::time), Num(c.G(var::dayHour)) + 1.3))
        c.Set(var::survivalMessage, Val(4).v);
    ObjSet(obj_story, var::storyIndex, Val(20).v);
    ObjSet(obj_story, var::tutorialIndex, Val(8).v);
}

// Phase 22: one queued achievement a frame goes to the store's client.
void UploadAchievement(Ctx& c)
{
    const Val queue(c.G(var::achievementToUpload));
    if (!Gt(c.Call(fn::ds_list_size, {queue}), 0)) return;
    if (!True(c.Call(fn::steam_initialised)) || !True(c.Call(fn::steam_stats_ready))) return;
    const Val a(c.Call(fn::ds_list_find_value, {queue, 0}));
    if (Eq(c.Call(fn::steam_get_achievement, {a}), 0)) c.Call(fn::steam_set_achievement, {a});
    c.Call(fn::ds_list_delete, {queue, 0});
}

} // namespace

GAME_EVENT(obj_game_control_Create_0)
{
    c.Call(fn::randomize);
    c.Call(fn::draw_set_alpha_test, {1});
    c.Call(fn::draw_set_alpha_test_ref_value, {0.1});

    const Val ww(c.Call(fn::window_get_width));
    const Val wh(c.Call(fn::window_get_height));
    const Val scale = Gt(Div(ww.v, wh.v).v, 1.88888888888889) ? Div(wh.v, Val(1080).v) : Div(ww.v, Val(1920).v);
    c.Call(fn::display_set_gui_maximise, {scale, scale, Val(c.G(var::offsetX)), Val(c.G(var::offsetY))});

    for (auto [slot, value] : {std::pair{var::day, 1.0}, {var::dayCounter, 1}, {var::time, 8}, {var::dayChange, 0},
                               {var::timeChange, 0}, {var::damage, 0}, {var::graveCount, 0}, {var::energy, 1},
                               {var::dayHour, 7}, {var::nightHour, 21}, {var::gameLenght, 30},
                               {var::lastSurvivor, 0}})
        c.SetG(slot, Val(value).v);

    c.Set(var::windSound, Val(c.Call(fn::audio_play_sound, {snd_ambient_wind, 0, 10})).v);
    c.Call(fn::audio_sound_gain, {Val(c.V(var::windSound)), 0, 0});
    c.SetG(var::wind, Val(3).v);
    if (GIs(c, var::survival, 0)) c.SetG(var::temperature, Range(c, -21, -19).v);
    else c.SetG(var::temperature, Range(c, -52, -48).v);
    c.SetG(var::earthquake, Val(0).v);
    c.Set(var::weather, Val(GIs(c, var::survival, 0) ? 0 : 1).v);
    c.Set(var::checkWeather, Val(0).v);

    c.Set(var::temp, Val().v);  // the slot exists before its elements are written
    c.Set(var::i, Val(1).v);
    while (Lt(c.V(var::i), 5)) {
        const int i = Truncated(c.V(var::i));
        SetTemp(c, 0, Val(c.G(var::temperature)));
        const Val before = Temp(c, i - 1);
        SetTemp(c, i, Range(c, Sub(before.v, Val(2).v), Add(before.v, Val(1).v)));
        Inc(c, var::i, 1);
    }
    SetTemp(c, 3, Range(c, -68, -66));
    if (GIs(c, var::survival, 0)) SetTemp(c, 4, Range(c, -22, -18));
    if (GIs(c, var::survival, 1)) SetTemp(c, 4, Range(c, -56, -52));

    c.Set(var::survivalMessage, Val(0).v);
    c.SetG(var::ui, Val(0).v);
    c.SetG(var::tooltip, Val("żźćńśąłęó").v);
    for (int slot : {var::gameOver, var::monolith, var::pause, var::pauseMenu, var::pauseTemp, var::gameExit,
                     var::deltaTime})
        c.SetG(slot, Val(0).v);
    c.SetG(var::mouseX, c.B(bvar::mouse_x).v);
    c.SetG(var::mouseY, c.B(bvar::mouse_y).v);

    c.Set(var::ds_active_list, Val(c.Call(fn::ds_list_create)).v);
    c.Set(var::ds_instance_list, Val(c.Call(fn::ds_list_create)).v);
    c.Set(var::listTimer, Val(0).v);
    c.Set(var::listActive, Val(0).v);
    c.Set(var::endCounter, Val(600).v);
    c.Set(var::lifeCounter, Val(0).v);
    c.Set(var::loadingWheel, Val(0).v);

    // learning becomes an array when it holds none (the set-up gives it a number).
    if (RValue_Kind(&c.G(var::learning)) != VALUE_ARRAY) c.SetG(var::learning, Val().v);
    for (int k = 0; k < 4; ++k) SetElement(c.G(var::learning), k, Val(0).v);

    c.Set(var::tempTime, c.G(var::time));
    c.Set(var::secondsRatio, Val(0.001).v);
    c.SetG(var::falloff_ref, Val(550).v);
    c.SetG(var::falloff_max, Val(1500).v);

    for (int scenery : {obj_background, obj_middlegorund_back, obj_middleground_front, obj_foreground})
        c.Call(fn::instance_create, {-30, -10, scenery});
    for (int voice : {snd_intro_1, snd_intro_2, snd_intro_3, snd_intro_4}) c.Call(fn::audio_stop_sound, {voice});

    c.Set(var::xx, Val(960).v);
    c.Set(var::yy, Val(990).v);
    c.Set(var::spacer, Val(30).v);
    c.Set(var::barColor, Val(c.Call(fn::make_colour_rgb, {26, 22, 27})).v);
    c.Set(var::descriptionOffset, Val(0).v);
    c.Set(var::descriptionWidth, Val(0).v);
}

GAME_EVENT(obj_game_control_Step_0)
{
    Pointer(c);            // 1
    LeaveToMenu(c);        // 2
    PauseMenu(c);          // 3
    Clock(c);              // 4-9
    TemperatureDrift(c);   // 10
    ForecastRoll(c);       // 11
    WindVolume(c);         // 12
    EarthquakeRoll(c);     // 13
    WeatherChoice(c);      // 14
    WeatherApply(c);       // 15
    EndOfGame(c);          // 16
    AutomaticSave(c);      // 17
    LoadContinued(c);      // 18
    JumpNavigation(c);     // 19
    Achievements(c);       // 20
    SurvivalOpening(c);    // 21
    UploadAchievement(c);  // 22
}

GAME_EVENT(obj_game_control_Draw_64)
{
    const Val tip(c.G(var::tooltip));
    if (GIs(c, var::ui, 1) && !(IsString(tip.v) && Text(tip.v) == "empty")) {
        c.Call(fn::draw_set_font, {double(Truncated(c.G(var::fontDescription)))});
        c.Set(var::descriptionWidth, Val(c.Call(fn::string_width, {tip})).v);
        c.Set(var::descriptionOffset, Val(Lt(c.V(var::descriptionWidth), 900) ? 0 : -40).v);
        c.Call(fn::draw_set_colour, {Val(c.V(var::barColor))});
        const double w = Num(Val(c.Call(fn::string_width, {tip})).v);
        const double cx = Num(c.V(var::xx)), spacer = Num(c.V(var::spacer));
        const double y0 = Num(c.V(var::yy)) + Num(c.V(var::descriptionOffset));
        auto f = [](double v) { return double(float(v)); };
        c.Call(fn::draw_rectangle, {f(cx - w / 2 - spacer), f(y0), f(cx + w / 2 + spacer), f(y0 + 59), false});
        c.Call(fn::draw_sprite, {spr_ui_description_right, 0, f(cx + w / 2 + spacer + 1), f(y0)});
        c.Call(fn::draw_sprite, {spr_ui_description_left, 0, f(cx - w / 2 - spacer), f(y0)});
        c.Call(fn::draw_set_halign, {1});
        c.Call(fn::draw_set_valign, {1});
        c.Call(fn::draw_set_colour, {16777215});
        c.Call(fn::draw_text, {f(cx), f(y0 + 30), tip});
    }
    c.Call(fn::draw_set_valign, {0});
    c.Call(fn::draw_set_colour, {0});
    c.Call(fn::draw_rectangle, {-10, -100, Val(c.Call(fn::window_get_width)), 0, false});
}
