// The legacy action builtins, the run-time form of drag-and-drop actions,
// each acting on the calling instance, in the table order every game is
// compiled against. The motion rows (module Run/ActionMotion_Script) run
// only with a calling instance; the drawing rows (Object/ActionDraw_Script
// and the shapes of Graphics/Draw_Shapes) read their positions relative to
// it while the relative switch is set; the particle rows
// (Particle/ActionParticle_Script) read a type or emitter slot in their
// guard, before the rest. The other actions keep their handlers in the
// Function_Action_ sources and are registered at their places.
#include <string>

#include "Background/Background_Table.h"
#include "Code/ArgReaders.h"
#include "Function/Bind.h"
#include "Function/Function_Action.h"
#include "Function/Function_Groups.h"
#include "Graphics/Draw_Shapes.h"
#include "Graphics/Draw_State.h"
#include "IO/HighScore.h"
#include "Object/ActionDraw_Script.h"
#include "Object/Action_Relative.h"
#include "Object/Instance.h"
#include "Particle/ActionParticle_Script.h"
#include "Platform/WholeNumber.h"
#include "Run/ActionMotion_Script.h"
#include "Run/Run_Placement.h"
#include "Sprite/Sprite_Table.h"

using namespace bind;

namespace {

// The calling instance, and a guard that lets the call through only with one.
struct Self {
    // Uses up no argument position, so the kinds after it still count from 0: in action_move, Text
    // reads argument 0 and Real argument 1.
    static constexpr bool kTakesArgument = false;
    static CInstance* Read(const RValue*, int, int32_t, CInstance* self) { return self; }
};
struct OnSelf {
    // The handler asks the guard before it reads an argument, so without a caller no reader can
    // report a wrong kind and the result stays as the call gave it.
    static bool Runs(RValue*, int32_t, const RValue*, CInstance* self) { return self != nullptr; }
};

// A position read as a real, plus the caller's own while the relative
// switch is set (0 without a caller).
template <float CInstance::*Coordinate>
struct At {
    static constexpr bool kTakesArgument = true;
    static float Read(const RValue* args, int index, int32_t, CInstance* self)
    {
        // The sum is made in double and narrowed to float only at the end. With the switch set and
        // the caller's coordinate at 100, an argument of 20 gives 120; with the switch off it
        // gives 20.
        return float(Action_Relative(Arg_GetReal(args, index), self ? double(self->*Coordinate) : 0));
    }
};
using AtX = At<&CInstance::m_x>;
using AtY = At<&CInstance::m_y>;

// A number read as a real: on above 0.
struct Positive {
    static constexpr bool kTakesArgument = true;
    // Compared as a real, with no step through a whole number, so 0.5 counts as on while 0 and -1
    // are off.
    static bool Read(const RValue* args, int index, int32_t) { return Arg_GetReal(args, index) > 0; }
};

// The action text of an argument (any value as text, with the older
// format's '#' line breaks), held for the call.
struct ActionText {
    // Owns the text because Read's result outlives Read: the handler keeps it in its tuple of
    // values and turns it into a pointer only when it calls the function. A bare pointer from Read
    // would dangle by then. The pointer dies when the handler returns, so a function that needs
    // the text later must copy it.
    struct Held {
        std::string text;
        operator const char*() const { return text.c_str(); }
    };
    static constexpr bool kTakesArgument = true;
    // The whole script value is passed on instead of going through Arg_GetString, so a number is
    // not reported as a wrong kind.
    static Held Read(const RValue* args, int index, int32_t) { return {Action_Text(&args[index])}; }
};

// A frame to draw: a negative one is the caller's image_index (0 without a
// caller).
struct ActionFrame {
    static constexpr bool kTakesArgument = true;
    static int32_t Read(const RValue* args, int index, int32_t, CInstance* self)
    {
        const int32_t frame = Arg_GetInt32(args, index);
        // Zero and above pass unchanged and no upper limit is applied here. With an image_index of
        // 3, an argument of -1 gives 3 and an argument of 5 gives 5.
        if (frame >= 0) return frame;
        return self ? WholeNumber_Int32(self->m_imageIndex) : 0;
    }
};

// Whether the health bar's back is drawn: its colour number, read again as
// a real, above 0.5.
struct BackShown {
    // Takes no position of its own, because it looks back at an argument that an earlier kind in
    // the row has already read.
    static constexpr bool kTakesArgument = false;
    // The index is tied to the argument order of action_draw_health and must change with it. A
    // value of 0.5 gives false and 1 gives true.
    static bool Read(const RValue* args, int, int32_t) { return Arg_GetReal(args, 4) > 0.5; }
};

// action_move runs only for a valid direction text (a bad one is reported),
// with a caller, and with a place marked in the text.
struct Moves {
    static bool Runs(RValue*, int32_t, const RValue* args, CInstance* self)
    {
        // The kind is checked first so that RValue_GetText is asked only for real strings; any
        // other kind reaches the validity check as null.
        const char* text = RValue_Kind(&args[0]) == VALUE_STRING ? RValue_GetText(&args[0]) : nullptr;
        // The order matters: the text is checked before the caller, so a bad text is reported even
        // when there is no instance to move. The check for marks comes last and sees only text
        // that passed as valid.
        return ActionMotion_DirectionsValid(text) && self && ActionMotion_DirectionsMarked(text);
    }
};

// Named arrays are needed because a template argument of type const char* cannot be a string
// literal.
constexpr char kNoSprite[] = "Trying to draw a non-existing sprite.";
constexpr char kNoBackground[] = "Trying to draw a non-existing background.";
using DrawsSprite = IfPresent<0, Sprite_Exists, kNoSprite>;
using DrawsBackground = IfPresent<0, Background_Exists, kNoBackground>;
// The lives are drawn only with a sprite, found before the position is read.
template <int Index>
struct HasSprite {
    // Unlike DrawsSprite this guard reports nothing: with no such sprite the call ends quietly and
    // its result is left alone.
    static bool Runs(RValue*, int32_t, const RValue* args) { return Sprite_Exists(Arg_GetInt32(args, Index)); }
};

// The particle rows go on for one of the 16 slots (a type slot gets its
// type), or for an emitter slot that holds an emitter (else reported); the
// action system is made first either way.
struct OnTypeSlot {
    static bool Runs(RValue*, int32_t, const RValue* args)
    {
        // A negative answer stops the call. The rows using this guard name no kinds, so their
        // functions read the arguments from 0 again, the slot included.
        return ActionParticles_TypeOf(Arg_GetInt32(args, 0)) >= 0;
    }
};
struct OnEmitterSlot {
    static bool Runs(RValue*, int32_t, const RValue* args)
    {
        // Asks only for a usable slot, which need not hold an emitter yet, so
        // action_partemit_create can fill an empty one.
        return ActionParticles_EmitterSlot(Arg_GetInt32(args, 0));
    }
};
struct OnEmitter {
    static bool Runs(RValue*, int32_t, const RValue* args)
    {
        // Stricter than OnEmitterSlot: burst and stream need an emitter that is already in the
        // slot.
        return ActionParticles_EmitterMade(Arg_GetInt32(args, 0));
    }
};

} // namespace

