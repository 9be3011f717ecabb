// The input record file: the frame copy of the input state written once per
// step ("-record"), or read back in place of the host's events
// ("-playback"), one 3,034-byte record per frame with no header.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct InputFrameState;

constexpr size_t InputRecord_Bytes = 3034;

// Playback wins when both are asked for. A file that does not open leaves
// the mode on and every read or write is skipped.
void InputRecord_Open(bool record, const std::string& recordPath, bool playback, const std::string& playbackPath);
void InputRecord_Close();
bool InputRecord_Playing();
// Reads the next record over the frame copy; at the end of the file (a short
// last record included) nothing changes.
void InputRecord_ReadFrame(InputFrameState& frame);
// Appends the frame copy as one record when recording.
void InputRecord_WriteFrame(const InputFrameState& frame);

// The record image of a frame copy and back; the string is always
// terminated at its last unit.
void InputRecord_Encode(const InputFrameState& frame, uint8_t* record);
void InputRecord_Decode(const uint8_t* record, InputFrameState& frame);
