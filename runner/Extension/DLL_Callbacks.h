// The entry points handed to a library's "RegisterCallbacks" function, so
// that its own threads can build ds_maps and raise asynchronous events:
//
//   void post(int mapId, int subtype)           queues the map as an event
//   int  createMap(int count, ...)              count triples of
//                                               (const char* key, double real,
//                                               const char* text or null)
//   int  addReal(int mapId, const char* key, double value)
//   int  addString(int mapId, const char* key, const char* value)
//
// all plain C functions, passed in that order as four function addresses.
#pragma once

// Calls the library's RegisterCallbacks entry with the four entry points.
void DLL_HandOverEntryPoints(void* registerCallbacks);
