// SDL2 is loaded on first use, not when the program starts: with the audio,
// display-server and codec libraries it brings along it is about fifty
// shared libraries, and mapping and relocating them cost every start of the
// runner about a tenth of a second of CPU, also the headless runs that never
// open a window or an audio device. The functions the host layer calls are
// defined here under SDL's own names and forward to the library, which is
// opened by the first of them that needs it.
#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <string>

namespace {

// The versioned name is the one a runtime install provides; the bare .so link usually comes with
// the development package.
constexpr const char* kLibrary = "libSDL2-2.0.so.0";

// The library once opened, or why it could not be.
struct SdlLibrary {
    // Null both before the first attempt and after a failed one. It is atomic so that Loaded can
    // look at it without going through the once flag.
    std::atomic<void*> library{nullptr};
    std::once_flag opened;
    // Written at most once, inside the once call, so the pointer SDL_GetError hands out from it
    // stays good.
    std::string error;
};

SdlLibrary s_sdl;

// Opens the library at the first call and returns the same handle afterwards. There is one attempt
// per process: after a failure each later call returns null at once. Threads that arrive during
// the attempt wait for it to end.
void* Library()
{
    std::call_once(s_sdl.opened, [] {
        // Clears any older error, so that the text read below belongs to this dlopen.
        dlerror();
        // RTLD_LAZY leaves functions unbound until they are called, which keeps the load short.
        // RTLD_LOCAL keeps SDL's names out of the global scope, where this program already defines
        // the same ones.
        void* handle = dlopen(kLibrary, RTLD_LAZY | RTLD_LOCAL);
        if (!handle) {
            const char* reason = dlerror();
            s_sdl.error = std::string("the SDL2 library (") + kLibrary + ") cannot be loaded: " +
                      (reason ? reason : "unknown reason");
            return;
        }
        s_sdl.library.store(handle);
    });
    return s_sdl.library.load();
}

// Looking the name up through the handle searches the library and what it depends on, so it finds
// SDL's own function and not the forwarder of the same name here. A null result means either no
// library or no such entry point.
void* Entry(const char* name)
{
    void* library = Library();
    return library ? dlsym(library, name) : nullptr;
}

// Calls SDL's own function of the name. Without the library or the entry
// point it returns a zeroed result (no window, no device, no event). Every
// path into SDL starts with SDL_InitSubSystem, which reports that as a
// failure, so the others are reached only once the library is there.
template <auto Self, typename... A>
auto Forward(const char* name, A... args) -> decltype(Self(args...))
{
    using Function = decltype(Self);
    // One static per instantiation, so the name is looked up once per function and later calls go
    // straight through the pointer. A null result is kept as well. The lookup opens the library if
    // nothing has done so yet.
    static const Function real = reinterpret_cast<Function>(Entry(name));
    // Value initialisation suits each return type used here: null for pointers, 0 for numbers,
    // SDL_FALSE, a zeroed struct, and nothing for void.
    if (!real) return decltype(Self(args...))();
    return real(args...);
}

// Only looks, where Library would open. Calls that must not cause a load test this first.
bool Loaded()
{
    return s_sdl.library.load() != nullptr;
}

} // namespace

extern "C" {

// What was started is asked for every frame, windowed or not: before the
// library is loaded nothing was, and asking must not load it.
Uint32 SDL_WasInit(Uint32 flags)
{
    // Zero is SDL's answer for no subsystem running. The pads' Start relies on it to stop before
    // it starts anything in a headless run.
    if (!Loaded()) return 0;
    return Forward<&SDL_WasInit>("SDL_WasInit", flags);
}

// Does not use Forward, because 0 means success for this call and a missing library would pass for
// a working one. Both the missing library and the missing entry point give -1, and SDL_GetError
// then has the reason for a failed load.
int SDL_InitSubSystem(Uint32 flags)
{
    if (!Library()) return -1;
    auto real = reinterpret_cast<decltype(&SDL_InitSubSystem)>(Entry("SDL_InitSubSystem"));
    return real ? real(flags) : -1;
}

// With no library nothing was started, so there is nothing to stop and no reason to load it on the
// way out.
void SDL_QuitSubSystem(Uint32 flags)
{
    if (Loaded()) Forward<&SDL_QuitSubSystem>("SDL_QuitSubSystem", flags);
}

// The library stays mapped afterwards, so the function pointers kept by Forward remain good and
// SDL_InitSubSystem can start it again.
void SDL_Quit(void)
{
    if (Loaded()) Forward<&SDL_Quit>("SDL_Quit");
}

// Before the library is there the error is why it could not be loaded, or
// nothing when no call has needed it yet.
const char* SDL_GetError(void)
{
    if (!Loaded()) return s_sdl.error.c_str();
    const char* error = Forward<&SDL_GetError>("SDL_GetError");
    // Callers get a string in every case, never null.
    return error ? error : "";
}

// Forward returns void for a function like this one, and returning a void expression is allowed,
// so these forwarders share one form.
void SDL_CloseAudioDevice(SDL_AudioDeviceID dev)
{
    return Forward<&SDL_CloseAudioDevice>("SDL_CloseAudioDevice", dev);
}

SDL_Cursor* SDL_CreateSystemCursor(SDL_SystemCursor id)
{
    return Forward<&SDL_CreateSystemCursor>("SDL_CreateSystemCursor", id);
}

// A null window is also how SDL reports a failure, so the caller's usual test covers a missing
// entry point too.
SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags)
{
    return Forward<&SDL_CreateWindow>("SDL_CreateWindow", title, x, y, w, h, flags);
}

