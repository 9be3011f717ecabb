// The host's event pump. Window, keyboard, mouse and pad events are turned
// into calls on a sink; the quit request is remembered until taken.
#pragma once

class IHostEventSink {
public:
    virtual ~IHostEventSink() = default;
    virtual void OnQuit() {}
    virtual void OnFocus(bool /*gained*/) {}
    virtual void OnResize(int /*width*/, int /*height*/) {}
    // Alt+Enter was pressed.
    virtual void OnToggleFullscreen() {}
};

// Takes every waiting event; returns true when a quit request was among them.
bool Host_PumpEvents(IHostEventSink* sink);
// Queues a quit request for the next pump.
void Host_PostQuit();
