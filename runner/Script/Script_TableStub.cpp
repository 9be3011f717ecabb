/*
 * Passes the names on to Script_SetNames, which replaces the whole table.
 */
#include "Script/Script_TableStub.h"

#include "Script/Script_Table.h"

void ScriptStub_SetNames(std::vector<std::string> names)
{
    Script_SetNames(names);
}