// The zeroed result means no bytes were taken, and data is then unwritten.
Uint32 SDL_DequeueAudio(SDL_AudioDeviceID dev, void* data, Uint32 len)
{
    return Forward<&SDL_DequeueAudio>("SDL_DequeueAudio", dev, data, len);
}

void SDL_DestroyWindow(SDL_Window* window)
{
    return Forward<&SDL_DestroyWindow>("SDL_DestroyWindow", window);
}

void SDL_FreeCursor(SDL_Cursor* cursor)
{
    return Forward<&SDL_FreeCursor>("SDL_FreeCursor", cursor);
}

// A context is a pointer type, so the zeroed result is a null context, the same as SDL's own
// failure.
SDL_GLContext SDL_GL_CreateContext(SDL_Window* window)
{
    return Forward<&SDL_GL_CreateContext>("SDL_GL_CreateContext", window);
}

void SDL_GL_DeleteContext(SDL_GLContext context)
{
    return Forward<&SDL_GL_DeleteContext>("SDL_GL_DeleteContext", context);
}

SDL_GLContext SDL_GL_GetCurrentContext()
{
    return Forward<&SDL_GL_GetCurrentContext>("SDL_GL_GetCurrentContext");
}

// A void call has no way to report that it was not forwarded; w and h then keep what the caller
// put in them.
void SDL_GL_GetDrawableSize(SDL_Window* window, int* w, int* h)
{
    return Forward<&SDL_GL_GetDrawableSize>("SDL_GL_GetDrawableSize", window, w, h);
}

int SDL_GL_MakeCurrent(SDL_Window* window, SDL_GLContext context)
{
    return Forward<&SDL_GL_MakeCurrent>("SDL_GL_MakeCurrent", window, context);
}

// Attributes take effect for windows and contexts made later, so they are set before
// SDL_CreateWindow.
int SDL_GL_SetAttribute(SDL_GLattr attr, int value)
{
    return Forward<&SDL_GL_SetAttribute>("SDL_GL_SetAttribute", attr, value);
}

int SDL_GL_SetSwapInterval(int interval)
{
    return Forward<&SDL_GL_SetSwapInterval>("SDL_GL_SetSwapInterval", interval);
}

void SDL_GL_SwapWindow(SDL_Window* window)
{
    return Forward<&SDL_GL_SwapWindow>("SDL_GL_SwapWindow", window);
}

void SDL_GameControllerClose(SDL_GameController* gamecontroller)
{
    return Forward<&SDL_GameControllerClose>("SDL_GameControllerClose", gamecontroller);
}

// The zeroed result is SDL_FALSE, which makes ReadController treat the pad as gone.
SDL_bool SDL_GameControllerGetAttached(SDL_GameController* gamecontroller)
{
    return Forward<&SDL_GameControllerGetAttached>("SDL_GameControllerGetAttached", gamecontroller);
}

Sint16 SDL_GameControllerGetAxis(SDL_GameController* gamecontroller, SDL_GameControllerAxis axis)
{
    return Forward<&SDL_GameControllerGetAxis>("SDL_GameControllerGetAxis", gamecontroller, axis);
}

Uint8 SDL_GameControllerGetButton(SDL_GameController* gamecontroller, SDL_GameControllerButton button)
{
    return Forward<&SDL_GameControllerGetButton>("SDL_GameControllerGetButton", gamecontroller, button);
}

