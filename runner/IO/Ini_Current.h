// The one current ini file of the ini builtins and of compiled scripts.
// Opening another one, or closing, writes the current one back to the save
// area when it was changed.
#pragma once
#include <cstddef>

class IniFile;

// Null while no ini is open.
IniFile* Ini_Current();
// A null name does nothing.
void Ini_Open(const char* name);
// A null text counts as empty; the ini has no name and is never written.
void Ini_OpenFromString(const char* text);
// Writes the current ini when changed and returns its text (a memory-manager
// block the caller frees), or null when none is open.
char* Ini_Close();
// With no current ini: the runtime error "Trying to read from undefined INI
// file" and the fallback.
double Ini_ReadReal(const char* section, const char* key, double fallback);
// Stores the number as "%f" text.
void Ini_WriteReal(const char* section, const char* key, double value);
