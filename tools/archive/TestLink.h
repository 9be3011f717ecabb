// A link record for tests: the variable names, builtin names and a code
// table of test functions, so a test can run compiled code entries against
// an archive it wrote. Install() makes it the record the runner loads with.
#pragma once
#include <string>
#include <vector>

#include "Code/CompiledGameLink.h"

namespace archive {

class CTestLink {
public:
    // User variables in slot order (ids 0, 1, ...), then built-in names (id -1).
    void AddVariable(const std::string& name);
    void AddBuiltinVariable(const std::string& name);
    void AddBuiltin(const std::string& name);
    // Code id = position in the table.
    int AddCode(const std::string& traceName, CodeEntryFunction function);
    int AddScript(const std::string& traceName, ScriptEntryFunction function);
    // An embedded archive (kept by the link; null: the game comes from a file).
    void SetArchive(std::vector<uint8_t> archive);

    // The link's tables as the runner sees them (valid while this object lives).
    const CompiledGameLink& Record();
    // Makes this the compiled game's link record; Uninstall goes back to none.
    void Install();
    static void Uninstall();

    const LinkNameEntry* VariableEntry(const std::string& name) const;
    const LinkNameEntry* BuiltinEntry(const std::string& name) const;

private:
    std::vector<std::string> m_variableNames;
    std::vector<int> m_variableIds;
    std::vector<std::string> m_builtinNames;
    std::vector<CodeTableRow> m_code;
    std::vector<std::string> m_traceNames;
    std::vector<LinkNameEntry> m_variableEntries, m_builtinEntries;
    std::vector<LinkNameEntry*> m_variablePtrs, m_builtinPtrs;
    std::vector<uint8_t> m_archive;
    CompiledGameLink m_record{};
    int m_userVariables = 0;
};

} // namespace archive
