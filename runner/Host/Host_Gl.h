// The GL functions the host layer draws with, called by their GL names. The
// GL loader library (libepoxy) is loaded when a context is first made
// (Host_GlLoad), not linked: linked, it and the EGL and GL dispatch libraries
// cost every start of the runner, also every headless run that never draws,
// the binding of some 3,700 symbols. Each name here reads the loader's own
// function pointer, which the loader resolves on the first call, as a linked
// program does.
#pragma once
#include <GL/glcorearb.h>

// The one list from which both the table's fields and the lookups in Host_GlLoad are generated, by
// passing in a macro that takes a pointer type and a GL name. A new function needs an entry here
// and a #define further down. An entry whose symbol the library lacks makes Host_GlLoad fail as a
// whole, not just that function.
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

// The loader's function pointers, one field each (fn_ and the GL name). The
// host GL module fills the table once in Host_GlLoad and owns it; everyone
// else reads it through Host_Gl.
struct HostGlFunctions {
// The field points at the loader's pointer variable, not at the function, hence type*. The loader
// overwrites that variable when it resolves the function, so reading through it on each call picks
// up the resolved address; a copy taken at load time would keep the first one.
#define HOST_GL_FIELD(type, name) type* fn_##name = nullptr;
    // The entry for glClear, for example, becomes PFNGLCLEARPROC* fn_glClear.
    HOST_GL_FUNCTIONS(HOST_GL_FIELD)
#undef HOST_GL_FIELD
};
// The view is const, so users can call through the table but not refill it. Its fields are null
// until Host_GlLoad has run, and a GL call made earlier dereferences a null pointer.
extern const HostGlFunctions& Host_Gl;

