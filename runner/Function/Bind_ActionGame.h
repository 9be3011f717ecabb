// The rows of the room, game, timing, timeline, question, score, sound,
// media, resource, window and instance actions, each named by the action
// table at its place (Function_Action.cpp); declared in Bind_ActionGame.cpp.
#pragma once
#include "Function/Function_Action.h"

namespace action_game {

extern const ActionRow SetSprite, KillObject, CreateObject, CreateObjectMotion, CreateObjectRandom, ChangeObject,
    KillPosition, SpriteSet, SpriteTransform, SpriteColor, SpriteColour, Sound, EndSound, IfSound, AnotherRoom,
    CurrentRoom, PreviousRoom, NextRoom, IfPreviousRoom, IfNextRoom, SetAlarm, Sleep, SetTimeline,
    SetTimelinePosition, SetTimelineSpeed, TimelineSet, TimelineStart, TimelinePause, TimelineStop, Message, ShowInfo,
    ShowVideo, EndGame, RestartGame, SaveGame, LoadGame, ReplaceSprite, ReplaceSound, ReplaceBackground, IfEmpty,
    IfCollision, If, IfNumber, IfObject, IfQuestion, IfDice, IfMouse, IfAligned, ExecuteScript, Inherited, IfVariable,
    SetScore, IfScore, SetLife, IfLife, SetHealth, IfHealth, SetCaption, CdPlay, CdStop, CdPause, CdResume, CdPresent,
    CdPlaying, SetCursor, Webpage, Fullscreen;

} // namespace action_game
