// The dialogs a script opens: messages, questions, text and number input,
// logins and file names, with the window's caption. The modal ones wait for
// the answer (a connected debugger is still served meanwhile); the
// asynchronous ones answer the id of the event that will carry it. The
// message values are shown as their text, the older games' "#" line breaks
// made real.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Code/RValue.h"

void DialogScript_ShowMessage(const RValue* message);
bool DialogScript_ShowQuestion(const RValue* message);
int32_t DialogScript_ShowMessageAsync(const RValue* message);
int32_t DialogScript_ShowQuestionAsync(const RValue* message);
// The text typed, "" when cancelled.
std::string DialogScript_GetString(const char* prompt, const RValue* defaultValue);
// The number typed (its leading number, 0 for none); empty when cancelled.
std::optional<double> DialogScript_GetInteger(const char* prompt, const RValue* defaultValue);
int32_t DialogScript_GetStringAsync(const char* prompt, const RValue* defaultValue);
int32_t DialogScript_GetLoginAsync(const char* userName, const char* password);
// The file chosen, "" when cancelled.
std::string DialogScript_GetOpenFilename(const char* filter, const char* name);
std::string DialogScript_GetSaveFilename(const char* filter, const char* name);
std::string DialogScript_GetOpenFilenameExt(const char* filter, const char* name, const char* folder,
                                            const char* title);
std::string DialogScript_GetSaveFilenameExt(const char* filter, const char* name, const char* folder,
                                            const char* title);
