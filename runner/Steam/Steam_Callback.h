// Callback and call-result objects: the receivers that the library calls
// back from inside its pump. A callback object registers itself for every
// answer of one kind; a call-result object waits for the answer of one call.
#pragma once
#include <cstdint>

#include "Steam/Steam.h"

// A holder's handler for every answer of type P.
template <class T, class P>
class CCallback final : public CCallbackBase {
public:
    using Handler = void (T::*)(P* data);

    CCallback(T* holder, Handler handler) : m_holder(holder), m_handler(handler)
    {
        m_iCallback = P::k_iCallback;
        if (m_holder && m_handler && Steam_Api().registerCallback) Steam_Api().registerCallback(this, m_iCallback);
    }
    ~CCallback()
    {
        if ((m_nCallbackFlags & 1) && Steam_Api().unregisterCallback) Steam_Api().unregisterCallback(this);
    }

    void Run(void* data, bool, SteamApiCall) override { Run(data); }
    void Run(void* data) override
    {
        if (data) (m_holder->*m_handler)(static_cast<P*>(data));
    }
    int GetCallbackSizeBytes() override { return int(sizeof(P)); }

private:
    T* m_holder;
    Handler m_handler;
};

// The answer of one call, of type P, for a handler object.
template <class T, class P>
class CCallResult final : public CCallbackBase {
public:
    using Handler = void (T::*)(P* data, bool ioFailure);

    CCallResult() { m_iCallback = P::k_iCallback; }
    ~CCallResult() { Cancel(); }

    // Waits for the answer of `call`; a pending call is dropped first.
    void Set(SteamApiCall call, T* object, Handler handler)
    {
        Cancel();
        m_call = call;
        m_object = object;
        m_handler = handler;
        if (m_call && Steam_Api().registerCallResult) Steam_Api().registerCallResult(this, m_call);
    }
    void Cancel()
    {
        if (m_call && Steam_Api().unregisterCallResult) Steam_Api().unregisterCallResult(this, m_call);
        m_call = 0;
    }
    bool IsActive() const { return m_call != 0; }

    // Answers for another call are ignored. The handler may delete this
    // object, so nothing is touched after it runs.
    void Run(void* data, bool ioFailure, SteamApiCall call) override
    {
        if (call != m_call || !m_call || !data) return;
        m_call = 0;
        (m_object->*m_handler)(static_cast<P*>(data), ioFailure);
    }
    void Run(void* data) override
    {
        if (!m_object || !data) return;
        m_call = 0;
        (m_object->*m_handler)(static_cast<P*>(data), false);
    }
    int GetCallbackSizeBytes() override { return int(sizeof(P)); }

private:
    SteamApiCall m_call = 0;
    T* m_object = nullptr;
    Handler m_handler = nullptr;
};