// The joystick still belongs to the controller and must not be closed on its own.
SDL_Joystick* SDL_GameControllerGetJoystick(SDL_GameController* gamecontroller)
{
    return Forward<&SDL_GameControllerGetJoystick>("SDL_GameControllerGetJoystick", gamecontroller);
}

// Takes a device index, which is good only until the device list changes, and not the instance id
// that the pads hand out.
SDL_GameController* SDL_GameControllerOpen(int joystick_index)
{
    return Forward<&SDL_GameControllerOpen>("SDL_GameControllerOpen", joystick_index);
}

int SDL_GameControllerRumble(SDL_GameController* gamecontroller, Uint16 low_frequency_rumble, Uint16 high_frequency_rumble, Uint32 duration_ms)
{
    return Forward<&SDL_GameControllerRumble>("SDL_GameControllerRumble", gamecontroller, low_frequency_rumble, high_frequency_rumble, duration_ms);
}

const char* SDL_GetAudioDeviceName(int index, int iscapture)
{
    return Forward<&SDL_GetAudioDeviceName>("SDL_GetAudioDeviceName", index, iscapture);
}

int SDL_GetAudioDeviceSpec(int index, int iscapture, SDL_AudioSpec* format)
{
    return Forward<&SDL_GetAudioDeviceSpec>("SDL_GetAudioDeviceSpec", index, iscapture, format);
}

// The text is the caller's to release, through the SDL_free below.
char* SDL_GetClipboardText()
{
    return Forward<&SDL_GetClipboardText>("SDL_GetClipboardText");
}

const char* SDL_GetCurrentVideoDriver()
{
    return Forward<&SDL_GetCurrentVideoDriver>("SDL_GetCurrentVideoDriver");
}

int SDL_GetDesktopDisplayMode(int displayIndex, SDL_DisplayMode* mode)
{
    return Forward<&SDL_GetDesktopDisplayMode>("SDL_GetDesktopDisplayMode", displayIndex, mode);
}

int SDL_GetDisplayBounds(int displayIndex, SDL_Rect* rect)
{
    return Forward<&SDL_GetDisplayBounds>("SDL_GetDisplayBounds", displayIndex, rect);
}

int SDL_GetDisplayDPI(int displayIndex, float* ddpi, float* hdpi, float* vdpi)
{
    return Forward<&SDL_GetDisplayDPI>("SDL_GetDisplayDPI", displayIndex, ddpi, hdpi, vdpi);
}

int SDL_GetDisplayMode(int displayIndex, int modeIndex, SDL_DisplayMode* mode)
{
    return Forward<&SDL_GetDisplayMode>("SDL_GetDisplayMode", displayIndex, modeIndex, mode);
}

const char* SDL_GetDisplayName(int displayIndex)
{
    return Forward<&SDL_GetDisplayName>("SDL_GetDisplayName", displayIndex);
}

int SDL_GetDisplayUsableBounds(int displayIndex, SDL_Rect* rect)
{
    return Forward<&SDL_GetDisplayUsableBounds>("SDL_GetDisplayUsableBounds", displayIndex, rect);
}

Uint32 SDL_GetGlobalMouseState(int* x, int* y)
{
    return Forward<&SDL_GetGlobalMouseState>("SDL_GetGlobalMouseState", x, y);
}

const char* SDL_GetHint(const char* name)
{
    return Forward<&SDL_GetHint>("SDL_GetHint", name);
}

SDL_Keycode SDL_GetKeyFromScancode(SDL_Scancode scancode)
{
    return Forward<&SDL_GetKeyFromScancode>("SDL_GetKeyFromScancode", scancode);
}

// The array belongs to SDL and must not be freed.
const Uint8* SDL_GetKeyboardState(int* numkeys)
{
    return Forward<&SDL_GetKeyboardState>("SDL_GetKeyboardState", numkeys);
}

SDL_Keymod SDL_GetModState()
{
    return Forward<&SDL_GetModState>("SDL_GetModState");
}

SDL_Window* SDL_GetMouseFocus()
{
    return Forward<&SDL_GetMouseFocus>("SDL_GetMouseFocus");
}

// The zeroed result reads as no devices, so a loop over them does not run.
int SDL_GetNumAudioDevices(int iscapture)
{
    return Forward<&SDL_GetNumAudioDevices>("SDL_GetNumAudioDevices", iscapture);
}

int SDL_GetNumDisplayModes(int displayIndex)
{
    return Forward<&SDL_GetNumDisplayModes>("SDL_GetNumDisplayModes", displayIndex);
}

int SDL_GetNumVideoDisplays()
{
    return Forward<&SDL_GetNumVideoDisplays>("SDL_GetNumVideoDisplays");
}

