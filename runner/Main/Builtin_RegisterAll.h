#pragma once

// Registers every builtin family in its fixed order, announcing each group on
// the quiet console. Installed as the builtin table's registrar, which runs
// it once, after the game header is read.
void Builtin_RegisterAll();
