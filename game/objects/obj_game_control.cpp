// obj_game_control: a game in progress. Create resets the game's state;
// Step runs the phases in their fixed order (pointer, pause menu, clock,
// temperature and forecast, wind, earthquakes, weather, jump navigation);
// Draw GUI draws the tooltip box and the top band.
#include <string>
#include <utility>

#include "kit/Script.h"
#include "scripts/game_room.h"

using namespace kit;
using namespace kit::script;

namespace {

// Derives the state of the whole game from one clock. Clock raises timeChange for a single step at
// each new hour, and forecast, earthquakes, weather choice and saving act on that flag, so they
// have to follow it within the same Step. The forecast sets where the temperature drifts, the
// temperature can force the weather, and a changed weather is passed on to the wind and
// obj_Weather. Three phases can leave the room; they free the room's resources first, yet the
// phases after them still run to the end of that Step.
constexpr int vk_escape = 27;
constexpr int gp_axislh = 32785, gp_axisrh = 32787;

const SelfVar windSound{var::windSound}, weather{var::weather}, checkWeather{var::checkWeather}, temp{var::temp},
    i{var::i}, tempTime{var::tempTime}, secondsRatio{var::secondsRatio}, survivalMessage{var::survivalMessage},
    ds_active_list{var::ds_active_list}, ds_instance_list{var::ds_instance_list}, listTimer{var::listTimer},
    listActive{var::listActive}, endCounter{var::endCounter}, lifeCounter{var::lifeCounter},
    loadingWheel{var::loadingWheel}, xx{var::xx}, yy{var::yy}, spacer{var::spacer}, barColor{var::barColor},
    descriptionOffset{var::descriptionOffset}, descriptionWidth{var::descriptionWidth}, mouseOver{var::mouseOver},
    life{var::life}, damage{var::damage};
const GlobalVar controler{var::controler}, mouseX{var::mouseX}, mouseY{var::mouseY}, home{var::home},
    pauseMenu{var::pauseMenu}, pauseTemp{var::pauseTemp}, deltaTime{var::deltaTime}, timeChange{var::timeChange},
    dayChange{var::dayChange}, dayCounter{var::dayCounter}, dayHour{var::dayHour}, nightHour{var::nightHour},
    day{var::day}, temperature{var::temperature}, survival{var::survival}, difficulty{var::difficulty},
    wind{var::wind}, earthquake{var::earthquake}, triggerLeftReleased{var::triggerLeftReleased},
    leftReleased{var::leftReleased}, triggerRightReleased{var::triggerRightReleased},
    rightReleased{var::rightReleased}, left{var::left}, right{var::right}, triggerLeft{var::triggerLeft},
    leftPressed{var::leftPressed}, triggerRight{var::triggerRight}, rightPressed{var::rightPressed},
    gameExit{var::gameExit}, monolith{var::monolith}, loadGame{var::loadGame},
    achievementToUpload{var::achievementToUpload}, tooltip{var::tooltip}, ui{var::ui},
    fontDescription{var::fontDescription}, offsetX{var::offsetX}, offsetY{var::offsetY}, graveCount{var::graveCount},
    energy{var::energy}, gameLenght{var::gameLenght}, lastSurvivor{var::lastSurvivor}, gameOver{var::gameOver},
    learning{var::learning}, falloff_ref{var::falloff_ref}, falloff_max{var::falloff_max};
// damage exists twice: the plain name above is a variable of the current instance, global::damage
// is the game-wide one.
struct global {
    static constexpr GlobalVar time{var::time}, pause{var::pause}, damage{var::damage};
};

// Hours in these phases are rounded, not cut off, so an hour begins at about half past the one
// before: a time of 6.6 already counts as 7, and the day flag rises then.
Val Round(const Val& v) { return Current().Call(fn::round, {v}); }
// temp[k] of self, read and written in place.
Val Temp(Ctx& c, int k) { return ElementOf(c.V(var::temp), k); }
void SetTemp(Ctx& c, int k, const Val& v) { SetElement(c.V(var::temp), k, v); }

// Phase 1: the pointer in mouse mode, the pad's pointer object otherwise.
void Pointer()
{
    if (controler == 0) {
        mouseX = mouse_x;
        mouseY = mouse_y;
    } else if (!instance_exists(obj_pad_camera)) {
        // The pad's object is created once, 100 below the last pointer position; after that this
        // phase leaves the pointer alone.
        instance_create(mouseX, mouseY + 100, obj_pad_camera);
    }
}

// Phase 3.
void PauseMenu()
{
    const bool asked = keyboard_check_pressed(vk_escape) || home == 1;
    if (asked && ObjGet(obj_control_panel, var::showHelp) == 0) {
        // Both tests use pauseMenu from before the switch below. pauseTemp keeps the pause state
        // from before the menu opened, so a game that was already paused is still paused when the
        // menu closes.
        if (pauseMenu == 0) pauseTemp = global::pause;
        if (pauseMenu == 1) global::pause = pauseTemp;
        pauseMenu = (pauseMenu + 1) % 2;
        ObjSet(obj_control_panel, var::menuPosition, 1);
    }
    // Repeated in each step while the menu is open, and ahead of Clock, so time stands still from
    // the very step that opens it.
    if (pauseMenu == 1) global::pause = 1;
}

// Phases 4 to 9: frame length, tick flags, clock, day flag, hour tick and
// the night and day sounds.
void Clock()
{
    // delta_time is in microseconds, so the result is 1 for a frame that is on schedule. At a room
    // speed of 60, a frame of 33333 microseconds gives about 2.
    deltaTime = room_speed / 1000000 * delta_time;

    // Cleared before the clock moves, so each flag lasts from this phase to the same phase of the
    // next step.
    if (!(timeChange == 0)) timeChange = 0;
    if (!(dayChange == 0)) dayChange = 0;

    if (global::time < 24 && global::pause == 0) {
        // With the secondsRatio of 0.001 from Create, a step adds 0.0001 hours, so an hour takes
        // about 10000 steps. The clock counts steps and does not use deltaTime.
        global::time += secondsRatio / 10;
    } else if (global::pause == 0) {
        global::time = 0;
        // tempTime has to go back together with the time. Left near 23.5, it would round above
        // each early hour of the new day and hold back the ticks.
        tempTime = 0;
        dayCounter += 1;
        dayChange += 1;
    }

    const Val hour = Round(global::time);
    day = hour >= Num(dayHour) && hour < Num(nightHour) ? 1 : 0;

    // tempTime is the time of the last tick, so a tick comes when the rounded hour passes it. From
    // 8.0 the next one comes just after 8.5, as hour 9. Midnight itself gives none, since both are
    // 0 then.
    if (Round(tempTime) < Num(Round(global::time))) {
        timeChange += 1;
        tempTime = global::time;
    }

    if (timeChange == 1) {
        const Val now = Round(global::time);
        if (now == nightHour) audio_play_sound(snd_night, 1, false);
        if (now == dayHour) audio_play_sound(snd_day, 1, false);
    }
}

// Phase 10: the temperature drifts towards the day's target, colder at night.
void TemperatureDrift(Ctx& c)
{
    auto toward = [&](double factor, double rate) {
        // Temperatures are below zero, so a factor above 1 makes the target colder: -20 with 1.5
        // gives -30. Each step closes a fixed share of the gap, so the drift is fast at first and
        // slows near the target.
        const Val target = Temp(c, 0) * factor;
        temperature = lerp(temperature, target, rate);
    };
    const bool running = global::pause == 0;
    if (running && day == 1) toward(1, 0.002);
    const bool night = running && day == 0;
    if (night && survival == 0 && difficulty == 1) toward(1.2, 0.001);
    if (night && survival == 0 && difficulty == 2) toward(1.5, 0.001);
    if (night && survival == 1) toward(2.5, 0.001);
}

// Phase 11: an hour before dawn every day moves one place forward and a new
// last day is drawn, colder as the game goes on.
void ForecastRoll(Ctx& c)
{
    // With dayHour at 7 this is the tick of hour 6. Without timeChange the forecast would roll in
    // every step of that hour.
    if (!(Round(global::time) == dayHour - 1 && timeChange == 1)) return;
    auto length = [] { return Num(array_length_1d(temp)); };
    i = 0;
    while (i < length() - 1) {
        const int k = int(Num(i));
        // Each element takes its right neighbour, going upwards so that no value is overwritten
        // before it is copied: a, b, c, d, e becomes b, c, d, e, e. The last one is then drawn
        // anew.
        SetTemp(c, k, Temp(c, k + 1));
        i += 1;
    }
    const int n = int(length());
    if (n < 2) return;
    const Val before = Temp(c, n - 2);
    // The new day stays close to the one before it: after -30 it lies between -34 and -28.
    SetTemp(c, n - 1, irandom_range(before - 4, before + 2));
    // Both limits sink with the day count: day 10 allows -80 to -25. On odd days the upper limit
    // ends in a half, such as -22.5 on day 5, so the result is rounded at the end.
    const Val low = -70 - dayCounter;
    const Val high = -20 - dayCounter / 2;
    SetTemp(c, n - 1, clamp(Temp(c, n - 1), low, high));
    SetTemp(c, n - 1, Round(Temp(c, n - 1)));
}

// Phase 12: the wind ambience is quieter inside the base at close zoom.
void WindVolume()
{
    const Val camX = ObjGetB(obj_camera, bvar::x);
    const Val zoom = ObjGet(obj_camera, var::zoom);
    if (camX >= 7700 && camX <= 10400 && zoom == 2) {
        // Inside the base a wind of 4 gives a gain of 0.4, elsewhere 1. Exactly on either border
        // the gain stays as it was.
        if (camX > 7700 && camX < 10400) audio_sound_gain(windSound, wind / 10, 100);
    } else {
        audio_sound_gain(windSound, wind / 4, 100);
    }
    // A restarted sound gets a new handle, and its gain is set from the next step on.
    if (!audio_is_playing(snd_ambient_wind)) windSound = audio_play_sound(snd_ambient_wind, 0, 10);
}

// Phase 13: on daytime hour ticks from the third day, at close zoom.
void EarthquakeRoll()
{
    if (!(timeChange == 1 && day == 1 && dayCounter > 2)) return;
    // The roll hits 1 with a chance of 1 in q + 1. On day 3, 20 - 1 is limited to 10, so the
    // chance is 1 in 11; on day 36, 20 - 12 = 8 gives 1 in 9. Once q is 0 the roll cannot give 1.
    Val q = 20 - Round(dayCounter / 3);
    q = clamp(q, 0, 10);
    if (ObjGet(obj_camera, var::zoom) == 2 && global::pause == 0) earthquake = irandom_range(0, q);
    if (earthquake == 1 && !instance_exists(obj_screenshake)) instance_create(x, y, obj_screenshake);
}

// Phase 14: the weather is drawn at dusk, dawn and noon; cold makes a
// blizzard.
void WeatherChoice()
{
    if (!(timeChange == 1)) return;
    const Val hour = Round(global::time);
    if (hour == nightHour && survival == 0) weather = choose(0, 1);
    else if (hour == nightHour && survival == 1) weather = choose(1, 2, 3);
    else if (hour == dayHour) weather = choose(0, 0, 1, 1, 2);
    else if (hour == 13) weather = choose(0, 0, 1, 1, 2, 2);
    // These corrections run on every hour tick, not just at the three drawing hours, and overrule
    // the draw. At -64 or below the weather is a blizzard; above that a 3, even one just drawn,
    // turns into 1 or 2. Survival then raises 0 to 1, so it has no clear weather.
    if (temperature <= -64) weather = 3;
    if (temperature > -64 && weather == 3) weather = choose(1, 2);
    if (survival == 1) weather = clamp(weather, 1, 3);
}

// Phase 15: a changed weather is applied once to the wind and the world.
void WeatherApply()
{
    // checkWeather is the weather last applied. Without this test a blizzard would start another
    // howl in every step.
    if (checkWeather == weather) return;
    auto world = [](double windFactor, double fog, double blizzard) {
        // Uses the new wind, so each case has to set wind before calling world. Weather 2 gives -5
        // * 4 = -20, the blizzard -9 * 5 = -45.
        ObjSet(obj_Weather, var::targetVelocityX, -windFactor * wind);
        ObjSet(obj_Weather, var::FogActive, fog);
        ObjSet(obj_Weather, var::blizzard, blizzard);
    };
    if (weather == 0) {
        wind = 3;
        world(0, 0, 0);
    } else if (weather == 1) {
        wind = 4;
        world(4, 0, 0);
    } else if (weather == 2) {
        wind = 4;
        world(5, 1, 0);
    } else if (weather == 3) {
        wind = 5;
        const Val howl = choose(snd_hoshin2, snd_hoshin3, snd_hoshin4);
        audio_play_sound(howl, 0, false);
        world(9, 1, 0.8);
    }
    checkWeather = weather;
}

// Cuts off the fraction first, so 0.5 counts as not set.
bool Flag(const GlobalVar& g) { return int(Num(g)) > 0; }
// Left, right and the left stick steer the camera only while this holds; the triggers do so
// regardless.
bool PadInScene() { return ObjGet(obj_pad_camera, var::position) == -1; }
Val CameraTargetX() { return ObjGet(obj_camera, var::targetX); }
Val CameraZoom() { return ObjGet(obj_camera, var::zoom); }

void ClearCrewHover(Ctx& c)
{
    // Inside a With loop the plain handles mean the instance being visited, so this clears
    // mouseOver on each crew member and not on the game control.
    for (With w(c, obj_parent_character); w.Valid(); w.Next()) mouseOver = 0;
}

// Adds x and id of every live instance of target inside the room.
void Gather(Ctx& c, int32_t target, bool heaters)
{
    // The list handles and the room width are read before the loop, because inside it
    // ds_active_list would be looked up on the visited instance.
    const int32_t list = int32_t(Num(ds_active_list));
    const int32_t ids = int32_t(Num(ds_instance_list));
    const Val width = room_width;
    for (With w(c, target); w.Valid(); w.Next()) {
        if (heaters) {
            const Val sprite = sprite_index;
            // A heater without damage is no point of interest; one with damage is.
            if ((sprite == spr_heater1 || sprite == spr_heater2) && damage <= 0) continue;
        }
        const Val px = x;
        if (px > 0 && px < Num(width)) {
            ds_list_add(list, px);
            ds_list_add(ids, id);
        }
    }
}

// Phase 19: jumps to the previous or next point of interest and scrolling.
void JumpNavigation(Ctx& c)
{
    if (!(pauseMenu == 0)) return;
    // A phase earlier in the same Step may have called FreeGameRoom, and the room change waits
    // until the event is over, so this phase can still be reached without lists.
    if (ds_active_list < 0) return;  // freed: the room is being left
    if (controler == 1) {
        // The pad jumps when a button is let go, because holding it down scrolls instead; the keys
        // jump as soon as left or right passes 0.5.
        if (Flag(triggerLeftReleased) || (Flag(leftReleased) && PadInScene())) {
            listActive = 1;
            listTimer = 0;
            ClearCrewHover(c);
        } else if (Flag(triggerRightReleased) || (Flag(rightReleased) && PadInScene())) {
            listActive = 2;
            listTimer = 0;
            ClearCrewHover(c);
        }
    } else if (controler == 0) {
        if (left > 0.5) {
            listActive = 1;
            listTimer = 2;
        } else if (right > 0.5) {
            listActive = 2;
            listTimer = 2;
        }
    }

    if (controler == 1) {
        const double axis = Num(gamepad_axis_value(0, gp_axislh));
        const bool toLeft = Flag(triggerLeft) || ((Flag(leftPressed) || axis < -0.4) && PadInScene());
        bool acted = false;
        if (toLeft && listActive == 0) {
            // At 0.1 a step the button has to be held for about ten steps before scrolling starts.
            // The distance shrinks with the zoom, 70 at zoom 1 and 35 at zoom 2.
            listTimer += 0.1;
            if (listTimer > 1) ObjSet(obj_camera, var::targetX, CameraTargetX() - 70 / CameraZoom());
            acted = true;
        }
        // Left takes precedence when both directions are held.
        if (!acted) {
            const bool toRight = Flag(triggerRight) || ((Flag(rightPressed) || axis > 0.4) && PadInScene());
            if (toRight && listActive == 0) {
                listTimer += 0.1;
                if (listTimer > 1) ObjSet(obj_camera, var::targetX, CameraTargetX() + 70 / CameraZoom());
            }
        }
    }

    if (!(listActive == 0)) {
        const int32_t list = int32_t(Num(ds_active_list));
        // Rebuilt for each jump, since the crew move and heaters can break or be repaired.
        ds_list_clear(list);
        ds_list_clear(ds_instance_list);
        Gather(c, obj_parent_active, true);
        Gather(c, obj_parent_character, false);
        const bool back = listActive == 1;
        // The camera's own position joins the list as a marker, and after sorting its neighbour is
        // the goal. With points 500, 900, 1400 and the camera at 900, going back inserts 890 and
        // finds 500, going on inserts 910 and finds 1400. The shift by 10 keeps the point the
        // camera is on from being its own goal.
        const Val probe = back ? CameraTargetX() - 10 : CameraTargetX() + 10;
        if (back || listActive == 2) ds_list_add(list, probe);
        ds_list_sort(list, true);
        if (back) {
            const Val k = ds_list_find_index(list, CameraTargetX() - 10);
            // Index 0 means that nothing lies further left, so the camera stays. The test for the
            // last index does the same on the right.
            if (k > 0) ObjSet(obj_camera, var::targetX, ds_list_find_value(list, k - 1));
        }
        if (listActive == 2) {
            const Val k = ds_list_find_index(list, CameraTargetX() + 10);
            const Val size = ds_list_size(list);
            if (k < Num(size) - 1) ObjSet(obj_camera, var::targetX, ds_list_find_value(list, k + 1));
        }
        if (instance_exists(obj_pad_camera)) ObjSet(obj_pad_camera, var::cameraMove, 1);
        listActive = 0;
    }

    const double stick = Num(gamepad_axis_value(0, gp_axisrh));
    // Inside 0.2 the stick counts as at rest; beyond that the speed grows with its deflection.
    if (stick > 0.2 || stick < -0.2) {
        const Val again = gamepad_axis_value(0, gp_axisrh);
        ObjSet(obj_camera, var::targetX, CameraTargetX() + again * (70 / CameraZoom()));
    }
}

// Phase 2: the player leaves for the main menu; a normal game is saved.
void LeaveToMenu(Ctx& c)
{
    if (!(gameExit == 1)) return;
    gameroom::FreeGameRoom(c);
    draw_enable_alphablend(false);
    application_surface_enable(false);
    audio_stop_all();
    // A survival game is not saved on leaving.
    if (survival == 0) c.Script(scr::save_game);
    room_goto(rm_mainmenu);
}

// Phase 16: the crew's life is counted every frame; 600 frames without any
// end the game.
void EndOfGame(Ctx& c)
{
    // The sum is kept in a local because inside the loop lifeCounter would mean the crew member's
    // variable. An empty crew also sums to 0 and starts the countdown, which lasts about ten
    // seconds at 60 steps a second.
    Val sum = lifeCounter;
    for (With w(c, obj_parent_character); w.Valid(); w.Next()) sum += life;
    lifeCounter = sum;
    if (lifeCounter == 0) {
        endCounter += -1;
        // Copied into a global, which outlives obj_background when the room changes.
        monolith = ObjGet(obj_background, var::monolithLevel);
        if (endCounter <= 0) {
            for (With w(c, postprocess); w.Valid(); w.Next()) instance_destroy(id);
            gameroom::FreeGameRoom(c);
            room_goto(rm_gameover);
        }
    }
    // The next count starts from this value, so it has to be 0 again.
    lifeCounter = 0;
}

// Phase 17: once a night, from the second day.
void AutomaticSave(Ctx& c)
{
    const bool hourOne = Round(global::time) == 1 && timeChange == 1;
    if (!(hourOne && dayCounter > 1 && survival == 0)) return;
    c.Script(scr::save_game);
    // A wheel that is already running is left alone.
    if (loadingWheel == 0) loadingWheel = -1;
}

// Phase 18: a continued game is loaded in the room's first frame. A file
// that load_game refuses takes the player back to the main menu.
void LoadContinued(Ctx& c)
{
    if (!(loadGame == 1)) return;
    const Val loaded = c.Script(scr::load_game);
    // Cleared before the result is looked at, so loading is tried once even when the file is
    // refused.
    loadGame = 0;
    if (loaded < 0) {
        gameroom::FreeGameRoom(c);
        room_goto(rm_mainmenu);
        // Ends this phase only; the remaining ones still run in this step, without the lists.
        return;
    }
    audio_stop_sound(snd_music_mainmenu);
}

void Unlock(Ctx& c, int k)
{
    // Marked in memory first: the conditions stay true for many steps, and this mark is what keeps
    // Achievements from unlocking and queueing the same one again.
    SetElement(c.G(var::achievment), k, 1);
    ini_open("achievments.ini");
    ini_write_real("achievments", std::to_string(k), 1);
    ini_close();
    ds_list_add(achievementToUpload, ElementOf(c.G(var::achievmentName), k));
}

// Element k of the story's event flags; undefined before the story object
// has made them.
Val StoryEvent(int k)
{
    const Val flags = ObjGet(obj_story, var::event);
    if (RValue_Kind(&flags.v) != VALUE_ARRAY) return Val::Undefined();
    const RValue* element = RValue_ArrayElementPtr(&flags.v, k);
    if (!element) return Val::Undefined();
    return *element;
}

// Phase 20: the conditions this object watches, in their order.
void Achievements(Ctx& c)
{
    // The second number is the index into achievment and achievmentName and also the key in the
    // ini file, so changing one would detach it from what players have already saved.
    const std::pair<bool, int> conditions[] = {
        {ObjGet(obj_wood, var::level) == 10, 0},
        {ObjGet(obj_fridge, var::level) == 10, 1},
        {ObjGet(obj_wastes, var::level) == 10, 2},
        {ObjGet(obj_battery, var::level) == 10, 3},
        {ObjGet(obj_weatherstation, var::level) == 10, 4},
        {ObjGet(obj_furnance, var::heat) == 1, 9},
        {StoryEvent(3) == 1 && ObjGet(obj_story, var::showDialog) == 0, 10},
        {dayCounter == 30, 15},
    };
    for (auto [met, k] : conditions)
        if (met && ElementOf(c.G(var::achievment), k) == 0) Unlock(c, k);
}

// Phase 21: the first day of survival shows its hint and keeps the story
// object at the positions survival uses.
void SurvivalOpening()
{
    if (!(survival == 1 && dayCounter < 2)) return;
    // The hint waits until the fader is gone. With the start at 8 and dayHour at 7 it can be set
    // until 8.3.
    if (!instance_exists(obj_fader) && global::time <= Num(dayHour) + 1.3) survivalMessage = 4;
    // Written in every step of the first day, so a change made elsewhere does not last. A
    // tutorialIndex of 8 also lets the furnace post its notification, which needs more than 3.
    ObjSet(obj_story, var::storyIndex, 20);
    ObjSet(obj_story, var::tutorialIndex, 8);
}

// Phase 22: one queued achievement a frame goes to the store's client.
void UploadAchievement()
{
    const Val queue = achievementToUpload;
    if (!(ds_list_size(queue) > 0)) return;
    // Until the client is ready the entry stays in the queue and is tried again in the next step.
    if (!steam_initialised() || !steam_stats_ready()) return;
    const Val a = ds_list_find_value(queue, 0);
    if (steam_get_achievement(a) == 0) steam_set_achievement(a);
    // Removed even when the achievement was already set, or the queue would stop at it.
    ds_list_delete(queue, 0);
}

} // namespace

