// A game folder and a save folder under a fresh temporary root, the process
// inside the game folder, the file builtins registered, and the output
// console recorded. Everything is put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "Code/Builtin_Table.h"
#include "Code/ValueTestUtil.h"
#include "Debug/Console.h"
#include "Debug/Error_LastMessage.h"
#include "Function/Function_Groups.h"
#include "IO/File_Slots.h"
#include "IO/Ini_Current.h"
#include "IO/PathList.h"
#include "IO/Runner_Directories.h"
#include "Option/Runner_State.h"
#include "Platform/MemoryManager.h"
#include "Run/Run_State.h"

namespace fa {

// Appends everything printed to one string, without adding line breaks. A single call keeps at
// most 4095 characters, as vsnprintf cuts the rest to fit the buffer.
class RecordingConsole final : public tagIConsole {
public:
    void Output(const char* format, ...) override
    {
        char line[4096];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        text += line;
    }
    std::string text;
};

// Binary mode keeps line endings as they are on disk. A file that cannot be opened gives an empty
// string, just as an empty file does.
inline std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Creates missing parent folders first, since ofstream does not, and replaces existing contents.
inline void WriteAll(const std::filesystem::path& p, const std::string& bytes)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary);
    f << bytes;
}

class FileAreaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The root is named after the running test, and remove_all clears what an earlier run of
        // it left behind.
        root = fs::path(::testing::TempDir()) / ("brantle_files_" + name);
        fs::remove_all(root);
        game = root / "game";
        save = root / "save";
        fs::create_directories(game);
        fs::create_directories(save);
        // The old folder, game path, working directory and console are each read before being
        // replaced, because TearDown restores them from these copies.
        m_oldCwd = fs::current_path();
        fs::current_path(game);
        m_oldGamePath = Runner_GameFilePath();
        Runner_SetGameFilePath((game / "data.win").string());
        Runner_FreeGameDirectory();
        m_oldWorking = RunState_Get().workingDirectory;
        RunState_Get().workingDirectory = game.string() + "/";
        Runner_SetSaveDirectory(save.string() + "/");
        m_oldConsole = Console_Output();
        Console_SetOutput(&console);
        // Empties the builtin table first, so that CallRaw finds only what Function_File_Register
        // adds.
        Code_Function_Free();
        Function_File_Register();
        Error_ClearLastRuntimeMessage();
    }

    void TearDown() override
    {
        // Ini_Close hands back memory that the caller has to free.
        MemoryManager_Free(Ini_Close());
        // Slots count from 1. Open files are closed before the root is deleted, as some platforms
        // refuse to delete open files.
        for (int id = 1; id < FILE_SLOT_COUNT; ++id) {
            File_CloseTextSlot(id);
            if (File_BinarySlotInUse(id)) File_CloseBinarySlot(id);
        }
        Code_Function_Free();
        PathList_ResetAll();
        Console_SetOutput(m_oldConsole);
        Runner_SetSaveDirectory("");
        RunState_Get().workingDirectory = m_oldWorking;
        Runner_SetGameFilePath(m_oldGamePath);
        Runner_FreeGameDirectory();
        // The process must leave the game folder before that folder is deleted.
        std::filesystem::current_path(m_oldCwd);
        std::filesystem::remove_all(root);
    }

    // Calls a builtin by name; the caller owns and releases the result.
    RValue CallRaw(const char* name, std::initializer_list<RValue> arguments)
    {
        int32_t id = -1;
        // ASSERT_TRUE cannot be used in a function that returns a value, so an unknown name is
        // recorded as a failure and the call still goes ahead with id -1.
        EXPECT_TRUE(Builtin_FindByName(name, &id)) << name;
        std::vector<RValue> args(arguments);
        std::vector<RValue*> pointers;
        // The pointers refer to elements of args, so args must not grow after this loop.
        for (RValue& a : args) pointers.push_back(&a);
        RValue result = vt::Undefined();
        Builtin_CallById(nullptr, nullptr, &result, int32_t(args.size()), id, pointers.data());
        // The arguments are released here, so a caller passes fresh values and does not release
        // them itself.
        for (RValue& a : args) RValue_Release(&a);
        return result;
    }
    // Calls a builtin for its effect only.
    void Call(const char* name, std::initializer_list<RValue> arguments)
    {
        RValue r = CallRaw(name, arguments);
        RValue_Release(&r);
    }
    std::string Text(const char* name, std::initializer_list<RValue> arguments)
    {
        RValue r = CallRaw(name, arguments);
        // The text is copied out before the result is released. The marker makes a result of the
        // wrong kind differ from an empty string.
        std::string text = RValue_Kind(&r) == VALUE_STRING ? vt::Text(r) : std::string("<not a string>");
        RValue_Release(&r);
        return text;
    }
    double Real(const char* name, std::initializer_list<RValue> arguments)
    {
        RValue r = CallRaw(name, arguments);
        // -12345.0 stands for a result that is not a real, so a comparison with the expected
        // number fails instead of reading the wrong field.
        const double v = RValue_Kind(&r) == VALUE_REAL ? r.val : -12345.0;
        RValue_Release(&r);
        return v;
    }
    bool IsUndefined(const char* name, std::initializer_list<RValue> arguments)
    {
        RValue r = CallRaw(name, arguments);
        const bool undefined = RValue_Kind(&r) == VALUE_UNDEFINED;
        RValue_Release(&r);
        return undefined;
    }

    std::filesystem::path root, game, save;
    // Registered by address in SetUp, so TearDown must put the old console back before this member
    // is destroyed.
    RecordingConsole console;

private:
    std::filesystem::path m_oldCwd;
    std::string m_oldGamePath, m_oldWorking;
    tagIConsole* m_oldConsole = nullptr;
};

} // namespace fa
