// The room, game, timing, timeline, question, score, sound, media, resource,
// window and instance actions (module Run/Run_Actions). Each row is named in
// the action table (Function_Action.cpp), which registers the action rows
// in their order. The family's guards stop an action that needs the calling
// instance when there is none, before any argument is read.
#include "Function/Bind_ActionGame.h"

#include "Background/Background_Table.h"
#include "Debug/ErrorState.h"
#include "Debug/Error_Report.h"
#include "IO/File_Folders.h"
#include "Object/Event_Perform.h"
#include "Object/Object_Table.h"
#include "Option/Switches.h"
#include "Run/Run_Actions.h"
#include "Run/Run_RoomRequests.h"
#include "Script/Script_Table.h"
#include "Sound/LegacySound.h"
#include "Sound/Mci.h"
#include "Sprite/Sprite_Table.h"

using namespace binding;

namespace {

// An action's text: the value as text with the older format's '#' line
// breaks applied.
struct ActionText {
    static constexpr bool kTakesArgument = true;
    static std::string Read(const RValue* args, int index, int32_t) { return Action_Text(&args[index]); }
};

// Runs only with a calling instance; without one the result is left.
struct OnSelf {
    static bool Runs(RValue*, int32_t, const RValue*, CInstance* self) { return self != nullptr; }
};
// A question that answers 0 without a calling instance.
struct AsksSelf {
    static bool Runs(RValue* result, int32_t, const RValue*, CInstance* self)
    {
        if (self) return true;
        RValue_SetReal(result, 0.0);
        return false;
    }
};
// Sounds do nothing under -noaudio.
struct UnlessNoAudio {
    static bool Runs(RValue*) { return !Switches_Get().noAudio; }
};
// Replacing a resource that Exists (argument 0) from a file that is there
// (argument 1); either missing is reported and stops the call before the
// rest is read.
template <bool (*Exists)(int32_t)>
struct Replaces {
    static bool Runs(RValue*, int32_t, const RValue* args)
    {
        if (!Exists(Arg_GetInt32(args, 0))) {
            Error_ReportRuntime("Trying to replace non-existing resource.", false);
            return false;
        }
        if (!File_Exists(Action_Text(&args[1]))) {
            Error_ReportRuntime("File does not exist.", false);
            return false;
        }
        return true;
    }
};
// At least one of the four objects (arguments 0 to 3) exists; the position
// is read only then (and only then is one picked at random).
struct AnyObject {
    static bool Runs(RValue*, int32_t, const RValue* args)
    {
        const int32_t objects[4] = {Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2),
                                    Arg_GetInt32(args, 3)};
        for (int32_t object : objects)
            if (Object_Exists(object)) return true;
        return false;
    }
};

// One of the four objects that exist, at the position given.
void CreateAnyObject(CInstance* self, int32_t o0, int32_t o1, int32_t o2, int32_t o3, double x, double y)
{
    RunAction_CreateObject(self, RunAction_PickObject({o0, o1, o2, o3}), x, y);
}

// Stays hand-written: it answers its argument as it is, of any kind.
FUNCTION_BUILTIN(A_If)
{
    RValue_Release(result);
    RValue_Copy(result, &args[0]);
}

// Stays hand-written: the script runs with the caller's self and other
// instance; a runtime error it raised is reported once it returns.
FUNCTION_BUILTIN(A_ExecuteScript)
{
    RValue arguments[5];
    for (int i = 0; i < 5; ++i) {
        RValue_SetUndefined(&arguments[i]);
        RValue_Copy(&arguments[i], &args[i + 1]);
    }
    RValue answer;
    RValue_SetUndefined(&answer);
    Script_RunByIndex(Arg_GetInt32(args, 0), self, other, 5, &answer, arguments);
    RValue_Release(&answer);
    if (Error_GetState().runError) {
        const std::string last = Error_GetLastText();
        Error_ReportRuntime(last.c_str(), false);
    }
}

// Stays hand-written: the parent's event runs with the caller's other instance.
FUNCTION_BUILTIN(A_Inherited)
{
    Event_PerformInherited(self, other);
}

} // namespace

