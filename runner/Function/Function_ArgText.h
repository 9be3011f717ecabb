// The text of a builtin's argument, read through Arg_GetString, held for the
// handler's run. A number, bool or object argument is turned into a new block
// that is freed when the holder goes; a string argument lends its own text.
// An argument without a text (wrong kind, string without a record) reads as
// the empty text.
#pragma once
#include "Code/RValue.h"

class CArgText {
public:
    CArgText(const RValue* args, int index);
    ~CArgText();
    CArgText(const CArgText&) = delete;
    CArgText& operator=(const CArgText&) = delete;
    // Handed on whole: the text goes with its ownership.
    CArgText(CArgText&& from) noexcept : m_text(from.m_text), m_owned(from.m_owned) { from.m_text = nullptr; }
    CArgText& operator=(CArgText&&) = delete;

    // Never null.
    const char* Text() const { return m_text ? m_text : ""; }
    operator const char*() const { return Text(); }
    bool IsEmpty() const { return !m_text || !*m_text; }

private:
    const char* m_text;
    bool m_owned;
};
