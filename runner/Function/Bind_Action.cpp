// The legacy action builtins, the run-time form of drag-and-drop actions,
// each acting on the calling instance, in the table order every game is
// compiled against. The particle rows (Particle/ActionParticle_Script) read
// a type or emitter slot in their guard, before the rest. The other actions
// keep their handlers in the Function_Action_ sources and are registered at
// their places.
#include "Code/ArgReaders.h"
#include "Function/Bind.h"
#include "Function/Function_Action.h"
#include "Function/Function_Groups.h"
#include "Particle/ActionParticle_Script.h"

using namespace bind;

namespace {

// The particle rows go on for one of the 16 slots (a type slot gets its
// type), or for an emitter slot that holds an emitter (else reported); the
// action system is made first either way.
struct OnTypeSlot {
    static bool Runs(RValue*, int32_t, const RValue* args)
    {
        return ActionParticles_TypeOf(Arg_GetInt32(args, 0)) >= 0;
    }
};
struct OnEmitterSlot {
    static bool Runs(RValue*, int32_t, const RValue* args)
    {
        return ActionParticles_EmitterSlot(Arg_GetInt32(args, 0));
    }
};
struct OnEmitter {
    static bool Runs(RValue*, int32_t, const RValue* args)
    {
        return ActionParticles_EmitterMade(Arg_GetInt32(args, 0));
    }
};

} // namespace

void Action_Register()
{
    actionRelative = false;
    ActionParticles_Reset();
    Bind<NoEffect>("action_path_old", 3, 0);
    Builtin_Register("action_set_sprite", A_SetSprite, 2, 0);
    Bind<NoEffect>("action_draw_font", 1, 0);
    Bind<NoEffect>("action_draw_font_old", 6, 0);
    Bind<NoEffect>("action_fill_color", 1, 0);
    Bind<NoEffect>("action_fill_colour", 1, 0);
    Bind<NoEffect>("action_line_color", 1, 0);
    Bind<NoEffect>("action_line_colour", 1, 0);
    Bind<NoEffect>("action_highscore", 0, 0);
    Builtin_Register("action_set_relative", A_SetRelative, 1, 0);
    Builtin_Register("action_move", A_Move, 2, 0);
    Builtin_Register("action_set_motion", A_SetMotion, 2, 0);
    Builtin_Register("action_set_hspeed", A_SetHSpeed, 1, 0);
    Builtin_Register("action_set_vspeed", A_SetVSpeed, 1, 0);
    Builtin_Register("action_set_gravity", A_SetGravity, 2, 0);
    Builtin_Register("action_set_friction", A_SetFriction, 1, 0);
    Builtin_Register("action_move_point", A_MovePoint, 3, 0);
    Builtin_Register("action_move_to", A_MoveTo, 2, 0);
    Builtin_Register("action_move_start", A_MoveStart, 0, 0);
    Builtin_Register("action_move_random", A_MoveRandom, 2, 0);
    Builtin_Register("action_snap", A_Snap, 2, 0);
    Builtin_Register("action_wrap", A_Wrap, 1, 0);
    Builtin_Register("action_reverse_xdir", A_ReverseXDir, 0, 0);
    Builtin_Register("action_reverse_ydir", A_ReverseYDir, 0, 0);
    Builtin_Register("action_move_contact", A_MoveContact, 3, 0);
    Builtin_Register("action_bounce", A_Bounce, 2, 0);
    Builtin_Register("action_path", A_Path, 4, 0);
    Builtin_Register("action_path_end", A_PathEnd, 0, 0);
    Builtin_Register("action_path_position", A_PathPosition, 1, 0);
    Builtin_Register("action_path_speed", A_PathSpeed, 1, 0);
    Builtin_Register("action_linear_step", A_LinearStep, 4, 0);
    Builtin_Register("action_potential_step", A_PotentialStep, 4, 0);
    Builtin_Register("action_kill_object", A_KillObject, 0, 0);
    Builtin_Register("action_create_object", A_CreateObject, 3, 0);
    Builtin_Register("action_create_object_motion", A_CreateObjectMotion, 5, 0);
    Builtin_Register("action_create_object_random", A_CreateObjectRandom, 6, 0);
    Builtin_Register("action_change_object", A_ChangeObject, 2, 0);
    Builtin_Register("action_kill_position", A_KillPosition, 2, 0);
    Builtin_Register("action_sprite_set", A_SpriteSet, 3, 0);
    Builtin_Register("action_sprite_transform", A_SpriteTransform, 4, 1);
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
    Builtin_Register("action_draw_variable", A_DrawVariable, 3, 0);
    Builtin_Register("action_set_score", A_SetScore, 1, 0);
    Builtin_Register("action_if_score", A_IfScore, 2, 0);
    Builtin_Register("action_draw_score", A_DrawScore, 3, 0);
    Builtin_Register("action_highscore_show", A_HighscoreShow, 11, 0);
    Builtin_Register("action_highscore_clear", A_HighscoreClear, 0, 0);
    Builtin_Register("action_set_life", A_SetLife, 1, 0);
    Builtin_Register("action_if_life", A_IfLife, 2, 0);
    Builtin_Register("action_draw_life", A_DrawLife, 3, 0);
    Builtin_Register("action_draw_life_images", A_DrawLifeImages, 3, 0);
    Builtin_Register("action_set_health", A_SetHealth, 1, 0);
    Builtin_Register("action_if_health", A_IfHealth, 2, 0);
    Builtin_Register("action_draw_health", A_DrawHealth, 6, 0);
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
    Builtin_Register("action_draw_sprite", A_DrawSprite, 4, 0);
    Builtin_Register("action_draw_background", A_DrawBackground, 4, 0);
    Builtin_Register("action_draw_text", A_DrawText, 3, 0);
    Builtin_Register("action_draw_text_transformed", A_DrawTextTransformed, 6, 1);
    Builtin_Register("action_draw_rectangle", A_DrawRectangle, 5, 0);
    Builtin_Register("action_draw_gradient_hor", A_DrawGradientHor, 6, 1);
    Builtin_Register("action_draw_gradient_vert", A_DrawGradientVert, 6, 1);
    Builtin_Register("action_draw_ellipse", A_DrawEllipse, 5, 0);
    Builtin_Register("action_draw_ellipse_gradient", A_DrawEllipseGradient, 6, 1);
    Builtin_Register("action_draw_line", A_DrawLine, 4, 0);
    Builtin_Register("action_draw_arrow", A_DrawArrow, 5, 0);
    Builtin_Register("action_color", A_Colour, 1, 0);
    Builtin_Register("action_colour", A_Colour, 1, 0);
    Builtin_Register("action_font", A_Font, 2, 0);
    Builtin_Register("action_fullscreen", A_Fullscreen, 1, 0);
    Builtin_Register("action_snapshot", A_Snapshot, 1, 1);
    Builtin_Register("action_effect", A_Effect, 6, 1);
}
