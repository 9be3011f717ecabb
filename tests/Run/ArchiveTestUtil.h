// Loads an archive written by the archive writer through both load passes,
// with the debug console captured.
#pragma once
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Archive/GameArchive.h"
#include "Archive/GameHeader.h"
#include "Code/CCode.h"
#include "Code/Code_Variable.h"
#include "Code/CompiledGameLink.h"
#include "Code/GlobalScriptObject.h"
#include "Debug/Console.h"
#include "Graphics/TextureList.h"
#include "Host/Host_MappedFile.h"
#include "Run/GameArchive_Load.h"
#include "Script/Script_Table.h"
#include "archive/ArchiveChunks.h"

class CRecordingConsole final : public tagIConsole {
public:
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)))
    {
        char buffer[1024];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        text += buffer;
    }
    std::string text;
};

// Holds the archive bytes and the captured debug and quiet text; puts the
// loader and the globals it fills back to their start values when done.
class CLoadedArchive {
public:
    explicit CLoadedArchive(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) { Load(m_bytes.data(), m_bytes.size()); }
    // A file mapped with Host_MapFile, which this unmaps when done. The
    // mapping is private: what the load patches stays in it, and the next
    // mapping of the file starts from the file's bytes.
    explicit CLoadedArchive(const HostMappedFile& mapped) : m_mapped(mapped) { Load(m_mapped.data, m_mapped.length); }
    ~CLoadedArchive()
    {
        // The texture pages the load made go with the game too, so a later
        // test finds the texture list as it was.
        for (const int32_t id : GameArchive_Get().textureIds) TextureList_Free(id);
        Script_FreeTable();
        Code_FreeCreationCodes();
        GameArchive_Get().image = nullptr;  // the bytes are ours
        GameData_Free();
        // The global object the load made goes with the game, as at the end
        // of a run: a later game in the process makes its own.
        if (!m_hadGlobalObject) GlobalScriptObject_Free();
        Reset();
        Console_SetDebug(m_savedDebug);
        Console_SetQuiet(m_savedQuiet);
        if (m_mapped.data) Host_UnmapFile(&m_mapped);
    }
    CLoadedArchive(const CLoadedArchive&) = delete;
    CLoadedArchive& operator=(const CLoadedArchive&) = delete;
    static void Reset()
    {
        GameHeader_Get() = GameHeader{};
        Archive_SetNewerFormat(false);
        Archive_SetObjectMode(false);
        Code_Variable_SetNewStyleTables(false);
    }
    std::vector<uint8_t>& Bytes() { return m_bytes; }

    bool result = false;
    CRecordingConsole debug, quiet;

private:
    void Load(uint8_t* image, size_t length)
    {
        m_savedDebug = Console_Debug();
        m_savedQuiet = Console_Quiet();
        Console_SetDebug(&debug);
        Console_SetQuiet(&quiet);
        Reset();
        m_hadGlobalObject = GlobalScriptObject() != nullptr;
        GameArchive_Get().image = image;
        GameArchive_Get().length = length;
        GameArchive_Get().link = new CompiledGameLink();
        CompiledGameLink_Fill(GameArchive_Get().link);
        Archive_PreScan(GameArchive_Get().image, GameArchive_Get().length);
        result = LoadGameData();
    }

    std::vector<uint8_t> m_bytes;
    HostMappedFile m_mapped;
    bool m_hadGlobalObject = false;
    tagIConsole* m_savedDebug;
    tagIConsole* m_savedQuiet;
};
