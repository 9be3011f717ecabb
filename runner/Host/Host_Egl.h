// The EGL library, loaded when an off-screen context is first made: most
// runs never make one, and linked it brought the GL dispatch library along,
// mapped and bound at every start.
#pragma once
#include <EGL/egl.h>

struct HostEglApi {
    PFNEGLQUERYSTRINGPROC QueryString;
    PFNEGLGETPROCADDRESSPROC GetProcAddress;
    PFNEGLINITIALIZEPROC Initialize;
    PFNEGLGETERRORPROC GetError;
    PFNEGLBINDAPIPROC BindAPI;
    PFNEGLCHOOSECONFIGPROC ChooseConfig;
    PFNEGLCREATECONTEXTPROC CreateContext;
    PFNEGLDESTROYCONTEXTPROC DestroyContext;
    PFNEGLMAKECURRENTPROC MakeCurrent;
    PFNEGLGETCURRENTCONTEXTPROC GetCurrentContext;
};

// Null when the library is missing or lacks an entry point.
const HostEglApi* Host_Egl();
