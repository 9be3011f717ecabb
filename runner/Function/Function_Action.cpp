/*
 * Registers the legacy action builtins and gives their handlers a shared way to read an argument
 * as text. Action_Register puts the shared action state back to its starting values, builds a
 * local array of ActionRow values and passes the rows to Builtin_Register in array order. Most
 * entries are rows defined by the action families; a few are bound in place to binding::NoEffect.
 * Action_Text is used later, when handlers run, wherever an action needs a file name, a caption, a
 * message or a text to draw.
 */
#include "Function/Function_Action.h"

#include "Archive/GameHeader.h"
#include "Code/Builtin_Table.h"
#include "Code/Value_ToNewText.h"
#include "Function/Bind_ActionGame.h"
#include "Function/Bind_ActionMotionDraw.h"
#include "Function/Function_Groups.h"
#include "Particle/ActionParticle_Script.h"
#include "Platform/MemoryManager.h"
#include "Support/LegacyLineBreaks.h"

// The returned string is the caller's own copy, so a handler can join it to other text or take
// c_str() from it. A pointer taken from a temporary result is valid only until the end of the full
// statement.
std::string Action_Text(const RValue* value)
{
    // The new text is a separate buffer that this function must release itself; the argument's
    // value is not edited by the steps below.
    char* text = Value_ToNewText(value);
    // With no text the result is an empty string, so callers need no null check. A_Snapshot, for
    // example, then reports an empty file name.
    if (!text) return {};
    // The line breaks are converted inside the buffer, so this has to come before the copy into
    // `out`. The second argument tells the converter which archive format is loaded.
    String_HashToNewline(text, Archive_NewerFormat());
    std::string out(text);
    // The buffer goes back to the memory manager only after `out` has copied it.
    MemoryManager_Free(text);
    return out;
}

// The state is reset before the rows are registered, so the handlers start from known values.
void Action_Register()
{
    // Starts with the relative flag off, so arguments count as absolute until A_SetRelative turns
    // it on.
    Action_SetRelative(false);
    ActionParticles_Reset();
    // The registration order is the table order every game is compiled
    // against. The rows of a family in the declaration form are named at
    // their places. The table is made here, not at file scope, where it would
    // be a copy of the families' rows made at start-up and kept all run.
    const ActionRow rows[] = {
        action::Bind<binding::NoEffect>("action_path_old", 3, 0),
        action_game::SetSprite,
        action::Bind<binding::NoEffect>("action_draw_font", 1, 0),
        action::Bind<binding::NoEffect>("action_draw_font_old", 6, 0),
        action::Bind<binding::NoEffect>("action_fill_color", 1, 0),
        action::Bind<binding::NoEffect>("action_fill_colour", 1, 0),
        action::Bind<binding::NoEffect>("action_line_color", 1, 0),
        action::Bind<binding::NoEffect>("action_line_colour", 1, 0),
        action::Bind<binding::NoEffect>("action_highscore", 0, 0),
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
        action_draw::DrawVariable,
        action_game::SetScore,
        action_game::IfScore,
        action_draw::DrawScore,
        action_draw::HighscoreShow,
        action_draw::HighscoreClear,
        action_game::SetLife,
        action_game::IfLife,
        action_draw::DrawLife,
        action_draw::DrawLifeImages,
        action_game::SetHealth,
        action_game::IfHealth,
        action_draw::DrawHealth,
        action_game::SetCaption,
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
        action_game::CdPlay,
        action_game::CdStop,
        action_game::CdPause,
        action_game::CdResume,
        action_game::CdPresent,
        action_game::CdPlaying,
        action_game::SetCursor,
        action_game::Webpage,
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
        action_game::Fullscreen,
        action_draw::Snapshot,
        action_draw::Effect,
    };
    // Adding or removing a row stops the build until this count is changed too, a reminder that
    // later rows have moved. It does not notice two rows that swapped places, so the order still
    // has to be checked by eye.
    static_assert(sizeof(rows) / sizeof(rows[0]) == 136);
    // The array ends with this function, so the four fields are passed one by one and not the
    // address of a row.
    for (const ActionRow& row : rows) Builtin_Register(row.name, row.handler, row.argc, row.flag);
}
