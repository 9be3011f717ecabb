// The GL functions the host layer draws with, called by their GL names. The
// GL loader library (libepoxy) is loaded when a context is first made
// (Host_GlLoad), not linked: linked, it and the EGL and GL dispatch libraries
// cost every start of the runner, also every headless run that never draws,
// the binding of some 3,700 symbols. Each name here reads the loader's own
// function pointer, which the loader resolves on the first call, as a linked
// program does.
#pragma once
#include <GL/glcorearb.h>

#define HOST_GL_FUNCTIONS(X) \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture) \
    X(PFNGLATTACHSHADERPROC, glAttachShader) \
    X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation) \
    X(PFNGLBINDBUFFERPROC, glBindBuffer) \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer) \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer) \
    X(PFNGLBINDSAMPLERPROC, glBindSampler) \
    X(PFNGLBINDTEXTUREPROC, glBindTexture) \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray) \
    X(PFNGLBLENDFUNCPROC, glBlendFunc) \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate) \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer) \
    X(PFNGLBUFFERDATAPROC, glBufferData) \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData) \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus) \
    X(PFNGLCLEARPROC, glClear) \
    X(PFNGLCLEARBUFFERFIPROC, glClearBufferfi) \
    X(PFNGLCLEARCOLORPROC, glClearColor) \
    X(PFNGLCLEARDEPTHPROC, glClearDepth) \
    X(PFNGLCLEARSTENCILPROC, glClearStencil) \
    X(PFNGLCLIPCONTROLPROC, glClipControl) \
    X(PFNGLCOLORMASKPROC, glColorMask) \
    X(PFNGLCOMPILESHADERPROC, glCompileShader) \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram) \
    X(PFNGLCREATESHADERPROC, glCreateShader) \
    X(PFNGLCULLFACEPROC, glCullFace) \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers) \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers) \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram) \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers) \
    X(PFNGLDELETESAMPLERSPROC, glDeleteSamplers) \
    X(PFNGLDELETESHADERPROC, glDeleteShader) \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures) \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays) \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc) \
    X(PFNGLDEPTHMASKPROC, glDepthMask) \
    X(PFNGLDEPTHRANGEPROC, glDepthRange) \
    X(PFNGLDISABLEPROC, glDisable) \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray) \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays) \
    X(PFNGLDRAWBUFFERPROC, glDrawBuffer) \
    X(PFNGLDRAWBUFFERSPROC, glDrawBuffers) \
    X(PFNGLDRAWELEMENTSBASEVERTEXPROC, glDrawElementsBaseVertex) \
    X(PFNGLENABLEPROC, glEnable) \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray) \
    X(PFNGLFINISHPROC, glFinish) \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer) \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D) \
    X(PFNGLFRONTFACEPROC, glFrontFace) \
    X(PFNGLGENBUFFERSPROC, glGenBuffers) \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers) \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers) \
    X(PFNGLGENSAMPLERSPROC, glGenSamplers) \
    X(PFNGLGENTEXTURESPROC, glGenTextures) \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays) \
    X(PFNGLGETACTIVEUNIFORMPROC, glGetActiveUniform) \
    X(PFNGLGETBOOLEANVPROC, glGetBooleanv) \
    X(PFNGLGETERRORPROC, glGetError) \
    X(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC, glGetFramebufferAttachmentParameteriv) \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv) \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog) \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv) \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog) \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv) \
    X(PFNGLGETSTRINGPROC, glGetString) \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation) \
    X(PFNGLISENABLEDPROC, glIsEnabled) \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram) \
    X(PFNGLMAPBUFFERRANGEPROC, glMapBufferRange) \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei) \
    X(PFNGLPOLYGONMODEPROC, glPolygonMode) \
    X(PFNGLPROVOKINGVERTEXPROC, glProvokingVertex) \
    X(PFNGLREADBUFFERPROC, glReadBuffer) \
    X(PFNGLREADPIXELSPROC, glReadPixels) \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage) \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, glRenderbufferStorageMultisample) \
    X(PFNGLSAMPLERPARAMETERIPROC, glSamplerParameteri) \
    X(PFNGLSCISSORPROC, glScissor) \
    X(PFNGLSHADERSOURCEPROC, glShaderSource) \
    X(PFNGLSTENCILFUNCPROC, glStencilFunc) \
    X(PFNGLSTENCILMASKPROC, glStencilMask) \
    X(PFNGLSTENCILOPPROC, glStencilOp) \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D) \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri) \
    X(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D) \
    X(PFNGLUNIFORM1FPROC, glUniform1f) \
    X(PFNGLUNIFORM1FVPROC, glUniform1fv) \
    X(PFNGLUNIFORM1IPROC, glUniform1i) \
    X(PFNGLUNIFORM1IVPROC, glUniform1iv) \
    X(PFNGLUNIFORM2FPROC, glUniform2f) \
    X(PFNGLUNIFORM2FVPROC, glUniform2fv) \
    X(PFNGLUNIFORM2IVPROC, glUniform2iv) \
    X(PFNGLUNIFORM3FPROC, glUniform3f) \
    X(PFNGLUNIFORM3FVPROC, glUniform3fv) \
    X(PFNGLUNIFORM3IVPROC, glUniform3iv) \
    X(PFNGLUNIFORM4FPROC, glUniform4f) \
    X(PFNGLUNIFORM4FVPROC, glUniform4fv) \
    X(PFNGLUNIFORM4IVPROC, glUniform4iv) \
    X(PFNGLUNIFORMMATRIX2FVPROC, glUniformMatrix2fv) \
    X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv) \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv) \
    X(PFNGLUNMAPBUFFERPROC, glUnmapBuffer) \
    X(PFNGLUSEPROGRAMPROC, glUseProgram) \
    X(PFNGLVERTEXATTRIB4FPROC, glVertexAttrib4f) \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer) \
    X(PFNGLVIEWPORTPROC, glViewport)

