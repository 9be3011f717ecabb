/*
 * Runs the initialisation or finalisation function named by each file, in package and file order,
 * and holds the hooks through which packages reach the game. RunAll picks the name and RunNamed
 * resolves it, makes the call and reports failure. The first failure ends the run, so later files
 * are not reached. Hooks should be installed before Extension_Prepare, because constants offered
 * without one are dropped.
 */
#include <string>

#include "Debug/Error_LastMessage.h"
#include "Debug/Error_Report.h"
#include "Extension/Extension.h"
#include "Extension/Extension_Functions.h"
#include "Extension/Extension_Package.h"
#include "Extension/Extension_Table.h"
#include "Script/Script_Table.h"

namespace {

ExtensionHooks s_hooks{};

// Runs one initialisation or finalisation function: a script of that name
// first, else a function of the package; false after the abort message
// when it is neither, or when the script fails.
bool RunNamed(CExtensionPackage* package, const std::string& name, const char* missingFormat)
{
    // Null without a hook; the script then runs with null as self and other.
    CInstance* scratch = s_hooks.createInstance ? s_hooks.createInstance() : nullptr;
    bool ok = true;
    const int32_t script = Script_IndexOfName(name.c_str());
    if (script >= 0) {
        RValue result;
        RValue_SetReal(&result, 0.0);
        if (!Script_RunByIndex(script, scratch, scratch, 0, &result, nullptr)) {
            const char* last = Error_LastRuntimeMessage();
            // The script may fail without leaving a message, so null is shown as empty text.
            Error_Display(last ? last : "", true);
            ok = false;
        }
        RValue_Release(&result);
    } else if (const CExtensionFunction* f = package->FindFunction(name.c_str())) {
        RValue result;
        RValue_SetReal(&result, 0.0);
        // Called with no arguments. Its result is released unread, so whatever the function
        // returns, ok stays true.
        Extension_CallFunction(f->id, 0, nullptr, &result);
        RValue_Release(&result);
    } else {
        const std::string message = std::string(missingFormat) + name;
        Error_Display(message.c_str(), true);
        ok = false;
    }
    // Reached on the failure paths too, so the instance is given back in each case.
    if (scratch && s_hooks.destroyInstance) s_hooks.destroyInstance(scratch);
    return ok;
}

bool RunAll(bool initialise)
{
    for (CExtensionPackage* package : ExtensionTable_Packages()) {
        if (!package) continue;
        for (const CExtensionFile* file : package->files) {
            if (!file) continue;
            const std::string& name = initialise ? file->initName : file->finalName;
            // An empty name means the file asks for no call at this stage, which is not an error.
            if (name.empty()) continue;
            if (!RunNamed(package, name,
                          initialise ? "Could not locate initialization function "
                                     : "Could not locate finalization function "))
                return false;
        }
    }
    return true;
}

} // namespace

void Extension_SetHooks(const ExtensionHooks& hooks)
{
    s_hooks = hooks;
}

void Extension_AddConstant(const char* name, const char* valueText)
{
    if (s_hooks.addConstant) s_hooks.addConstant(name, valueText);
}

bool Extension_RunInitialisers()
{
    return RunAll(true);
}

bool Extension_RunFinalisers()
{
    return RunAll(false);
}
