// Runnable code: a compiled function of the code table, bytecode of the
// archive, or a constant value. Scripts, object events, timeline moments and
// room creation codes each hold CCode objects and run them through CCode_Run.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

class CInstance;
struct CodeTableRow;
struct VMBuffer;

class CCode {
public:
    CCode(int32_t codeId, bool scriptFlag);
    virtual ~CCode();
    CCode(const CCode&) = delete;
    CCode& operator=(const CCode&) = delete;

    CCode* m_next = nullptr;           // link of the global code list
    int32_t m_kind = 1;                // 1, 2 run code; 3 constant; <= 0 nothing
    int32_t m_state = 1;
    const char* m_sourceText = "";
    RValue m_constant{};
    VMBuffer* m_bytecode = nullptr;
    VMBuffer* m_lineTable = nullptr;
    const char* m_textCopy = "";
    const char* m_name = nullptr;
    int32_t m_index = -1;
    const CodeTableRow* m_codeRow = nullptr;
    uint8_t m_unlisted = 0;
    int32_t m_bytecodeOffset = 0;      // newer bytecode: offset inside its blob
    uint16_t m_locals = 0;
    uint16_t m_arguments = 0;
    uint16_t m_argumentFlags = 0;
};

// The global code list: every CCode made with a code id of 0 or more.
CCode* Code_ListHead();
int32_t Code_ListCount();
// The load-time check of bytecode (see VM_Verify.h): a new archive's load
// resets it; once the archive's code is final every listed entry is
// checked, and entries made later are checked as they are made. An entry
// that fails is named on the debug console and keeps no bytecode.
void Code_ResetEntryChecks();
void Code_CheckLoadedEntries();

// Creation-code list (room instance creation codes): appends a CCode of the
// code id (a null entry for -1 or when the game has no code) and returns
// its position.
int32_t Code_AddCode(int32_t codeId, bool scriptFlag);
// The CCode at that position, null at or past the count.
CCode* Code_GetByIndex(int32_t position);
int32_t Code_GetCreationCount();
// Deletes the creation-code list's entries and frees the list.
void Code_FreeCreationCodes();

bool CCode_Run(CInstance* self, CInstance* other, CCode* code, RValue* result, int32_t argument);
bool CCode_RunReporting(CInstance* self, CInstance* other, CCode* code, RValue* result, int32_t argument);
bool CCode_RunOrError(CInstance* self, CInstance* other, CCode* code, RValue* result, int32_t argument);