Uint32 SDL_GetQueuedAudioSize(SDL_AudioDeviceID dev)
{
    return Forward<&SDL_GetQueuedAudioSize>("SDL_GetQueuedAudioSize", dev);
}

Uint32 SDL_GetWindowFlags(SDL_Window* window)
{
    return Forward<&SDL_GetWindowFlags>("SDL_GetWindowFlags", window);
}

SDL_Window* SDL_GetWindowFromID(Uint32 id)
{
    return Forward<&SDL_GetWindowFromID>("SDL_GetWindowFromID", id);
}

void SDL_GetWindowPosition(SDL_Window* window, int* x, int* y)
{
    return Forward<&SDL_GetWindowPosition>("SDL_GetWindowPosition", window, x, y);
}

void SDL_GetWindowSize(SDL_Window* window, int* w, int* h)
{
    return Forward<&SDL_GetWindowSize>("SDL_GetWindowSize", window, w, h);
}

SDL_bool SDL_HasClipboardText()
{
    return Forward<&SDL_HasClipboardText>("SDL_HasClipboardText");
}

void SDL_HideWindow(SDL_Window* window)
{
    return Forward<&SDL_HideWindow>("SDL_HideWindow", window);
}

SDL_bool SDL_IsGameController(int joystick_index)
{
    return Forward<&SDL_IsGameController>("SDL_IsGameController", joystick_index);
}

void SDL_JoystickClose(SDL_Joystick* joystick)
{
    return Forward<&SDL_JoystickClose>("SDL_JoystickClose", joystick);
}

SDL_bool SDL_JoystickGetAttached(SDL_Joystick* joystick)
{
    return Forward<&SDL_JoystickGetAttached>("SDL_JoystickGetAttached", joystick);
}

Sint16 SDL_JoystickGetAxis(SDL_Joystick* joystick, int axis)
{
    return Forward<&SDL_JoystickGetAxis>("SDL_JoystickGetAxis", joystick, axis);
}

Uint8 SDL_JoystickGetButton(SDL_Joystick* joystick, int button)
{
    return Forward<&SDL_JoystickGetButton>("SDL_JoystickGetButton", joystick, button);
}

// SDL gives -1 for a bad index. The pads ask only for indexes below SDL_NumJoysticks, whose zeroed
// result is 0, so without SDL this is not reached from there.
SDL_JoystickID SDL_JoystickGetDeviceInstanceID(int device_index)
{
    return Forward<&SDL_JoystickGetDeviceInstanceID>("SDL_JoystickGetDeviceInstanceID", device_index);
}

// Returns a struct by value, one reason Forward builds its empty result from the type instead of
// returning a plain 0.
SDL_JoystickGUID SDL_JoystickGetGUID(SDL_Joystick* joystick)
{
    return Forward<&SDL_JoystickGetGUID>("SDL_JoystickGetGUID", joystick);
}

void SDL_JoystickGetGUIDString(SDL_JoystickGUID guid, char* pszGUID, int cbGUID)
{
    return Forward<&SDL_JoystickGetGUIDString>("SDL_JoystickGetGUIDString", guid, pszGUID, cbGUID);
}

Uint8 SDL_JoystickGetHat(SDL_Joystick* joystick, int hat)
{
    return Forward<&SDL_JoystickGetHat>("SDL_JoystickGetHat", joystick, hat);
}

// May be null for a device without a name; DescribeJoystick turns that into an empty string.
const char* SDL_JoystickName(SDL_Joystick* joystick)
{
    return Forward<&SDL_JoystickName>("SDL_JoystickName", joystick);
}

int SDL_JoystickNumAxes(SDL_Joystick* joystick)
{
    return Forward<&SDL_JoystickNumAxes>("SDL_JoystickNumAxes", joystick);
}

int SDL_JoystickNumButtons(SDL_Joystick* joystick)
{
    return Forward<&SDL_JoystickNumButtons>("SDL_JoystickNumButtons", joystick);
}

int SDL_JoystickNumHats(SDL_Joystick* joystick)
{
    return Forward<&SDL_JoystickNumHats>("SDL_JoystickNumHats", joystick);
}

SDL_Joystick* SDL_JoystickOpen(int device_index)
{
    return Forward<&SDL_JoystickOpen>("SDL_JoystickOpen", device_index);
}

void SDL_JoystickUpdate()
{
    return Forward<&SDL_JoystickUpdate>("SDL_JoystickUpdate");
}

