// Room change requests: the movement builtins only set the pending room
// request, which the frame acts on after the step. A request for a room
// that does not exist is a fatal error and ends the game (-400).
#pragma once
#include <cstdint>

void Run_GotoRoom(int32_t room);
void Run_GotoPreviousRoom();
void Run_GotoNextRoom();
void Run_RestartRoom();
void Run_EndGame();
// game_end: request -100.
void Game_RequestEnd();
// game_restart: request -200.
void Game_RequestRestart();
// The message followed by n in decimal, in one buffer shared by all calls.
const char* Run_MessageWithNumber(const char* message, int32_t n);