GAME_EVENT(obj_game_control_Create_0)
{
    randomize();
    draw_set_alpha_test(1);
    draw_set_alpha_test_ref_value(0.1);

    const Val ww = window_get_width();
    const Val wh = window_get_height();
    // Windows wider than about 1.89 to 1 are scaled by height, all others by width: 2560 x 1080
    // gives 1 and 3840 x 2160 gives 2.
    const Val scale = ww / wh > 1.88888888888889 ? wh / 1080 : ww / 1920;
    display_set_gui_maximise(scale, scale, offsetX, offsetY);

    day = 1;
    dayCounter = 1;
    global::time = 8;
    dayChange = 0;
    timeChange = 0;
    global::damage = 0;
    graveCount = 0;
    energy = 1;
    dayHour = 7;
    nightHour = 21;
    gameLenght = 30;
    lastSurvivor = 0;

    windSound = audio_play_sound(snd_ambient_wind, 0, 10);
    // Starts silent; WindVolume raises it from the first step on.
    audio_sound_gain(windSound, 0, 0);
    wind = 3;
    if (survival == 0) temperature = irandom_range(-21, -19);
    else temperature = irandom_range(-52, -48);
    earthquake = 0;
    weather = survival == 0 ? 0 : 1;
    // In a story game this equals weather, so nothing is applied at first and the wind of 3 set
    // above already fits clear weather. Survival starts with 1, which WeatherApply picks up in the
    // first step.
    checkWeather = 0;

    temp = Val::Undefined();  // the slot exists before its elements are written
    i = 1;
    while (i < 5) {
        const int k = int(Num(i));
        // Element 0 is the current day and each later one is drawn from the one before it: after
        // -20 comes a value from -22 to -19.
        SetTemp(c, 0, temperature);
        const Val before = Temp(c, k - 1);
        SetTemp(c, k, irandom_range(before - 2, before + 1));
        i += 1;
    }
    // Plants a cold snap in the forecast, below the -64 at which WeatherChoice makes a blizzard.
    // Element 4 is set back to milder values, and the days drawn later continue from that one.
    SetTemp(c, 3, irandom_range(-68, -66));
    if (survival == 0) SetTemp(c, 4, irandom_range(-22, -18));
    if (survival == 1) SetTemp(c, 4, irandom_range(-56, -52));

    survivalMessage = 0;
    ui = 0;
    tooltip = "żźćńśąłęó";
    for (const GlobalVar& g : {gameOver, monolith, global::pause, pauseMenu, pauseTemp, gameExit, deltaTime}) g = 0;
    mouseX = mouse_x;
    mouseY = mouse_y;

    ds_active_list = ds_list_create();
    ds_instance_list = ds_list_create();
    listTimer = 0;
    listActive = 0;
    endCounter = 600;
    lifeCounter = 0;
    loadingWheel = 0;

    // learning becomes an array when it holds none (the set-up gives it a number).
    if (RValue_Kind(&c.G(var::learning)) != VALUE_ARRAY) learning = Val::Undefined();
    for (int k = 0; k < 4; ++k) SetElement(c.G(var::learning), k, 0);

    // Has to match the start time: from 0, the first step would count as a new hour.
    tempTime = global::time;
    secondsRatio = 0.001;
    falloff_ref = 550;
    falloff_max = 1500;

    // The position given here does not matter for obj_foreground, whose Create sets its own.
    for (int scenery : {obj_background, obj_middlegorund_back, obj_middleground_front, obj_foreground})
        instance_create(-30, -10, scenery);
    // Skipping the intro changes the room without stopping its speech, so a line may still be
    // playing.
    for (int intro : {snd_intro_1, snd_intro_2, snd_intro_3, snd_intro_4}) audio_stop_sound(intro);

    xx = 960;
    yy = 990;
    spacer = 30;
    barColor = make_colour_rgb(26, 22, 27);
    descriptionOffset = 0;
    descriptionWidth = 0;
}

