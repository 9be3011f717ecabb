#include "Function/Function_Action.h"

#include "Archive/GameHeader.h"
#include "Code/Builtin_Table.h"
#include "Code/Value_ToNewText.h"
#include "Function/Function_Groups.h"
#include "Platform/MemoryManager.h"
#include "Support/LegacyLineBreaks.h"

std::string Action_Text(const RValue* value)
{
    char* text = Value_ToNewText(value);
    if (!text) return {};
    String_HashToNewline(text, g_NewerFormat);
    std::string out(text);
    MemoryManager_Free(text);
    return out;
}

double Action_Rel(double v, double current)
{
    return actionRelative ? v + current : v;
}

void Action_Answer(RValue* result, bool yes)
{
    RValue_Release(result);
    RValue_SetReal(result, yes ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(A_Nothing) {}

namespace {

struct ActionRow {
    const char* name;
    BuiltinHandler handler;
    int32_t argc;
    uint8_t flag;
};

// The registration order is the table order every game is compiled against.
constexpr ActionRow kRows[] = {
    {"action_path_old", A_Nothing, 3, 0},
    {"action_set_sprite", A_SetSprite, 2, 0},
    {"action_draw_font", A_Nothing, 1, 0},
    {"action_draw_font_old", A_Nothing, 6, 0},
    {"action_fill_color", A_Nothing, 1, 0},
    {"action_fill_colour", A_Nothing, 1, 0},
    {"action_line_color", A_Nothing, 1, 0},
    {"action_line_colour", A_Nothing, 1, 0},
    {"action_highscore", A_Nothing, 0, 0},
    {"action_set_relative", A_SetRelative, 1, 0},
    {"action_move", A_Move, 2, 0},
    {"action_set_motion", A_SetMotion, 2, 0},
    {"action_set_hspeed", A_SetHSpeed, 1, 0},
    {"action_set_vspeed", A_SetVSpeed, 1, 0},
    {"action_set_gravity", A_SetGravity, 2, 0},
    {"action_set_friction", A_SetFriction, 1, 0},
    {"action_move_point", A_MovePoint, 3, 0},
    {"action_move_to", A_MoveTo, 2, 0},
    {"action_move_start", A_MoveStart, 0, 0},
    {"action_move_random", A_MoveRandom, 2, 0},
    {"action_snap", A_Snap, 2, 0},
    {"action_wrap", A_Wrap, 1, 0},
    {"action_reverse_xdir", A_ReverseXDir, 0, 0},
    {"action_reverse_ydir", A_ReverseYDir, 0, 0},
    {"action_move_contact", A_MoveContact, 3, 0},
    {"action_bounce", A_Bounce, 2, 0},
    {"action_path", A_Path, 4, 0},
    {"action_path_end", A_PathEnd, 0, 0},
    {"action_path_position", A_PathPosition, 1, 0},
    {"action_path_speed", A_PathSpeed, 1, 0},
    {"action_linear_step", A_LinearStep, 4, 0},
    {"action_potential_step", A_PotentialStep, 4, 0},
    {"action_kill_object", A_KillObject, 0, 0},
    {"action_create_object", A_CreateObject, 3, 0},
    {"action_create_object_motion", A_CreateObjectMotion, 5, 0},
    {"action_create_object_random", A_CreateObjectRandom, 6, 0},
    {"action_change_object", A_ChangeObject, 2, 0},
    {"action_kill_position", A_KillPosition, 2, 0},
    {"action_sprite_set", A_SpriteSet, 3, 0},
    {"action_sprite_transform", A_SpriteTransform, 4, 1},
    {"action_sprite_color", A_SpriteColour, 2, 1},
    {"action_sprite_colour", A_SpriteColour, 2, 1},
    {"action_sound", A_Sound, 2, 0},
    {"action_end_sound", A_EndSound, 1, 0},
    {"action_if_sound", A_IfSound, 1, 0},
    {"action_another_room", A_AnotherRoom, 1, 0},
    {"action_current_room", A_CurrentRoom, 0, 0},
    {"action_previous_room", A_PreviousRoom, 0, 0},
    {"action_next_room", A_NextRoom, 0, 0},
    {"action_if_previous_room", A_IfPreviousRoom, 0, 0},
    {"action_if_next_room", A_IfNextRoom, 0, 0},
    {"action_set_alarm", A_SetAlarm, 2, 0},
    {"action_sleep", A_Sleep, 2, 0},
    {"action_set_timeline", A_SetTimeline, 2, 0},
    {"action_set_timeline_position", A_SetTimelinePosition, 1, 0},
    {"action_set_timeline_speed", A_SetTimelineSpeed, 1, 0},
    {"action_timeline_set", A_TimelineSet, 4, 0},
    {"action_timeline_start", A_TimelineStart, 0, 0},
    {"action_timeline_pause", A_TimelinePause, 0, 0},
    {"action_timeline_stop", A_TimelineStop, 0, 0},
    {"action_message", A_Message, 1, 0},
    {"action_show_info", A_ShowInfo, 0, 0},
    {"action_show_video", A_ShowVideo, 3, 1},
    {"action_end_game", A_EndGame, 0, 0},
    {"action_restart_game", A_RestartGame, 0, 0},
    {"action_save_game", A_SaveGame, 1, 0},
    {"action_load_game", A_LoadGame, 1, 0},
    {"action_replace_sprite", A_ReplaceSprite, 3, 1},
    {"action_replace_sound", A_ReplaceSound, 2, 1},
    {"action_replace_background", A_ReplaceBackground, 2, 1},
    {"action_if_empty", A_IfEmpty, 3, 0},
    {"action_if_collision", A_IfCollision, 3, 0},
    {"action_if", A_If, 1, 0},
    {"action_if_number", A_IfNumber, 3, 0},
    {"action_if_object", A_IfObject, 3, 0},
    {"action_if_question", A_IfQuestion, 1, 0},
    {"action_if_dice", A_IfDice, 1, 0},
    {"action_if_mouse", A_IfMouse, 1, 0},
    {"action_if_aligned", A_IfAligned, 2, 0},
    {"action_execute_script", A_ExecuteScript, 6, 0},
    {"action_inherited", A_Inherited, 0, 0},
    {"action_if_variable", A_IfVariable, 3, 0},
    {"action_draw_variable", A_DrawVariable, 3, 0},
    {"action_set_score", A_SetScore, 1, 0},
    {"action_if_score", A_IfScore, 2, 0},
    {"action_draw_score", A_DrawScore, 3, 0},
    {"action_highscore_show", A_HighscoreShow, 11, 0},
    {"action_highscore_clear", A_HighscoreClear, 0, 0},
    {"action_set_life", A_SetLife, 1, 0},
    {"action_if_life", A_IfLife, 2, 0},
    {"action_draw_life", A_DrawLife, 3, 0},
    {"action_draw_life_images", A_DrawLifeImages, 3, 0},
    {"action_set_health", A_SetHealth, 1, 0},
    {"action_if_health", A_IfHealth, 2, 0},
    {"action_draw_health", A_DrawHealth, 6, 0},
    {"action_set_caption", A_SetCaption, 6, 0},
    {"action_partsyst_create", A_PartsystCreate, 1, 1},
    {"action_partsyst_destroy", A_PartsystDestroy, 0, 1},
    {"action_partsyst_clear", A_PartsystClear, 0, 1},
    {"action_parttype_create_old", A_ParttypeCreateOld, 6, 1},
    {"action_parttype_create", A_ParttypeCreate, 6, 1},
    {"action_parttype_color", A_ParttypeColour, 6, 1},
    {"action_parttype_colour", A_ParttypeColour, 6, 1},
    {"action_parttype_life", A_ParttypeLife, 3, 1},
    {"action_parttype_speed", A_ParttypeSpeed, 6, 1},
    {"action_parttype_gravity", A_ParttypeGravity, 3, 1},
    {"action_parttype_secondary", A_ParttypeSecondary, 5, 1},
    {"action_partemit_create", A_PartemitCreate, 6, 1},
    {"action_partemit_destroy", A_PartemitDestroy, 1, 1},
    {"action_partemit_burst", A_PartemitBurst, 3, 1},
    {"action_partemit_stream", A_PartemitStream, 3, 1},
    {"action_cd_play", A_CdPlay, 2, 1},
    {"action_cd_stop", A_CdStop, 0, 1},
    {"action_cd_pause", A_CdPause, 0, 1},
    {"action_cd_resume", A_CdResume, 0, 1},
    {"action_cd_present", A_CdPresent, 0, 1},
    {"action_cd_playing", A_CdPlaying, 0, 1},
    {"action_set_cursor", A_SetCursor, 2, 1},
    {"action_webpage", A_Webpage, 1, 1},
    {"action_draw_sprite", A_DrawSprite, 4, 0},
    {"action_draw_background", A_DrawBackground, 4, 0},
    {"action_draw_text", A_DrawText, 3, 0},
    {"action_draw_text_transformed", A_DrawTextTransformed, 6, 1},
    {"action_draw_rectangle", A_DrawRectangle, 5, 0},
    {"action_draw_gradient_hor", A_DrawGradientHor, 6, 1},
    {"action_draw_gradient_vert", A_DrawGradientVert, 6, 1},
    {"action_draw_ellipse", A_DrawEllipse, 5, 0},
    {"action_draw_ellipse_gradient", A_DrawEllipseGradient, 6, 1},
    {"action_draw_line", A_DrawLine, 4, 0},
    {"action_draw_arrow", A_DrawArrow, 5, 0},
    {"action_color", A_Colour, 1, 0},
    {"action_colour", A_Colour, 1, 0},
    {"action_font", A_Font, 2, 0},
    {"action_fullscreen", A_Fullscreen, 1, 0},
    {"action_snapshot", A_Snapshot, 1, 1},
    {"action_effect", A_Effect, 6, 1},
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == 136);

} // namespace

void Action_Register()
{
    actionRelative = false;
    Action_ResetParticles();
    for (const ActionRow& row : kRows) Builtin_Register(row.name, row.handler, row.argc, row.flag);
}
