// Buffer builtins that move pixels between buffers and surfaces, and vertex
// data out of vertex buffers. This runner has no surface table and no vertex
// buffers yet, so every surface or vertex-buffer id names nothing and the
// builtins end with their "does not exist" messages.
#include "Buffer/Buffer_Report.h"
#include "Buffer/Buffer_Table.h"
#include "Code/ArgReaders.h"
#include "Function/Function_Buffer.h"

namespace {

bool SurfaceExists(int)
{
    return false;
}

bool VertexBufferExists(int)
{
    return false;
}

} // namespace

FUNCTION_BUILTIN(F_BufferGetSurface)
{
    if (!Buffer_Get(Arg_GetInt32(args, 0))) {
        Buffer_Report("Error in buffer_get_surface(): Illegal Buffer Index");
        return;
    }
    if (!SurfaceExists(Arg_GetInt32(args, 1)))
        Buffer_Report("Error in buffer_get_surface(): surface does not exist");
}

FUNCTION_BUILTIN(F_BufferSetSurface)
{
    if (!Buffer_Get(Arg_GetInt32(args, 0))) {
        Buffer_Report("Error in buffer_set_surface(): Illegal Buffer Index");
        return;
    }
    if (!SurfaceExists(Arg_GetInt32(args, 1)))
        Buffer_Report("Error in buffer_set_surface(): surface does not exist");
}

FUNCTION_BUILTIN(F_BufferCreateFromVertexBuffer)
{
    RValue_SetReal(result, -1.0);
    if (!VertexBufferExists(Arg_GetInt32(args, 0)))
        Buffer_Report("buffer_create_from_vertex_buffer: Specified vertex buffer doesn't exist.");
}

FUNCTION_BUILTIN(F_BufferCreateFromVertexBufferExt)
{
    RValue_SetReal(result, -1.0);
    if (!VertexBufferExists(Arg_GetInt32(args, 0)))
        Buffer_Report("buffer_create_from_vertex_buffer_ext: Specified vertex buffer doesn't exist.");
}

FUNCTION_BUILTIN(F_BufferCopyFromVertexBuffer)
{
    if (!VertexBufferExists(Arg_GetInt32(args, 0)))
        Buffer_Report("buffer_copy_from_vertex_buffer: Illegal Vertex Buffer Index");
}
