// The payload writers of the debugger link's replies.
#pragma once
#include <cstdint>

#include "Debugger/DebugPacket.h"

struct RValue;
class CInstance;
class ZuObjectBase;

void Debug_WriteValue(CDebugWriter& w, const RValue* value);
// u32 count, then per slot that holds a value s32 (base + slot) and the value.
void Debug_WriteSlots(CDebugWriter& w, ZuObjectBase* object, int32_t base);
void Debug_WriteInstance(CDebugWriter& w, CInstance* instance);

// Read commands: false when the request's parameters do not fit it.
bool Debug_WriteStatus(CDebugWriter& w, CDebugReader& r);
bool Debug_WriteInstances(CDebugWriter& w, CDebugReader& r);
bool Debug_WriteObjectMembers(CDebugWriter& w, CDebugReader& r);
bool Debug_EvaluateWatches(CDebugWriter& w, CDebugReader& r);
bool Debug_WriteCallStack(CDebugWriter& w, CDebugReader& r);
bool Debug_WriteArrayRows(CDebugWriter& w, CDebugReader& r);
bool Debug_WriteDsPages(CDebugWriter& w, CDebugReader& r);
bool Debug_WriteBufferPages(CDebugWriter& w, CDebugReader& r);
bool Debug_WriteCell(CDebugWriter& w, CDebugReader& r);
bool Debug_WriteTexturePixels(CDebugWriter& w, CDebugReader& r);
void Debug_WriteGameStructure(CDebugWriter& w);
// Command 9; false when the request is malformed.
bool Debug_SetBreakpoints(CDebugReader& r);