// Fills the builtin table in a fixed order, so a new row must not be slipped in between or moved.
// In the Bind rows the kinds follow the parameters of the function, one for each, and those that
// take an argument use up positions from left to right.
void Action_Register()
{
    // The state behind the rows is reset along with registration: positions start out absolute,
    // and the action particles start afresh.
    Action_SetRelative(false);
    ActionParticles_Reset();
    // The name stays callable with three arguments, but NoEffect has no parameters, so none of
    // them is read and the result is left as it came.
    Bind<NoEffect>("action_path_old", 3, 0);
    // Rows of this form hand the raw call to their own handler, so no guard or argument kind from
    // this file applies to them.
    Builtin_Register("action_set_sprite", A_SetSprite, 2, 0);
    Bind<NoEffect>("action_draw_font", 1, 0);
    Bind<NoEffect>("action_draw_font_old", 6, 0);
    Bind<NoEffect>("action_fill_color", 1, 0);
    Bind<NoEffect>("action_fill_colour", 1, 0);
    Bind<NoEffect>("action_line_color", 1, 0);
    Bind<NoEffect>("action_line_colour", 1, 0);
    Bind<NoEffect>("action_highscore", 0, 0);
    // The switch is looked up each time AtX or AtY reads an argument, so a call here affects the
    // later position rows until the next one changes it.
    Bind<Action_SetRelative>("action_set_relative", 1, 0);
    // Moves already refuses a call without an instance, so Self is never null here and OnSelf is
    // not needed.
    Bind<ActionMotion_Move, Moves, Self, Text, Real>("action_move", 2, 0);
    Bind<ActionMotion_SetMotion, OnSelf, Self, Float, Float>("action_set_motion", 2, 0);
    Bind<ActionMotion_SetHSpeed, OnSelf, Self, Real>("action_set_hspeed", 1, 0);
    Bind<ActionMotion_SetVSpeed, OnSelf, Self, Real>("action_set_vspeed", 1, 0);
    Bind<ActionMotion_SetGravity, OnSelf, Self, Real, Real>("action_set_gravity", 2, 0);
    Bind<ActionMotion_SetFriction, OnSelf, Self, Real>("action_set_friction", 1, 0);
    // Only the point follows the relative switch; the third argument is read by a plain Float and
    // stays as the script gave it.
    Bind<Motion_TowardsPoint, OnSelf, Self, AtX, AtY, Float>("action_move_point", 3, 0);
    Bind<ActionMotion_MoveTo, OnSelf, Self, AtX, AtY>("action_move_to", 2, 0);
    Bind<ActionMotion_MoveStart, OnSelf, Self>("action_move_start", 0, 0);
    // The script passes two arguments and the function takes four: the instance, arguments 0 and
    // 1, and the constant 99, which uses up no position.
    Bind<Motion_Random, OnSelf, Self, Int, Int, Fixed<99>>("action_move_random", 2, 0);
    Bind<Motion_Snap, OnSelf, Self, Float, Float>("action_snap", 2, 0);
    // This row runs without a caller too, and the function then receives a null instance.
    Bind<ActionMotion_Wrap, Always, Self, Int>("action_wrap", 1, 0);
    Bind<ActionMotion_ReverseX, OnSelf, Self>("action_reverse_xdir", 0, 0);
    Bind<ActionMotion_ReverseY, OnSelf, Self>("action_reverse_ydir", 0, 0);
    Bind<Motion_Contact, OnSelf, Self, Float, Float, Bool>("action_move_contact", 3, 0);
    Bind<Motion_Bounce, OnSelf, Self, Bool, Bool>("action_bounce", 2, 0);
    Bind<ActionMotion_StartPath, OnSelf, Self, Int, Float, Int, Bool>("action_path", 4, 0);
    Bind<ActionMotion_EndPath, OnSelf, Self>("action_path_end", 0, 0);
    Bind<ActionMotion_SetPathPosition, OnSelf, Self, Real>("action_path_position", 1, 0);
    Bind<ActionMotion_SetPathSpeed, OnSelf, Self, Real>("action_path_speed", 1, 0);
    Bind<ActionMotion_LinearStep, OnSelf, Self, AtX, AtY, Float, Bool>("action_linear_step", 4, 0);
    // The last argument is on for any value above 0, such as 0.3, while action_linear_step leaves
    // that decision to Arg_GetBool.
    Bind<ActionMotion_PotentialStep, OnSelf, Self, AtX, AtY, Float, Positive>("action_potential_step", 4, 0);
    Builtin_Register("action_kill_object", A_KillObject, 0, 0);
    Builtin_Register("action_create_object", A_CreateObject, 3, 0);
    Builtin_Register("action_create_object_motion", A_CreateObjectMotion, 5, 0);
    Builtin_Register("action_create_object_random", A_CreateObjectRandom, 6, 0);
    Builtin_Register("action_change_object", A_ChangeObject, 2, 0);
    Builtin_Register("action_kill_position", A_KillPosition, 2, 0);
    Builtin_Register("action_sprite_set", A_SpriteSet, 3, 0);
    Builtin_Register("action_sprite_transform", A_SpriteTransform, 4, 1);
    // Both spellings need the same handler, count and flag, or a script would behave differently
    // depending on which one it uses.
    Builtin_Register("action_sprite_color", A_SpriteColour, 2, 1);
    Builtin_Register("action_sprite_colour", A_SpriteColour, 2, 1);
    Builtin_Register("action_sound", A_Sound, 2, 0);
    Builtin_Register("action_end_sound", A_EndSound, 1, 0);
    Builtin_Register("action_if_sound", A_IfSound, 1, 0);
    Builtin_Register("action_another_room", A_AnotherRoom, 1, 0);
    Builtin_Register("action_current_room", A_CurrentRoom, 0, 0);
    Builtin_Register("action_previous_room", A_PreviousRoom, 0, 0);
    Builtin_Register("action_next_room", A_NextRoom, 0, 0);
    Builtin_Register("action_if_previous_room", A_IfPreviousRoom, 0, 0);
    Builtin_Register("action_if_next_room", A_IfNextRoom, 0, 0);
    Builtin_Register("action_set_alarm", A_SetAlarm, 2, 0);
    Builtin_Register("action_sleep", A_Sleep, 2, 0);
    Builtin_Register("action_set_timeline", A_SetTimeline, 2, 0);
    Builtin_Register("action_set_timeline_position", A_SetTimelinePosition, 1, 0);
    Builtin_Register("action_set_timeline_speed", A_SetTimelineSpeed, 1, 0);
    Builtin_Register("action_timeline_set", A_TimelineSet, 4, 0);
    Builtin_Register("action_timeline_start", A_TimelineStart, 0, 0);
    Builtin_Register("action_timeline_pause", A_TimelinePause, 0, 0);
    Builtin_Register("action_timeline_stop", A_TimelineStop, 0, 0);
    Builtin_Register("action_message", A_Message, 1, 0);
    Builtin_Register("action_show_info", A_ShowInfo, 0, 0);
    Builtin_Register("action_show_video", A_ShowVideo, 3, 1);
    Builtin_Register("action_end_game", A_EndGame, 0, 0);
    Builtin_Register("action_restart_game", A_RestartGame, 0, 0);
    Builtin_Register("action_save_game", A_SaveGame, 1, 0);
    Builtin_Register("action_load_game", A_LoadGame, 1, 0);
    Builtin_Register("action_replace_sprite", A_ReplaceSprite, 3, 1);
    Builtin_Register("action_replace_sound", A_ReplaceSound, 2, 1);
    Builtin_Register("action_replace_background", A_ReplaceBackground, 2, 1);
    Builtin_Register("action_if_empty", A_IfEmpty, 3, 0);
    Builtin_Register("action_if_collision", A_IfCollision, 3, 0);
    Builtin_Register("action_if", A_If, 1, 0);
    Builtin_Register("action_if_number", A_IfNumber, 3, 0);
    Builtin_Register("action_if_object", A_IfObject, 3, 0);
    Builtin_Register("action_if_question", A_IfQuestion, 1, 0);
    Builtin_Register("action_if_dice", A_IfDice, 1, 0);
    Builtin_Register("action_if_mouse", A_IfMouse, 1, 0);
    Builtin_Register("action_if_aligned", A_IfAligned, 2, 0);
    Builtin_Register("action_execute_script", A_ExecuteScript, 6, 0);
    Builtin_Register("action_inherited", A_Inherited, 0, 0);
    Builtin_Register("action_if_variable", A_IfVariable, 3, 0);
    // The text is argument 0 and the position arguments 1 and 2. A variable needs no handling of
    // its own, as ActionText turns its value into text; action_draw_text below is the same row
    // under another name.
    Bind<ActionDraw_Text, Always, ActionText, AtX, AtY>("action_draw_variable", 3, 0);
    Builtin_Register("action_set_score", A_SetScore, 1, 0);
    Builtin_Register("action_if_score", A_IfScore, 2, 0);
    // Here the position comes first, in arguments 0 and 1, and the text is argument 2. Swapping
    // the kinds to match action_draw_variable would read the wrong arguments.
    Bind<ActionDraw_Score, Always, AtX, AtY, ActionText>("action_draw_score", 3, 0);
    // With no kinds named, the parameter types of the function choose the readers, so changing its
    // signature also changes how the script's arguments are read.
    Bind<ActionDraw_HighScores>("action_highscore_show", 11, 0);
    Bind<HighScore_Clear>("action_highscore_clear", 0, 0);
    Builtin_Register("action_set_life", A_SetLife, 1, 0);
    Builtin_Register("action_if_life", A_IfLife, 2, 0);
    Bind<ActionDraw_Lives, Always, AtX, AtY, ActionText>("action_draw_life", 3, 0);
    // The guard reads argument 2 ahead of the position, and the Int kind then reads it again to
    // pass it to the function.
    Bind<ActionDraw_LivesImages, HasSprite<2>, AtX, AtY, Int>("action_draw_life_images", 3, 0);
    Builtin_Register("action_set_health", A_SetHealth, 1, 0);
    Builtin_Register("action_if_health", A_IfHealth, 2, 0);
    // The four position kinds read arguments 0 to 3 and the two Int kinds read 4 and 5. BackShown
    // then returns to argument 4; if it took a position it would read argument 6, past the six the
    // row declares.
    Bind<ActionDraw_Health, Always, AtX, AtY, AtX, AtY, Int, Int, BackShown>("action_draw_health", 6, 0);
    Builtin_Register("action_set_caption", A_SetCaption, 6, 0);
    Bind<ActionParticles_CreateSystem>("action_partsyst_create", 1, 1);
    Bind<ActionParticles_DestroySystem>("action_partsyst_destroy", 0, 1);
    Bind<ActionParticles_ClearSystem>("action_partsyst_clear", 0, 1);
    Bind<ActionParticles_TypeCreateOld, OnTypeSlot>("action_parttype_create_old", 6, 1);
    Bind<ActionParticles_TypeCreate, OnTypeSlot>("action_parttype_create", 6, 1);
    Bind<ActionParticles_TypeColour, OnTypeSlot>("action_parttype_color", 6, 1);
    Bind<ActionParticles_TypeColour, OnTypeSlot>("action_parttype_colour", 6, 1);
    Bind<ActionParticles_TypeLife, OnTypeSlot>("action_parttype_life", 3, 1);
    Bind<ActionParticles_TypeSpeed, OnTypeSlot>("action_parttype_speed", 6, 1);
    Bind<ActionParticles_TypeGravity, OnTypeSlot>("action_parttype_gravity", 3, 1);
    Bind<ActionParticles_TypeSecondary, OnTypeSlot>("action_parttype_secondary", 5, 1);
    Bind<ActionParticles_EmitterCreate, OnEmitterSlot>("action_partemit_create", 6, 1);
    // Has no guard, so the function gets the slot number just as the script passed it, whether or
    // not an emitter is there.
    Bind<ActionParticles_EmitterDestroy>("action_partemit_destroy", 1, 1);
    Bind<ActionParticles_Burst, OnEmitter>("action_partemit_burst", 3, 1);
    Bind<ActionParticles_Stream, OnEmitter>("action_partemit_stream", 3, 1);
    Builtin_Register("action_cd_play", A_CdPlay, 2, 1);
    Builtin_Register("action_cd_stop", A_CdStop, 0, 1);
    Builtin_Register("action_cd_pause", A_CdPause, 0, 1);
    Builtin_Register("action_cd_resume", A_CdResume, 0, 1);
    Builtin_Register("action_cd_present", A_CdPresent, 0, 1);
    Builtin_Register("action_cd_playing", A_CdPlaying, 0, 1);
    Builtin_Register("action_set_cursor", A_SetCursor, 2, 1);
    Builtin_Register("action_webpage", A_Webpage, 1, 1);
    // A missing sprite is reported before the other arguments are read. ActionFrame takes argument
    // 3 and needs the caller only when that is negative.
    Bind<ActionDraw_Sprite, DrawsSprite, Int, AtX, AtY, ActionFrame>("action_draw_sprite", 4, 0);
    Bind<ActionDraw_Background, DrawsBackground, Int, AtX, AtY, Positive>("action_draw_background", 4, 0);
    Bind<ActionDraw_Text, Always, ActionText, AtX, AtY>("action_draw_text", 3, 0);
    // Arguments 3 to 5 are plain numbers, so the relative switch shifts the position but leaves
    // them alone.
    Bind<ActionDraw_TextTransformed, Always, ActionText, AtX, AtY, Float, Float, Float>(
        "action_draw_text_transformed", 6, 1);
    // Both points are shifted, so a relative rectangle keeps its size: for a caller at 100, 50 the
    // arguments 0, 0, 20, 10 become 100, 50, 120, 60.
    Bind<Draw_Rectangle, Always, AtX, AtY, AtX, AtY, Positive>("action_draw_rectangle", 5, 0);
    Bind<ActionDraw_GradientHorizontal, Always, AtX, AtY, AtX, AtY, Colour, Colour>("action_draw_gradient_hor", 6, 1);
    Bind<ActionDraw_GradientVertical, Always, AtX, AtY, AtX, AtY, Colour, Colour>("action_draw_gradient_vert", 6, 1);
    Bind<Draw_Ellipse, Always, AtX, AtY, AtX, AtY, Bool>("action_draw_ellipse", 5, 0);
    // Seven parameters are filled from six arguments: Fixed supplies the last one as false, so a
    // script cannot change it.
    Bind<Draw_EllipseColour, Always, AtX, AtY, AtX, AtY, Colour, Colour, Fixed<false>>(
        "action_draw_ellipse_gradient", 6, 1);
    Bind<Draw_Line, Always, AtX, AtY, AtX, AtY>("action_draw_line", 4, 0);
    Bind<Draw_Arrow, Always, AtX, AtY, AtX, AtY, Float>("action_draw_arrow", 5, 0);
    // The number is read as signed and its bits are kept, so -1 reaches Draw_SetColour as
    // 4294967295.
    Bind<Draw_SetColour, Always, Colour>("action_color", 1, 0);
    Bind<Draw_SetColour, Always, Colour>("action_colour", 1, 0);
    Bind<ActionDraw_Font>("action_font", 2, 0);
    Builtin_Register("action_fullscreen", A_Fullscreen, 1, 0);
    Bind<ActionDraw_Snapshot, Always, ActionText>("action_snapshot", 1, 1);
    // The position sits in arguments 1 and 2, after a plain whole number, and only those two
    // follow the relative switch.
    Bind<ActionDraw_Effect, Always, Int, AtX, AtY, Int, Int, Bool>("action_effect", 6, 1);
}
