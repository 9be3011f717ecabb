// What the legacy actions do: the run-time form of drag-and-drop actions.
// Those acting on an instance take it as `self` (the action's caller); those
// marked relative add the instance's or the game's own value to their
// argument while the relative switch (Object/Action_Relative.h) is set. A
// question answers true or false.
#pragma once
#include <cstdint>
#include <string>

#include "Code/RValue.h"

class CInstance;

// Rooms and the game.
bool RunAction_HasPreviousRoom();
bool RunAction_HasNextRoom();
void RunAction_SaveGame(const std::string& file);
void RunAction_LoadGame(const std::string& file);
void RunAction_Sleep(bool redraw, double milliseconds);

// Alarms and timelines of the instance.
void RunAction_SetAlarm(CInstance* self, int32_t index, int32_t steps);
void RunAction_SetTimeline(CInstance* self, int32_t timeline, float position);
void RunAction_SetTimelinePosition(CInstance* self, double position);
void RunAction_SetTimelineSpeed(CInstance* self, double speed);
// `startOption` 0 starts the timeline; `loopOption` 1 loops it.
void RunAction_TimelineSet(CInstance* self, int32_t timeline, float position, int32_t startOption,
                           int32_t loopOption);
void RunAction_TimelineStart(CInstance* self);
void RunAction_TimelinePause(CInstance* self);
void RunAction_TimelineStop(CInstance* self);

// Messages and questions put to the player; each clears the input state.
void RunAction_Message(const std::string& text);
void RunAction_ShowInfo();
bool RunAction_Question(const std::string& text);
void RunAction_ShowVideo(bool fullScreen);

// Questions about places, instances, chance, the mouse and values.
bool RunAction_IfEmpty(CInstance* self, double x, double y, bool onlySolid);
bool RunAction_IfCollision(CInstance* self, double x, double y, bool onlySolid);
bool RunAction_IfObject(CInstance* self, double x, double y, int32_t object);
// `operation`: 0 equal, 1 fewer, 2 more.
bool RunAction_IfNumber(int32_t object, int32_t number, int32_t operation);
bool RunAction_IfDice(double sides);
// Buttons 1 to 3; any other asks that none is held.
bool RunAction_IfMouse(int32_t button);
bool RunAction_IfAligned(CInstance* self, double hsnap, double vsnap);
// `operation`: 0 equal, 1 less, 2 greater, 3 at most, 4 at least.
bool RunAction_IfVariable(const RValue* value, const RValue* against, int32_t operation);

// Score, lives and health; the questions compare by `operation` as
// RunAction_IfNumber does. Lives or health falling to 0 or below run the
// no-more-lives or no-more-health events.
void RunAction_SetScore(double score);
bool RunAction_IfScore(int32_t value, int32_t operation);
void RunAction_SetLife(double lives);
bool RunAction_IfLife(int32_t value, int32_t operation);
void RunAction_SetHealth(double health);
bool RunAction_IfHealth(double value, int32_t operation);
void RunAction_SetCaption(bool showScore, const std::string& scoreCaption, bool showLives,
                          const std::string& livesCaption, bool showHealth, const std::string& healthCaption);

// Sounds by index, on the audio system or the legacy list; playing or
// stopping a sound missing from the list is reported.
void RunAction_PlaySound(int32_t sound, bool loop);
void RunAction_StopSound(int32_t sound);
bool RunAction_IfSound(int32_t sound);

// Replacing a resource from a file, keeping its settings; the callers
// check that the resource and the file are there.
void RunAction_ReplaceSprite(int32_t sprite, const std::string& file, int32_t frames);
void RunAction_ReplaceSound(int32_t sound, const std::string& file);
void RunAction_ReplaceBackground(int32_t background, const std::string& file);

// The cursor, the web page and the window. `mode` 1 is windowed, 2 full
// screen, any other toggles.
void RunAction_SetCursor(int32_t sprite, double shown);
void RunAction_Webpage(const std::string& address);
void RunAction_Fullscreen(int32_t mode);

// Instances: creating (relative to self when given), killing, changing and
// the sprite settings. A missing object is reported.
void RunAction_CreateObject(CInstance* self, int32_t object, double x, double y);
void RunAction_CreateObjectMotion(CInstance* self, float speed, float direction, int32_t object, double x,
                                  double y);
// One of the objects that exist, picked at random; -1 when none does.
int32_t RunAction_PickObject(const int32_t (&objects)[4]);
void RunAction_KillObject(CInstance* self);
void RunAction_ChangeObject(CInstance* self, int32_t object, bool perform);
void RunAction_KillPosition(CInstance* self, double x, double y);
// A scale above 0 sets both image scales.
void RunAction_SetSprite(CInstance* self, int32_t sprite, float scale);
// A subimage of 0 or more sets the image index.
void RunAction_SpriteSet(CInstance* self, int32_t sprite, float subimage, float speed);
// `mirror` 1 mirrors horizontally, 2 flips vertically, 3 both.
void RunAction_SpriteTransform(CInstance* self, float xscale, float yscale, float angle, int32_t mirror);
void RunAction_SpriteColour(CInstance* self, uint32_t colour, float alpha);
