// The host's event pump. Window, keyboard, mouse and pad events are turned
// into calls on a sink; the quit request is remembered until taken.
#pragma once
#include <cstdint>

class IHostEventSink {
public:
    virtual ~IHostEventSink() = default;
    virtual void OnQuit() {}
    virtual void OnFocus(bool /*gained*/) {}
    virtual void OnResize(int /*width*/, int /*height*/) {}
    // Alt+Enter was pressed.
    virtual void OnToggleFullscreen() {}
    // Keys arrive as the runner's codes (Host_KeyCode). Control and Alt are
    // followed by a second call for their side (162/163, 164/165).
    virtual void OnKeyDown(int32_t /*code*/, bool /*repeat*/) {}
    virtual void OnKeyUp(int32_t /*code*/) {}
    // One UTF-16 unit of typed text; Backspace, Tab, Return and Escape also
    // send 8, 9, 13 and 27.
    virtual void OnChar(uint16_t /*unit*/) {}
    // Buttons 1 left, 2 right, 3 middle; positions in window pixels.
    virtual void OnMouseDown(int32_t /*button*/, int32_t /*x*/, int32_t /*y*/) {}
    virtual void OnMouseUp(int32_t /*button*/, int32_t /*x*/, int32_t /*y*/) {}
    virtual void OnMouseMove(int32_t /*x*/, int32_t /*y*/) {}
    // A finger on pointer device 0-9 (the lowest free one), in window pixels.
    virtual void OnTouchDown(int32_t /*device*/, int32_t /*x*/, int32_t /*y*/) {}
    virtual void OnTouchUp(int32_t /*device*/, int32_t /*x*/, int32_t /*y*/) {}
    virtual void OnTouchMove(int32_t /*device*/, int32_t /*x*/, int32_t /*y*/) {}
    // +1 away from the user, -1 towards.
    virtual void OnWheel(int /*direction*/) {}
};

// Takes every waiting event; returns true when a quit request was among them.
bool Host_PumpEvents(IHostEventSink* sink);
// Queues a quit request for the next pump.
void Host_PostQuit();
