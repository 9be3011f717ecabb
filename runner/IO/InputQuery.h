// Message, question, text-input and login dialogs. The modal forms wait for
// their answer (the window keeps handling its events); the asynchronous
// forms are requests of the asynchronous list, shown one at a time in call
// order, each delivering its own answer as a dialog event. Where no dialog
// can be shown the text is logged and the default answer given at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Texts handed to a dialog or taken from one stop at this many bytes.
constexpr size_t Dialog_TextLimit = 8193;
// The longest head of a UTF-8 text within max bytes that ends on a
// character boundary.
std::string Dialog_CutText(const std::string& text, size_t max);

void InputQuery_Message(const std::string& caption, const std::string& text);
// True for Yes (also the answer where nothing can be shown).
bool InputQuery_Question(const std::string& caption, const std::string& prompt);
// True for OK with the text in out; false for Cancel, out untouched.
bool InputQuery_Input(const std::string& caption, const std::string& prompt, const std::string& defaultText,
                      std::string& out);

// Request ids of the asynchronous forms.
int32_t Dialog_InputAsync(const std::string& caption, const std::string& prompt, const std::string& defaultText);
int32_t Dialog_QuestionAsync(const std::string& caption, const std::string& text);
int32_t Dialog_MessageAsync(const std::string& caption, const std::string& text);
int32_t Dialog_LoginAsync(const std::string& userName, const std::string& password);

// The asynchronous dialogs waiting or shown, oldest first (for tests).
size_t Dialog_PendingCount();
// Forgets the waiting dialogs (their requests are the request list's).
void Dialog_ResetAll();
