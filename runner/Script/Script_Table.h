// The script table: the game's named functions, addressed by index (function
// id 100000 + index). Each script is bound at preparation to its compiled
// function or to a CCode of the archive's bytecode.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Code/RValue.h"
#include "Code/VM_Frame.h"

class CCode;
class CInstance;
struct CodeTableRow;
class MemoryStream;

class CScript {
public:
    explicit CScript(const char* name);
    virtual ~CScript();
    CScript(const CScript&) = delete;
    CScript& operator=(const CScript&) = delete;

    // The record: +0 name, +4 code id (or, in older archives without code,
    // the offset of the source text).
    bool Load(const uint8_t* record, const uint8_t* archive);
    bool Prepare();
    CCode* GetCode() const { return m_code; }
    // The copied source text of an older archive, else a new empty text.
    const char* GetText();

    MemoryStream* m_textStream = nullptr;
    CCode* m_code = nullptr;
    const CodeTableRow* m_codeRow = nullptr;
    int32_t m_codeId = -1;
    char* m_text = nullptr;  // older archives: copied source text
    const char* m_name = "";
    // What a call of this script sets in the frame, gathered at its first
    // call.
    VMCalleeView m_callee;
};

void CScript_Delete(CScript* script);

bool Script_Load(const uint8_t* chunk, size_t size, const uint8_t* archive);
void Script_ClearTable();
void Script_FreeTable();
void Script_FreeAll();

int32_t Script_GetCount();
bool Script_Exists(int32_t index);
const char* Script_GetName(int32_t index);
// The script's source text; "" for an index outside the table or an empty slot.
const char* Script_GetTextOf(int32_t index);
// The table, owned by this module and changed only through the functions
// here (Script_FreeTable empties it); read in line by Script_Get, which
// every script call goes through.
struct Script_TableState {
    CScript** scripts = nullptr;
    char** names = nullptr;  // the scripts' name copies, by index
    int32_t count = 0;
};
extern Script_TableState g_Scripts;
inline CScript* Script_Get(int32_t index)
{
    return uint32_t(index) < uint32_t(g_Scripts.count) ? g_Scripts.scripts[index] : nullptr;
}
// The last script of exactly that name (case-sensitive); -1 when none.
int32_t Script_IndexOfName(const char* name);
CScript* Script_FindBlobOwner(const char* name);

bool Script_Prepare();
// Runs a script with n arguments; the script owns them: they are undefined
// afterwards. False for an index outside the table or an empty slot.
bool Script_RunByIndex(int32_t index, CInstance* self, CInstance* other, int32_t n, RValue* result,
                       RValue* arguments);

// Replaces the table by unbound scripts of those names ("" leaves a hole).
void Script_SetNames(const std::vector<std::string>& names);

// The current call's arguments (argument0 ..., argument_count).
RValue* Script_CurrentArguments();
int32_t Script_CurrentArgumentCount();
