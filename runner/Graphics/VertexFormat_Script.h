// Vertex formats as scripts build them: a format is opened, given its
// elements one by one and ended, which gives its id. Misuse is reported and
// changes nothing; the script goes on.
#pragma once
#include <cstdint>

// Opens a new format; a format already open is reported.
void VertexFormat_BeginReported();
// Adds an element of that type and usage to the open format; name is the
// builtin the reports carry.
void VertexFormat_AddReported(const char* name, int32_t type, int32_t usage);
// The same for any type (1-6) and usage (1-14), each checked first.
void VertexFormat_AddCustomReported(int32_t type, int32_t usage);
// The id of the format ended; -1, reported, when none is open.
int64_t VertexFormat_EndReported();
// Deletes the format of that id; an id outside 32 bits names none.
void VertexFormat_DeleteId(int64_t id);