// Zero ends the pads' opening loop before it begins.
int SDL_NumJoysticks()
{
    return Forward<&SDL_NumJoysticks>("SDL_NumJoysticks");
}

// Zero is SDL's own failure value here, since no opened device has the id 0.
SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained, int allowed_changes)
{
    return Forward<&SDL_OpenAudioDevice>("SDL_OpenAudioDevice", device, iscapture, desired, obtained, allowed_changes);
}

void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on)
{
    return Forward<&SDL_PauseAudioDevice>("SDL_PauseAudioDevice", dev, pause_on);
}

// Zero means the queue is empty, so a loop that drains events ends at once.
int SDL_PollEvent(SDL_Event* event)
{
    return Forward<&SDL_PollEvent>("SDL_PollEvent", event);
}

int SDL_PushEvent(SDL_Event* event)
{
    return Forward<&SDL_PushEvent>("SDL_PushEvent", event);
}

int SDL_QueueAudio(SDL_AudioDeviceID dev, const void* data, Uint32 len)
{
    return Forward<&SDL_QueueAudio>("SDL_QueueAudio", dev, data, len);
}

void SDL_RaiseWindow(SDL_Window* window)
{
    return Forward<&SDL_RaiseWindow>("SDL_RaiseWindow", window);
}

int SDL_SetClipboardText(const char* text)
{
    return Forward<&SDL_SetClipboardText>("SDL_SetClipboardText", text);
}

void SDL_SetCursor(SDL_Cursor* cursor)
{
    return Forward<&SDL_SetCursor>("SDL_SetCursor", cursor);
}

// Has no Loaded test, so setting a hint before anything was started opens the library.
SDL_bool SDL_SetHint(const char* name, const char* value)
{
    return Forward<&SDL_SetHint>("SDL_SetHint", name, value);
}

void SDL_SetModState(SDL_Keymod modstate)
{
    return Forward<&SDL_SetModState>("SDL_SetModState", modstate);
}

int SDL_GetWindowDisplayIndex(SDL_Window* window)
{
    return Forward<&SDL_GetWindowDisplayIndex>("SDL_GetWindowDisplayIndex", window);
}

int SDL_SetWindowDisplayMode(SDL_Window* window, const SDL_DisplayMode* mode)
{
    return Forward<&SDL_SetWindowDisplayMode>("SDL_SetWindowDisplayMode", window, mode);
}

int SDL_SetWindowFullscreen(SDL_Window* window, Uint32 flags)
{
    return Forward<&SDL_SetWindowFullscreen>("SDL_SetWindowFullscreen", window, flags);
}

void SDL_SetWindowMaximumSize(SDL_Window* window, int max_w, int max_h)
{
    return Forward<&SDL_SetWindowMaximumSize>("SDL_SetWindowMaximumSize", window, max_w, max_h);
}

void SDL_SetWindowMinimumSize(SDL_Window* window, int min_w, int min_h)
{
    return Forward<&SDL_SetWindowMinimumSize>("SDL_SetWindowMinimumSize", window, min_w, min_h);
}

void SDL_SetWindowPosition(SDL_Window* window, int x, int y)
{
    return Forward<&SDL_SetWindowPosition>("SDL_SetWindowPosition", window, x, y);
}

void SDL_SetWindowSize(SDL_Window* window, int w, int h)
{
    return Forward<&SDL_SetWindowSize>("SDL_SetWindowSize", window, w, h);
}

void SDL_SetWindowTitle(SDL_Window* window, const char* title)
{
    return Forward<&SDL_SetWindowTitle>("SDL_SetWindowTitle", window, title);
}

int SDL_ShowCursor(int toggle)
{
    return Forward<&SDL_ShowCursor>("SDL_ShowCursor", toggle);
}

// The zeroed result equals SDL's success value, and buttonid is written only by the library.
int SDL_ShowMessageBox(const SDL_MessageBoxData* messageboxdata, int* buttonid)
{
    return Forward<&SDL_ShowMessageBox>("SDL_ShowMessageBox", messageboxdata, buttonid);
}

void SDL_ShowWindow(SDL_Window* window)
{
    return Forward<&SDL_ShowWindow>("SDL_ShowWindow", window);
}

int SDL_WarpMouseGlobal(int x, int y)
{
    return Forward<&SDL_WarpMouseGlobal>("SDL_WarpMouseGlobal", x, y);
}

// Memory handed out by SDL has to go back to the same library's allocator, which need not be the C
// library's free.
void SDL_free(void* mem)
{
    return Forward<&SDL_free>("SDL_free", mem);
}

} // extern "C"