// From here on each listed GL name is replaced wherever it stands as a whole word:
// glActiveTexture(GL_TEXTURE1) becomes (*Host_Gl.fn_glActiveTexture)(GL_TEXTURE1). The parentheses
// make the dereference come before the call. A header that declares these functions by name has to
// be included before this one, or its declarations are rewritten as well.
#define glActiveTexture (*Host_Gl.fn_glActiveTexture)
#define glAttachShader (*Host_Gl.fn_glAttachShader)
// A location bound here takes effect at the next glLinkProgram; a program already linked keeps its
// old ones.
#define glBindAttribLocation (*Host_Gl.fn_glBindAttribLocation)
#define glBindBuffer (*Host_Gl.fn_glBindBuffer)
#define glBindFramebuffer (*Host_Gl.fn_glBindFramebuffer)
#define glBindRenderbuffer (*Host_Gl.fn_glBindRenderbuffer)
// Takes the plain unit number (1), where glActiveTexture takes GL_TEXTURE0 + 1. While a sampler is
// bound, its settings override those of the texture on that unit.
#define glBindSampler (*Host_Gl.fn_glBindSampler)
#define glBindTexture (*Host_Gl.fn_glBindTexture)
#define glBindVertexArray (*Host_Gl.fn_glBindVertexArray)
#define glBlendFunc (*Host_Gl.fn_glBlendFunc)
#define glBlendFuncSeparate (*Host_Gl.fn_glBlendFuncSeparate)
// Copies from the read framebuffer to the draw framebuffer, so the two are bound separately;
// binding to GL_FRAMEBUFFER sets both at once.
#define glBlitFramebuffer (*Host_Gl.fn_glBlitFramebuffer)
#define glBufferData (*Host_Gl.fn_glBufferData)
#define glBufferSubData (*Host_Gl.fn_glBufferSubData)
#define glCheckFramebufferStatus (*Host_Gl.fn_glCheckFramebufferStatus)
// Clearing obeys the scissor box and the colour, depth and stencil masks, so a mask left off by
// earlier drawing keeps old contents in place.
#define glClear (*Host_Gl.fn_glClear)
#define glClearBufferfi (*Host_Gl.fn_glClearBufferfi)
#define glClearColor (*Host_Gl.fn_glClearColor)
#define glClearDepth (*Host_Gl.fn_glClearDepth)
#define glClearStencil (*Host_Gl.fn_glClearStencil)
// Needs GL 4.5 or GL_ARB_clip_control. A filled table field does not show that the context has the
// function, so the version or extension is checked before the call.
#define glClipControl (*Host_Gl.fn_glClipControl)
#define glColorMask (*Host_Gl.fn_glColorMask)
#define glCompileShader (*Host_Gl.fn_glCompileShader)
#define glCreateProgram (*Host_Gl.fn_glCreateProgram)
#define glCreateShader (*Host_Gl.fn_glCreateShader)
#define glCullFace (*Host_Gl.fn_glCullFace)
#define glDeleteBuffers (*Host_Gl.fn_glDeleteBuffers)
#define glDeleteFramebuffers (*Host_Gl.fn_glDeleteFramebuffers)
#define glDeleteProgram (*Host_Gl.fn_glDeleteProgram)
#define glDeleteRenderbuffers (*Host_Gl.fn_glDeleteRenderbuffers)
#define glDeleteSamplers (*Host_Gl.fn_glDeleteSamplers)
// A shader still attached to a program is only marked, and goes when it is detached or the program
// is deleted.
#define glDeleteShader (*Host_Gl.fn_glDeleteShader)
#define glDeleteTextures (*Host_Gl.fn_glDeleteTextures)
#define glDeleteVertexArrays (*Host_Gl.fn_glDeleteVertexArrays)
#define glDepthFunc (*Host_Gl.fn_glDepthFunc)
#define glDepthMask (*Host_Gl.fn_glDepthMask)
#define glDepthRange (*Host_Gl.fn_glDepthRange)
#define glDisable (*Host_Gl.fn_glDisable)
#define glDisableVertexAttribArray (*Host_Gl.fn_glDisableVertexAttribArray)
#define glDrawArrays (*Host_Gl.fn_glDrawArrays)
#define glDrawBuffer (*Host_Gl.fn_glDrawBuffer)
#define glDrawBuffers (*Host_Gl.fn_glDrawBuffers)
// The base is added to each index after it is fetched: index 3 with base 100 reads vertex 103.
// This lets several meshes share one vertex buffer without rewriting their indices.
#define glDrawElementsBaseVertex (*Host_Gl.fn_glDrawElementsBaseVertex)
#define glEnable (*Host_Gl.fn_glEnable)
#define glEnableVertexAttribArray (*Host_Gl.fn_glEnableVertexAttribArray)
#define glFinish (*Host_Gl.fn_glFinish)
#define glFramebufferRenderbuffer (*Host_Gl.fn_glFramebufferRenderbuffer)
#define glFramebufferTexture2D (*Host_Gl.fn_glFramebufferTexture2D)
#define glFrontFace (*Host_Gl.fn_glFrontFace)
#define glGenBuffers (*Host_Gl.fn_glGenBuffers)
#define glGenFramebuffers (*Host_Gl.fn_glGenFramebuffers)
#define glGenRenderbuffers (*Host_Gl.fn_glGenRenderbuffers)
#define glGenSamplers (*Host_Gl.fn_glGenSamplers)
#define glGenTextures (*Host_Gl.fn_glGenTextures)
// A core profile context draws only with a vertex array object bound, even when a single one
// serves everything.
#define glGenVertexArrays (*Host_Gl.fn_glGenVertexArrays)
#define glGetActiveUniform (*Host_Gl.fn_glGetActiveUniform)
#define glGetBooleanv (*Host_Gl.fn_glGetBooleanv)
// Returns one recorded error and clears it, so a leftover from earlier calls can show up after an
// innocent one unless the errors are drained first.
#define glGetError (*Host_Gl.fn_glGetError)
#define glGetFramebufferAttachmentParameteriv (*Host_Gl.fn_glGetFramebufferAttachmentParameteriv)
#define glGetIntegerv (*Host_Gl.fn_glGetIntegerv)
#define glGetProgramInfoLog (*Host_Gl.fn_glGetProgramInfoLog)
#define glGetProgramiv (*Host_Gl.fn_glGetProgramiv)
#define glGetShaderInfoLog (*Host_Gl.fn_glGetShaderInfoLog)
// Compiling reports no result by itself; the status is asked for here, and glGetProgramiv does the
// same for linking.
#define glGetShaderiv (*Host_Gl.fn_glGetShaderiv)
#define glGetString (*Host_Gl.fn_glGetString)
// Gives -1 for a name the linker dropped as unused. The glUniform calls ignore location -1
// silently, so no check is needed before setting it.
#define glGetUniformLocation (*Host_Gl.fn_glGetUniformLocation)
#define glIsEnabled (*Host_Gl.fn_glIsEnabled)
#define glLinkProgram (*Host_Gl.fn_glLinkProgram)
// Returns null on failure. The buffer has to be unmapped before drawing reads from it, unless it
// was mapped persistently.
#define glMapBufferRange (*Host_Gl.fn_glMapBufferRange)
// Row alignment is 4 bytes by default for uploads and for reads: a row of 5 RGB pixels is 15 bytes
// but is taken as 16. Tightly packed rows need an alignment of 1.
#define glPixelStorei (*Host_Gl.fn_glPixelStorei)
// A core profile accepts only GL_FRONT_AND_BACK as the face.
#define glPolygonMode (*Host_Gl.fn_glPolygonMode)
#define glProvokingVertex (*Host_Gl.fn_glProvokingVertex)
#define glReadBuffer (*Host_Gl.fn_glReadBuffer)
#define glReadPixels (*Host_Gl.fn_glReadPixels)
#define glRenderbufferStorage (*Host_Gl.fn_glRenderbufferStorage)
#define glRenderbufferStorageMultisample (*Host_Gl.fn_glRenderbufferStorageMultisample)
#define glSamplerParameteri (*Host_Gl.fn_glSamplerParameteri)
#define glScissor (*Host_Gl.fn_glScissor)
#define glShaderSource (*Host_Gl.fn_glShaderSource)
#define glStencilFunc (*Host_Gl.fn_glStencilFunc)
#define glStencilMask (*Host_Gl.fn_glStencilMask)
#define glStencilOp (*Host_Gl.fn_glStencilOp)
#define glTexImage2D (*Host_Gl.fn_glTexImage2D)
// The default minifying filter expects mipmaps, so a texture with only its base level samples as
// incomplete until another filter is set or a sampler overrides it.
#define glTexParameteri (*Host_Gl.fn_glTexParameteri)
#define glTexSubImage2D (*Host_Gl.fn_glTexSubImage2D)
// The glUniform calls write to the program in use, so glUseProgram comes first; the values then
// stay with that program.
#define glUniform1f (*Host_Gl.fn_glUniform1f)
#define glUniform1fv (*Host_Gl.fn_glUniform1fv)
#define glUniform1i (*Host_Gl.fn_glUniform1i)
#define glUniform1iv (*Host_Gl.fn_glUniform1iv)
#define glUniform2f (*Host_Gl.fn_glUniform2f)
// The count is in vectors, not floats: 3 with this call reads 6 floats.
#define glUniform2fv (*Host_Gl.fn_glUniform2fv)
#define glUniform2iv (*Host_Gl.fn_glUniform2iv)
#define glUniform3f (*Host_Gl.fn_glUniform3f)
#define glUniform3fv (*Host_Gl.fn_glUniform3fv)
#define glUniform3iv (*Host_Gl.fn_glUniform3iv)
#define glUniform4f (*Host_Gl.fn_glUniform4f)
#define glUniform4fv (*Host_Gl.fn_glUniform4fv)
#define glUniform4iv (*Host_Gl.fn_glUniform4iv)
// Matrices are read column by column unless the transpose argument is set.
#define glUniformMatrix2fv (*Host_Gl.fn_glUniformMatrix2fv)
#define glUniformMatrix3fv (*Host_Gl.fn_glUniformMatrix3fv)
#define glUniformMatrix4fv (*Host_Gl.fn_glUniformMatrix4fv)
// Returns false when the contents were lost while mapped; the data then has to be written again.
#define glUnmapBuffer (*Host_Gl.fn_glUnmapBuffer)
#define glUseProgram (*Host_Gl.fn_glUseProgram)
// Sets the constant value an attribute has while its array is disabled.
#define glVertexAttrib4f (*Host_Gl.fn_glVertexAttrib4f)
// Records the buffer bound to GL_ARRAY_BUFFER at the time of the call, so the buffer is bound
// first and later bindings do not change the attribute.
#define glVertexAttribPointer (*Host_Gl.fn_glVertexAttribPointer)
#define glViewport (*Host_Gl.fn_glViewport)

// Loads the GL loader and finds its function pointers; at once after the
// first call. False (the reason on stderr) when the library or one of the
// pointers is missing. Called before a context is first made current.
bool Host_GlLoad();
// The current context's GL version as major * 10 + minor (33 for 3.3).
int Host_GlVersion();
// Whether the current context offers the named extension.
bool Host_GlHasExtension(const char* name);