GAME_EVENT(obj_game_control_Step_0)
{
    // The order carries meaning: PauseMenu comes before Clock so that opening the menu stops time
    // at once, and Clock comes before the phases that read timeChange. WeatherApply follows
    // WeatherChoice, so new weather takes effect in the step that draws it.
    Pointer();             // 1
    LeaveToMenu(c);        // 2
    PauseMenu();           // 3
    Clock();               // 4-9
    TemperatureDrift(c);   // 10
    ForecastRoll(c);       // 11
    WindVolume();          // 12
    EarthquakeRoll();      // 13
    WeatherChoice();       // 14
    WeatherApply();        // 15
    EndOfGame(c);          // 16
    AutomaticSave(c);      // 17
    LoadContinued(c);      // 18
    JumpNavigation(c);     // 19
    Achievements(c);       // 20
    SurvivalOpening();     // 21
    UploadAchievement();   // 22
}

GAME_EVENT(obj_game_control_Draw_64)
{
    const Val tip = tooltip;
    if (ui == 1 && !(IsString(tip) && Text(tip) == "empty")) {
        draw_set_font(double(int(Num(fontDescription))));
        descriptionWidth = string_width(tip);
        // Text of 900 or wider lifts the whole box by 40.
        descriptionOffset = descriptionWidth < 900 ? 0 : -40;
        draw_set_colour(barColor);
        const double w = Num(string_width(tip));
        const double cx = Num(xx), gap = Num(spacer);
        const double y0 = Num(yy) + Num(descriptionOffset);
        auto f = [](double v) { return double(float(v)); };
        // The box fits the text with a gap on both sides: a width of 300 around 960 with a spacer
        // of 30 runs from 780 to 1140.
        draw_rectangle(f(cx - w / 2 - gap), f(y0), f(cx + w / 2 + gap), f(y0 + 59), false);
        draw_sprite(spr_ui_description_right, 0, f(cx + w / 2 + gap + 1), f(y0));
        draw_sprite(spr_ui_description_left, 0, f(cx - w / 2 - gap), f(y0));
        draw_set_halign(1);
        draw_set_valign(1);
        draw_set_colour(16777215);
        draw_text(f(cx), f(y0 + 30), tip);
    }
    // Drawing settings carry over to later draw events, so the vertical alignment is put back even
    // when no tooltip was drawn.
    draw_set_valign(0);
    draw_set_colour(0);
    // The band lies above y = 0 of the GUI, so it shows only where offsetY has moved the GUI down.
    draw_rectangle(-10, -100, window_get_width(), 0, false);
}