namespace action_game {

using action::Bind;

// Each row is made as the program loads (constinit), before the action table
// copies it.

// The instance's sprite and the instances.
constinit const ActionRow SetSprite =
    Bind<RunAction_SetSprite, OnSelf, Self, Int, Float>("action_set_sprite", 2, 0);
constinit const ActionRow KillObject =
    Bind<RunAction_KillObject, OnSelf, Self>("action_kill_object", 0, 0);
constinit const ActionRow CreateObject =
    Bind<RunAction_CreateObject, Always, Self, Int, Real, Real>("action_create_object", 3, 0);
constinit const ActionRow CreateObjectMotion =
    Bind<RunAction_CreateObjectMotion, Always, Self, At<3, Float>, At<4, Float>, At<0, Int>, At<1, Real>,
         At<2, Real>>("action_create_object_motion", 5, 0);
constinit const ActionRow CreateObjectRandom =
    Bind<CreateAnyObject, AnyObject, Self, Int, Int, Int, Int, Real, Real>("action_create_object_random", 6, 0);
constinit const ActionRow ChangeObject =
    Bind<RunAction_ChangeObject, OnSelf, Self, Int, Bool>("action_change_object", 2, 0);
constinit const ActionRow KillPosition =
    Bind<RunAction_KillPosition, Always, Self, Real, Real>("action_kill_position", 2, 0);
constinit const ActionRow SpriteSet =
    Bind<RunAction_SpriteSet, OnSelf, Self, Int, Float, Float>("action_sprite_set", 3, 0);
constinit const ActionRow SpriteTransform =
    Bind<RunAction_SpriteTransform, OnSelf, Self, Float, Float, Float, Int>("action_sprite_transform", 4, 1);
constinit const ActionRow SpriteColor =
    Bind<RunAction_SpriteColour, OnSelf, Self, UInt, Float>("action_sprite_color", 2, 1);
constinit const ActionRow SpriteColour =
    Bind<RunAction_SpriteColour, OnSelf, Self, UInt, Float>("action_sprite_colour", 2, 1);

// Sounds.
constinit const ActionRow Sound =
    Bind<RunAction_PlaySound, UnlessNoAudio, Int, Bool>("action_sound", 2, 0);
constinit const ActionRow EndSound =
    Bind<RunAction_StopSound, UnlessNoAudio, Int>("action_end_sound", 1, 0);
constinit const ActionRow IfSound =
    Bind<RunAction_IfSound>("action_if_sound", 1, 0);

// Rooms, alarms, sleeping and timelines.
constinit const ActionRow AnotherRoom =
    Bind<Run_GotoRoom>("action_another_room", 1, 0);
constinit const ActionRow CurrentRoom =
    Bind<Run_RestartRoom>("action_current_room", 0, 0);
constinit const ActionRow PreviousRoom =
    Bind<Run_GotoPreviousRoom>("action_previous_room", 0, 0);
constinit const ActionRow NextRoom =
    Bind<Run_GotoNextRoom>("action_next_room", 0, 0);
constinit const ActionRow IfPreviousRoom =
    Bind<RunAction_HasPreviousRoom>("action_if_previous_room", 0, 0);
constinit const ActionRow IfNextRoom =
    Bind<RunAction_HasNextRoom>("action_if_next_room", 0, 0);
constinit const ActionRow SetAlarm =
    Bind<RunAction_SetAlarm, OnSelf, Self, At<1, Int>, At<0, Int>>("action_set_alarm", 2, 0);
constinit const ActionRow Sleep =
    Bind<RunAction_Sleep, Always, At<1, Bool>, At<0, Real>>("action_sleep", 2, 0);
constinit const ActionRow SetTimeline =
    Bind<RunAction_SetTimeline, OnSelf, Self, Int, Float>("action_set_timeline", 2, 0);
constinit const ActionRow SetTimelinePosition =
    Bind<RunAction_SetTimelinePosition, OnSelf, Self, Real>("action_set_timeline_position", 1, 0);
constinit const ActionRow SetTimelineSpeed =
    Bind<RunAction_SetTimelineSpeed, OnSelf, Self, Real>("action_set_timeline_speed", 1, 0);
constinit const ActionRow TimelineSet =
    Bind<RunAction_TimelineSet, OnSelf, Self, Int, Float, Int, Int>("action_timeline_set", 4, 0);
constinit const ActionRow TimelineStart =
    Bind<RunAction_TimelineStart, OnSelf, Self>("action_timeline_start", 0, 0);
constinit const ActionRow TimelinePause =
    Bind<RunAction_TimelinePause, OnSelf, Self>("action_timeline_pause", 0, 0);
constinit const ActionRow TimelineStop =
    Bind<RunAction_TimelineStop, OnSelf, Self>("action_timeline_stop", 0, 0);

// Messages, the game, saving and resources.
constinit const ActionRow Message =
    Bind<RunAction_Message, Always, ActionText>("action_message", 1, 0);
constinit const ActionRow ShowInfo =
    Bind<RunAction_ShowInfo>("action_show_info", 0, 0);
constinit const ActionRow ShowVideo =
    Bind<RunAction_ShowVideo, Always, At<1, Bool>>("action_show_video", 3, 1);
constinit const ActionRow EndGame =
    Bind<Game_RequestEnd>("action_end_game", 0, 0);
constinit const ActionRow RestartGame =
    Bind<Game_RequestRestart>("action_restart_game", 0, 0);
constinit const ActionRow SaveGame =
    Bind<RunAction_SaveGame, Always, ActionText>("action_save_game", 1, 0);
constinit const ActionRow LoadGame =
    Bind<RunAction_LoadGame, Always, ActionText>("action_load_game", 1, 0);
constinit const ActionRow ReplaceSprite =
    Bind<RunAction_ReplaceSprite, Replaces<Sprite_Exists>, Int, ActionText, Int>("action_replace_sprite", 3, 1);
constinit const ActionRow ReplaceSound =
    Bind<RunAction_ReplaceSound, Replaces<SoundList_Exists>, Int, ActionText>("action_replace_sound", 2, 1);
constinit const ActionRow ReplaceBackground =
    Bind<RunAction_ReplaceBackground, Replaces<Background_Exists>, Int, ActionText>("action_replace_background", 2, 1);

// Questions.
constinit const ActionRow IfEmpty =
    Bind<RunAction_IfEmpty, AsksSelf, Self, Real, Real, Bool>("action_if_empty", 3, 0);
constinit const ActionRow IfCollision =
    Bind<RunAction_IfCollision, AsksSelf, Self, Real, Real, Bool>("action_if_collision", 3, 0);
constinit const ActionRow If = {"action_if", A_If, 1, 0};
constinit const ActionRow IfNumber =
    Bind<RunAction_IfNumber>("action_if_number", 3, 0);
constinit const ActionRow IfObject =
    Bind<RunAction_IfObject, AsksSelf, Self, At<1, Real>, At<2, Real>, At<0, Int>>("action_if_object", 3, 0);
constinit const ActionRow IfQuestion =
    Bind<RunAction_Question, Always, ActionText>("action_if_question", 1, 0);
constinit const ActionRow IfDice =
    Bind<RunAction_IfDice>("action_if_dice", 1, 0);
constinit const ActionRow IfMouse =
    Bind<RunAction_IfMouse>("action_if_mouse", 1, 0);
constinit const ActionRow IfAligned =
    Bind<RunAction_IfAligned, AsksSelf, Self, Real, Real>("action_if_aligned", 2, 0);
constinit const ActionRow ExecuteScript = {"action_execute_script", A_ExecuteScript, 6, 0};
constinit const ActionRow Inherited = {"action_inherited", A_Inherited, 0, 0};
constinit const ActionRow IfVariable =
    Bind<RunAction_IfVariable, Always, Value, Value, Int>("action_if_variable", 3, 0);

// Score, lives, health and the caption.
constinit const ActionRow SetScore =
    Bind<RunAction_SetScore>("action_set_score", 1, 0);
constinit const ActionRow IfScore =
    Bind<RunAction_IfScore>("action_if_score", 2, 0);
constinit const ActionRow SetLife =
    Bind<RunAction_SetLife>("action_set_life", 1, 0);
constinit const ActionRow IfLife =
    Bind<RunAction_IfLife>("action_if_life", 2, 0);
constinit const ActionRow SetHealth =
    Bind<RunAction_SetHealth>("action_set_health", 1, 0);
constinit const ActionRow IfHealth =
    Bind<RunAction_IfHealth>("action_if_health", 2, 0);
constinit const ActionRow SetCaption =
    Bind<RunAction_SetCaption, Always, Bool, ActionText, Bool, ActionText, Bool, ActionText>(
        "action_set_caption", 6, 0);

// The media (they check that it is there themselves), the cursor, the web
// page and the window.
constinit const ActionRow CdPlay =
    Bind<Cd_Play>("action_cd_play", 2, 1);
constinit const ActionRow CdStop =
    Bind<Cd_Stop>("action_cd_stop", 0, 1);
constinit const ActionRow CdPause =
    Bind<Cd_Pause>("action_cd_pause", 0, 1);
constinit const ActionRow CdResume =
    Bind<Cd_Resume>("action_cd_resume", 0, 1);
constinit const ActionRow CdPresent =
    Bind<Cd_Present>("action_cd_present", 0, 1);
constinit const ActionRow CdPlaying =
    Bind<Cd_IsPlaying>("action_cd_playing", 0, 1);
constinit const ActionRow SetCursor =
    Bind<RunAction_SetCursor>("action_set_cursor", 2, 1);
constinit const ActionRow Webpage =
    Bind<RunAction_Webpage, Always, ActionText>("action_webpage", 1, 1);
constinit const ActionRow Fullscreen =
    Bind<RunAction_Fullscreen>("action_fullscreen", 1, 0);

} // namespace action_game
