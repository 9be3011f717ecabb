// Result maps of asynchronous events: small maps of string keys to numbers
// that completion callbacks build and the pump hands to the scripts.
// They stand in for the ds_map table until that table is part of the runner;
// the ids then become ds_map ids.
#pragma once

struct AsyncMapPair {
    const char* key;
    double value;
};

// A new map holding the pairs; returns its id.
int AsyncResultMap_CreateFromPairs(const AsyncMapPair* pairs, int count);
bool AsyncResultMap_Exists(int id);
// False when the map or the key does not exist.
bool AsyncResultMap_FindReal(int id, const char* key, double* value);
// Silent when the map is already gone.
void AsyncResultMap_Destroy(int id);
