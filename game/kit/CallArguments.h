// The arguments of one call from the game's code into the runner or into
// another script: copies of the given values, which the callee may change
// or keep, with the pointer list the call takes. Up to kInline of them live
// in place, so that the calls of a frame (most have one to nine arguments)
// make nothing on the heap; a longer list goes to the heap.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "Code/RValue.h"
#include "kit/Kit.h"

namespace kit {

class CallArguments {
public:
    static constexpr size_t kInline = 16;

    explicit CallArguments(std::initializer_list<Val> args) : m_count(args.size())
    {
        if (m_count > kInline) {
            m_spillValues = std::make_unique<RValue[]>(m_count);
            m_spillPointers = std::make_unique<RValue*[]>(m_count);
            m_values = m_spillValues.get();
            m_pointers = m_spillPointers.get();
        }
        size_t i = 0;
        for (const Val& a : args) {
            if (!RValue_CopyNumber(&m_values[i], &a.v)) RValue_Copy(&m_values[i], &a.v);
            m_pointers[i] = &m_values[i];
            ++i;
        }
    }
    ~CallArguments()
    {
        for (size_t i = 0; i < m_count; ++i)
            if (RValue_HoldsReference(&m_values[i])) RValue_Release(&m_values[i]);
    }
    CallArguments(const CallArguments&) = delete;
    CallArguments& operator=(const CallArguments&) = delete;

    int32_t Count() const { return int32_t(m_count); }
    RValue** Pointers() { return m_pointers; }

private:
    size_t m_count;
    RValue m_inlineValues[kInline];
    RValue* m_inlinePointers[kInline];
    RValue* m_values = m_inlineValues;
    RValue** m_pointers = m_inlinePointers;
    std::unique_ptr<RValue[]> m_spillValues;
    std::unique_ptr<RValue*[]> m_spillPointers;
};

} // namespace kit
