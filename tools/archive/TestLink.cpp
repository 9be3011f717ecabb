/*
 * Collects names, functions and archive bytes in vectors it owns and builds a CompiledGameLink
 * whose tables are raw pointers into them. Record rebuilds those tables on each call and Install
 * passes its result on. Anything added later is missing from the tables until Record runs again.
 * The two lookups search the tables built last, so they find nothing before the first Record.
 */
#include "archive/TestLink.h"

#include "Debug/Trace.h"

namespace archive {

void CTestLink::AddVariable(const std::string& name)
{
    // Keeps user names in front whatever the order of calls: a, built-in x, then b gives a, b, x
    // with ids 0, 1, -1.
    m_variableNames.insert(m_variableNames.begin() + m_userVariables, name);
    m_variableIds.insert(m_variableIds.begin() + m_userVariables, m_userVariables);
    ++m_userVariables;
}

void CTestLink::AddBuiltinVariable(const std::string& name)
{
    m_variableNames.push_back(name);
    m_variableIds.push_back(-1);
}

void CTestLink::AddBuiltin(const std::string& name)
{
    m_builtinNames.push_back(name);
}

int CTestLink::AddCode(const std::string& traceName, CodeEntryFunction function)
{
    m_traceNames.push_back(traceName);
    // The name pointer stays null until Record, because m_traceNames may still grow and move its
    // strings.
    m_code.push_back({nullptr, function, nullptr});
    return static_cast<int>(m_code.size()) - 1;
}

int CTestLink::AddScript(const std::string& traceName, ScriptEntryFunction function)
{
    m_traceNames.push_back(traceName);
    m_code.push_back({nullptr, nullptr, function});
    return static_cast<int>(m_code.size()) - 1;
}

void CTestLink::SetArchive(std::vector<uint8_t> archive)
{
    m_archive = std::move(archive);
}

const CompiledGameLink& CTestLink::Record()
{
    m_variableEntries.clear();
    for (size_t i = 0; i < m_variableNames.size(); ++i)
        m_variableEntries.push_back({m_variableNames[i].c_str(), m_variableIds[i]});
    m_builtinEntries.clear();
    for (auto& n : m_builtinNames) m_builtinEntries.push_back({n.c_str(), -1});
    m_variablePtrs.clear();
    // Addresses are taken once the entries are complete; a later push_back could move them.
    for (auto& e : m_variableEntries) m_variablePtrs.push_back(&e);
    // Closes the table, so a link without names still has one valid null entry.
    m_variablePtrs.push_back(nullptr);
    m_builtinPtrs.clear();
    for (auto& e : m_builtinEntries) m_builtinPtrs.push_back(&e);
    m_builtinPtrs.push_back(nullptr);
    for (size_t i = 0; i < m_code.size(); ++i) m_code[i].traceName = m_traceNames[i].c_str();

    m_record = CompiledGameLink{};
    m_record.archive = m_archive.empty() ? nullptr : m_archive.data();
    m_record.archiveLength = m_archive.size();
    m_record.globalSlotCount = m_userVariables;
    m_record.instanceSlotCount = m_userVariables;
    m_record.codeEntryCount = static_cast<int32_t>(m_code.size());
    m_record.variableTable = m_variablePtrs.data();
    m_record.builtinTable = m_builtinPtrs.data();
    m_record.codeTable = m_code.data();
    m_record.traceHead = &Trace_Head();
    return m_record;
}

void CTestLink::Install()
{
    // The record and its tables live in this object, so Uninstall belongs before its destruction.
    CompiledGameLink_SetSource(&Record());
}

void CTestLink::Uninstall()
{
    CompiledGameLink_SetSource(nullptr);
}

const LinkNameEntry* CTestLink::VariableEntry(const std::string& name) const
{
    for (auto& e : m_variableEntries)
        if (name == e.name) return &e;
    return nullptr;
}

const LinkNameEntry* CTestLink::BuiltinEntry(const std::string& name) const
{
    for (auto& e : m_builtinEntries)
        if (name == e.name) return &e;
    return nullptr;
}

} // namespace archive
