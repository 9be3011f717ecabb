// One event handler of an object definition: the code it runs.
#pragma once
#include <cstddef>
#include <cstdint>

class CCode;
class CInstance;

class CEvent {
public:
    CEvent() = default;
    virtual ~CEvent();
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    // Binds the code of the event body at offset (action count, then action
    // offsets; the first action's code id is at +32) when the game has code.
    // False when the body lies outside the archive.
    bool Load(size_t bodyOffset);
    bool Prepare() { return true; }
    // Runs the code on self with that other, with the legacy relative
    // switch clear for the run; the code's own errors are reported.
    bool Execute(CInstance* self, CInstance* other);
    void Clear() {}

    // An event counts only when it has an owner text.
    bool Present() const { return m_owner != nullptr; }

    CCode* m_code = nullptr;
    const char* m_owner = nullptr;
};
