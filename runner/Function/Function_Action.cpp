#include "Function/Function_Action.h"

#include "Archive/GameHeader.h"
#include "Code/Builtin_Table.h"
#include "Code/Value_ToNewText.h"
#include "Function/Bind_ActionMotionDraw.h"
#include "Function/Function_Groups.h"
#include "Particle/ActionParticle_Script.h"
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

// The registration order is the table order every game is compiled against.
// The rows of a family in the declaration form are named at their places.
const ActionRow kRows[] = {
    {"action_path_old", A_Nothing, 3, 0},
    {"action_set_sprite", A_SetSprite, 2, 0},
    {"action_draw_font", A_Nothing, 1, 0},
    {"action_draw_font_old", A_Nothing, 6, 0},
    {"action_fill_color", A_Nothing, 1, 0},
    {"action_fill_colour", A_Nothing, 1, 0},
    {"action_line_color", A_Nothing, 1, 0},
    {"action_line_colour", A_Nothing, 1, 0},
    {"action_highscore", A_Nothing, 0, 0},
    action_motion::SetRelative,
    action_motion::Move,
    action_motion::SetMotion,
    action_motion::SetHSpeed,
    action_motion::SetVSpeed,
    action_motion::SetGravity,
    action_motion::SetFriction,
    action_motion::MovePoint,
    action_motion::MoveTo,
    action_motion::MoveStart,
    action_motion::MoveRandom,
    action_motion::Snap,
    action_motion::Wrap,
    action_motion::ReverseXDir,
    action_motion::ReverseYDir,
    action_motion::MoveContact,
    action_motion::Bounce,
    action_motion::Path,
    action_motion::PathEnd,
    action_motion::PathPosition,
    action_motion::PathSpeed,
    action_motion::LinearStep,
    action_motion::PotentialStep,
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
    action_draw::DrawVariable,
    {"action_set_score", A_SetScore, 1, 0},
    {"action_if_score", A_IfScore, 2, 0},
    action_draw::DrawScore,
    action_draw::HighscoreShow,
    action_draw::HighscoreClear,
    {"action_set_life", A_SetLife, 1, 0},
    {"action_if_life", A_IfLife, 2, 0},
    action_draw::DrawLife,
    action_draw::DrawLifeImages,
    {"action_set_health", A_SetHealth, 1, 0},
    {"action_if_health", A_IfHealth, 2, 0},
    action_draw::DrawHealth,
    {"action_set_caption", A_SetCaption, 6, 0},
    action_particle::PartsystCreate,
    action_particle::PartsystDestroy,
    action_particle::PartsystClear,
    action_particle::ParttypeCreateOld,
    action_particle::ParttypeCreate,
    action_particle::ParttypeColor,
    action_particle::ParttypeColour,
    action_particle::ParttypeLife,
    action_particle::ParttypeSpeed,
    action_particle::ParttypeGravity,
    action_particle::ParttypeSecondary,
    action_particle::PartemitCreate,
    action_particle::PartemitDestroy,
    action_particle::PartemitBurst,
    action_particle::PartemitStream,
    {"action_cd_play", A_CdPlay, 2, 1},
    {"action_cd_stop", A_CdStop, 0, 1},
    {"action_cd_pause", A_CdPause, 0, 1},
    {"action_cd_resume", A_CdResume, 0, 1},
    {"action_cd_present", A_CdPresent, 0, 1},
    {"action_cd_playing", A_CdPlaying, 0, 1},
    {"action_set_cursor", A_SetCursor, 2, 1},
    {"action_webpage", A_Webpage, 1, 1},
    action_draw::DrawSprite,
    action_draw::DrawBackground,
    action_draw::DrawText,
    action_draw::DrawTextTransformed,
    action_draw::DrawRectangle,
    action_draw::DrawGradientHor,
    action_draw::DrawGradientVert,
    action_draw::DrawEllipse,
    action_draw::DrawEllipseGradient,
    action_draw::DrawLine,
    action_draw::DrawArrow,
    action_draw::Color,
    action_draw::Colour,
    action_draw::Font,
    {"action_fullscreen", A_Fullscreen, 1, 0},
    action_draw::Snapshot,
    action_draw::Effect,
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == 136);

} // namespace

void Action_Register()
{
    actionRelative = false;
    ActionParticles_Reset();
    for (const ActionRow& row : kRows) Builtin_Register(row.name, row.handler, row.argc, row.flag);
}
