#include "Function/Function_Action.h"

#include "Archive/GameHeader.h"
#include "Code/Builtin_Table.h"
#include "Code/Value_ToNewText.h"
#include "Function/Bind_ActionGame.h"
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

// The registration order is the table order every game is compiled against.
// The rows of a family in the declaration form are named at their places.
const ActionRow kRows[] = {
    {"action_path_old", A_Nothing, 3, 0},
    action_game::SetSprite,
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
    action_game::KillObject,
    action_game::CreateObject,
    action_game::CreateObjectMotion,
    action_game::CreateObjectRandom,
    action_game::ChangeObject,
    action_game::KillPosition,
    action_game::SpriteSet,
    action_game::SpriteTransform,
    action_game::SpriteColor,
    action_game::SpriteColour,
    action_game::Sound,
    action_game::EndSound,
    action_game::IfSound,
    action_game::AnotherRoom,
    action_game::CurrentRoom,
    action_game::PreviousRoom,
    action_game::NextRoom,
    action_game::IfPreviousRoom,
    action_game::IfNextRoom,
    action_game::SetAlarm,
    action_game::Sleep,
    action_game::SetTimeline,
    action_game::SetTimelinePosition,
    action_game::SetTimelineSpeed,
    action_game::TimelineSet,
    action_game::TimelineStart,
    action_game::TimelinePause,
    action_game::TimelineStop,
    action_game::Message,
    action_game::ShowInfo,
    action_game::ShowVideo,
    action_game::EndGame,
    action_game::RestartGame,
    action_game::SaveGame,
    action_game::LoadGame,
    action_game::ReplaceSprite,
    action_game::ReplaceSound,
    action_game::ReplaceBackground,
    action_game::IfEmpty,
    action_game::IfCollision,
    action_game::If,
    action_game::IfNumber,
    action_game::IfObject,
    action_game::IfQuestion,
    action_game::IfDice,
    action_game::IfMouse,
    action_game::IfAligned,
    action_game::ExecuteScript,
    action_game::Inherited,
    action_game::IfVariable,
    {"action_draw_variable", A_DrawVariable, 3, 0},
    action_game::SetScore,
    action_game::IfScore,
    {"action_draw_score", A_DrawScore, 3, 0},
    {"action_highscore_show", A_HighscoreShow, 11, 0},
    {"action_highscore_clear", A_HighscoreClear, 0, 0},
    action_game::SetLife,
    action_game::IfLife,
    {"action_draw_life", A_DrawLife, 3, 0},
    {"action_draw_life_images", A_DrawLifeImages, 3, 0},
    action_game::SetHealth,
    action_game::IfHealth,
    {"action_draw_health", A_DrawHealth, 6, 0},
    action_game::SetCaption,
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
    action_game::CdPlay,
    action_game::CdStop,
    action_game::CdPause,
    action_game::CdResume,
    action_game::CdPresent,
    action_game::CdPlaying,
    action_game::SetCursor,
    action_game::Webpage,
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
    action_game::Fullscreen,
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
