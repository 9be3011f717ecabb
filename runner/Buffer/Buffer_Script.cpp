// The buffer builtins' behaviour by buffer id: the table, typed access,
// queries, files and Base64 text.
#include "Buffer/Buffer_Script.h"

#include "Buffer/Buffer_Report.h"
#include "Buffer/Buffer_Standard.h"
#include "Buffer/Buffer_Table.h"
#include "Buffer/IBuffer.h"
#include "Code/ArgReaders.h"
#include "Code/RValue.h"

// Size and alignment are checked before the table is touched, so a refused request uses up no id.
int Buffer_ScriptCreate(int size, int kind, int alignment)
{
    if (size <= 0) {
        Buffer_Report("buffer_create: Illegal size");
        return -1;
    }
    if (alignment < 1 || alignment > 1024) {
        Buffer_Report("buffer_create: Illegal alignment size");
        return -1;
    }
    const int id = Buffer_Create(size, kind, alignment);
    // Only kinds 0 to 4 get the size message here; with another kind, such as 7, a negative id is
    // returned without this report.
    if (id < 0 && kind >= 0 && kind <= 4) Buffer_Report("buffer_create: Illegal size");
    return id;
}

void Buffer_ScriptDelete(int id)
{
    IBuffer* buffer = Buffer_Get(id);
    if (!buffer) return;
    // A queued asynchronous load raises this count, so its target cannot be deleted by script
    // before the load is processed or dropped.
    if (buffer->m_inUseCount > 0) {
        Buffer_Report("Cannot delete buffer, it's in use");
        return;
    }
    Buffer_Delete(id);
}

// The id must name an existing buffer, because the lookup result is used without a test. The same
// holds for the other calls here that go straight from Buffer_Get to a method.
int Buffer_ScriptWrite(int id, int type, const RValue* value)
{
    return Buffer_Get(id)->Write(type, value);
}

void Buffer_ScriptPoke(int id, int offset, int type, const RValue* value)
{
    Buffer_Get(id)->Poke(offset, type, value);
}

int Buffer_ScriptSeek(int id, int base, int offset)
{
    return Buffer_Get(id)->Seek(base, offset);
}

void Buffer_ScriptCopy(int sourceId, int sourceOffset, int size, int destinationId, int destinationOffset)
{
    IBuffer* source = Buffer_Get(sourceId);
    IBuffer* destination = Buffer_Get(destinationId);
    if (!source || !destination) {
        Buffer_Report("Illegal Source Buffer Index");
        return;
    }
    // Tested after the lookups, so an unknown id used for both sides gets the index message
    // instead of this one.
    if (sourceId == destinationId) {
        Buffer_Report("Source and Destination buffers can't be the same");
        return;
    }
    source->Copy(sourceOffset, size, destination, destinationOffset);
}

void Buffer_ScriptFill(int id, int offset, int type, const RValue* value, int size)
{
    // Fill takes the size before the type and value, unlike the order of this function's own
    // parameters.
    Buffer_Get(id)->Fill(offset, size, type, value);
}

int Buffer_ScriptSize(int id)
{
    return Buffer_Get(id)->Size();
}

int Buffer_ScriptTell(int id)
{
    return Buffer_Get(id)->Position();
}

void Buffer_ScriptResize(int id, int newSize)
{
    // No block can have a negative size: the request is refused.
    if (newSize < 0) return;
    Buffer_Get(id)->Resize(newSize);
}

// Only numbers, strings and booleans are read as an id. Other kinds, such as an array, answer null
// without reaching the argument reader, which lets the query functions take whatever value a
// script passes.
IBuffer* Buffer_ScriptNamed(const RValue* value)
{
    switch (RValue_Kind(value)) {
    case VALUE_REAL:
    case VALUE_STRING:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL: return Buffer_Get(Arg_GetInt32(value, 0));
    default: return nullptr;
    }
}

// A value that names no buffer gives -1 and no report.
int Buffer_ScriptNamedKind(const RValue* value)
{
    IBuffer* buffer = Buffer_ScriptNamed(value);
    return buffer ? buffer->Kind() : -1;
}

int Buffer_ScriptNamedAlignment(const RValue* value)
{
    IBuffer* buffer = Buffer_ScriptNamed(value);
    return buffer ? buffer->Alignment() : -1;
}

void Buffer_ScriptSave(int id, const char* fileName)
{
    IBuffer* buffer = Buffer_Get(id);
    buffer->Save(fileName, 0, buffer->Size());
}

void Buffer_ScriptSaveExt(int id, const char* fileName, int offset, int size)
{
    Buffer_Get(id)->Save(fileName, offset, size);
}

int Buffer_ScriptLoad(const char* fileName)
{
    // The buffer stays outside the table until the load succeeds, so on failure it can be deleted
    // directly and no id has been handed out.
    auto* buffer = new Buffer_Standard();
    if (!buffer->Load(fileName, 0, -1, 0)) {
        delete buffer;
        Buffer_Report("Cannot load buffer file");
        return -1;
    }
    return Buffer_AddToTable(buffer);
}

// Makes the same request as Buffer_ScriptLoad, but into a buffer already in the table and starting
// at the given offset; a failed load is not reported from here.
void Buffer_ScriptLoadExt(int id, const char* fileName, int offset)
{
    Buffer_Get(id)->Load(fileName, 0, -1, offset);
}

void Buffer_ScriptLoadPartial(int id, const char* fileName, int sourceOffset, int size, int destinationOffset)
{
    Buffer_Get(id)->Load(fileName, sourceOffset, size, destinationOffset);
}

// Follows the same order as Buffer_ScriptLoad: decode first, enter the table only on success, else
// delete, report and return -1.
int Buffer_ScriptBase64Decode(const char* text)
{
    auto* buffer = new Buffer_Standard();
    if (!buffer->Base64Decode(text, 0, -1)) {
        delete buffer;
        Buffer_Report("Cannot load buffer file");
        return -1;
    }
    return Buffer_AddToTable(buffer);
}

void Buffer_ScriptBase64DecodeExt(int id, const char* text, int offset)
{
    Buffer_Get(id)->Base64Decode(text, offset, -1);
}

void* Buffer_ScriptAddress(int id)
{
    return Buffer_Get(id)->GetData();
}

// Shares the lookup with the kind and alignment queries, so a value that exists here is one they
// can answer for.
bool Buffer_ScriptExists(const RValue* value)
{
    return Buffer_ScriptNamed(value) != nullptr;
}