#define HOST_GL_DECLARE(type, name) extern type* Host_##name;
HOST_GL_FUNCTIONS(HOST_GL_DECLARE)
#undef HOST_GL_DECLARE

#define glActiveTexture (*Host_glActiveTexture)
#define glAttachShader (*Host_glAttachShader)
#define glBindAttribLocation (*Host_glBindAttribLocation)
#define glBindBuffer (*Host_glBindBuffer)
#define glBindFramebuffer (*Host_glBindFramebuffer)
#define glBindRenderbuffer (*Host_glBindRenderbuffer)
#define glBindSampler (*Host_glBindSampler)
#define glBindTexture (*Host_glBindTexture)
#define glBindVertexArray (*Host_glBindVertexArray)
#define glBlendFunc (*Host_glBlendFunc)
#define glBlendFuncSeparate (*Host_glBlendFuncSeparate)
#define glBlitFramebuffer (*Host_glBlitFramebuffer)
#define glBufferData (*Host_glBufferData)
#define glBufferSubData (*Host_glBufferSubData)
#define glCheckFramebufferStatus (*Host_glCheckFramebufferStatus)
#define glClear (*Host_glClear)
#define glClearBufferfi (*Host_glClearBufferfi)
#define glClearColor (*Host_glClearColor)
#define glClearDepth (*Host_glClearDepth)
#define glClearStencil (*Host_glClearStencil)
#define glClipControl (*Host_glClipControl)
#define glColorMask (*Host_glColorMask)
#define glCompileShader (*Host_glCompileShader)
#define glCreateProgram (*Host_glCreateProgram)
#define glCreateShader (*Host_glCreateShader)
#define glCullFace (*Host_glCullFace)
#define glDeleteBuffers (*Host_glDeleteBuffers)
#define glDeleteFramebuffers (*Host_glDeleteFramebuffers)
#define glDeleteProgram (*Host_glDeleteProgram)
#define glDeleteRenderbuffers (*Host_glDeleteRenderbuffers)
#define glDeleteSamplers (*Host_glDeleteSamplers)
#define glDeleteShader (*Host_glDeleteShader)
#define glDeleteTextures (*Host_glDeleteTextures)
#define glDeleteVertexArrays (*Host_glDeleteVertexArrays)
#define glDepthFunc (*Host_glDepthFunc)
#define glDepthMask (*Host_glDepthMask)
#define glDepthRange (*Host_glDepthRange)
#define glDisable (*Host_glDisable)
#define glDisableVertexAttribArray (*Host_glDisableVertexAttribArray)
#define glDrawArrays (*Host_glDrawArrays)
#define glDrawBuffer (*Host_glDrawBuffer)
#define glDrawBuffers (*Host_glDrawBuffers)
#define glDrawElementsBaseVertex (*Host_glDrawElementsBaseVertex)
#define glEnable (*Host_glEnable)
#define glEnableVertexAttribArray (*Host_glEnableVertexAttribArray)
#define glFinish (*Host_glFinish)
#define glFramebufferRenderbuffer (*Host_glFramebufferRenderbuffer)
#define glFramebufferTexture2D (*Host_glFramebufferTexture2D)
#define glFrontFace (*Host_glFrontFace)
#define glGenBuffers (*Host_glGenBuffers)
#define glGenFramebuffers (*Host_glGenFramebuffers)
#define glGenRenderbuffers (*Host_glGenRenderbuffers)
#define glGenSamplers (*Host_glGenSamplers)
#define glGenTextures (*Host_glGenTextures)
#define glGenVertexArrays (*Host_glGenVertexArrays)
#define glGetActiveUniform (*Host_glGetActiveUniform)
#define glGetBooleanv (*Host_glGetBooleanv)
#define glGetError (*Host_glGetError)
#define glGetFramebufferAttachmentParameteriv (*Host_glGetFramebufferAttachmentParameteriv)
#define glGetIntegerv (*Host_glGetIntegerv)
#define glGetProgramInfoLog (*Host_glGetProgramInfoLog)
#define glGetProgramiv (*Host_glGetProgramiv)
#define glGetShaderInfoLog (*Host_glGetShaderInfoLog)
#define glGetShaderiv (*Host_glGetShaderiv)
#define glGetString (*Host_glGetString)
#define glGetUniformLocation (*Host_glGetUniformLocation)
#define glIsEnabled (*Host_glIsEnabled)
#define glLinkProgram (*Host_glLinkProgram)
#define glMapBufferRange (*Host_glMapBufferRange)
#define glPixelStorei (*Host_glPixelStorei)
#define glPolygonMode (*Host_glPolygonMode)
#define glProvokingVertex (*Host_glProvokingVertex)
#define glReadBuffer (*Host_glReadBuffer)
#define glReadPixels (*Host_glReadPixels)
#define glRenderbufferStorage (*Host_glRenderbufferStorage)
#define glRenderbufferStorageMultisample (*Host_glRenderbufferStorageMultisample)
#define glSamplerParameteri (*Host_glSamplerParameteri)
#define glScissor (*Host_glScissor)
#define glShaderSource (*Host_glShaderSource)
#define glStencilFunc (*Host_glStencilFunc)
#define glStencilMask (*Host_glStencilMask)
#define glStencilOp (*Host_glStencilOp)
#define glTexImage2D (*Host_glTexImage2D)
#define glTexParameteri (*Host_glTexParameteri)
#define glTexSubImage2D (*Host_glTexSubImage2D)
#define glUniform1f (*Host_glUniform1f)
#define glUniform1fv (*Host_glUniform1fv)
#define glUniform1i (*Host_glUniform1i)
#define glUniform1iv (*Host_glUniform1iv)
#define glUniform2f (*Host_glUniform2f)
#define glUniform2fv (*Host_glUniform2fv)
#define glUniform2iv (*Host_glUniform2iv)
#define glUniform3f (*Host_glUniform3f)
#define glUniform3fv (*Host_glUniform3fv)
#define glUniform3iv (*Host_glUniform3iv)
#define glUniform4f (*Host_glUniform4f)
#define glUniform4fv (*Host_glUniform4fv)
#define glUniform4iv (*Host_glUniform4iv)
#define glUniformMatrix2fv (*Host_glUniformMatrix2fv)
#define glUniformMatrix3fv (*Host_glUniformMatrix3fv)
#define glUniformMatrix4fv (*Host_glUniformMatrix4fv)
#define glUnmapBuffer (*Host_glUnmapBuffer)
#define glUseProgram (*Host_glUseProgram)
#define glVertexAttrib4f (*Host_glVertexAttrib4f)
#define glVertexAttribPointer (*Host_glVertexAttribPointer)
#define glViewport (*Host_glViewport)

// Loads the GL loader and finds its function pointers; at once after the
// first call. False (the reason on stderr) when the library or one of the
// pointers is missing. Called before a context is first made current.
bool Host_GlLoad();
// The current context's GL version as major * 10 + minor (33 for 3.3).
int Host_GlVersion();
// Whether the current context offers the named extension.
bool Host_GlHasExtension(const char* name);
