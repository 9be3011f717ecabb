// A save area of its own in a temporary folder, an empty buffer table, no
// pending asynchronous work and a clear last error, for each buffer test.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Buffer/Buffer_Async.h"
#include "Buffer/Buffer_Table.h"
#include "Debug/Error_LastMessage.h"
#include "Code/Builtin_Table.h"
#include "Function/Function_Groups.h"
#include "IO/AsyncRequest.h"
#include "IO/Runner_Directories.h"

// Gives each buffer test clean global state and helpers to call builtins and to exchange files
// with the save area. SetUp empties the shared tables, registers the buffer builtins and points
// the save directory at a new temporary folder; TearDown undoes this and puts the earlier
// directory back. Tests go through Call with values from Num and Text, and use WriteSaveFile and
// ReadSaveFile to see the disk side of an operation.
class BufferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Buffers another test left would take the ids these tests expect.
        Buffer_DeleteAll();
        Code_Function_Free();
        Buffer_RegisterBuiltins();
        m_saveArea = std::filesystem::temp_directory_path() /
                     ("brantle_buffer_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                      "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left this folder behind, and its files would be taken
        // for this test's own.
        std::filesystem::remove_all(m_saveArea);
        // The save area is a subfolder, so a path that climbs one level still ends up inside the
        // folder that TearDown removes.
        std::filesystem::create_directories(m_saveArea / "area");
        m_previousSaveArea = Runner_GetSaveDirectory();
        Runner_SetSaveDirectory((m_saveArea / "area").string() + "/");
        Error_ClearLastRuntimeMessage();
    }

    void TearDown() override
    {
        // Asynchronous work goes before the buffers, so none of it is left pending when they are
        // deleted.
        BufferAsync_Reset();
        while (HTTP_REQ_CONTEXT* r = AsyncRequest_Head()) AsyncRequest_Remove(r);
        Buffer_DeleteAll();
        Runner_SetSaveDirectory(m_previousSaveArea);
        std::filesystem::remove_all(m_saveArea);
        Code_Function_Free();
    }

    std::filesystem::path SavePath(const std::string& name) const { return m_saveArea / "area" / name; }

    void WriteSaveFile(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::filesystem::create_directories(SavePath(name).parent_path());
        // The stream is a temporary, so the file is flushed and closed when the statement ends and
        // can be read at once.
        std::ofstream(SavePath(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    std::vector<uint8_t> ReadSaveFile(const std::string& name) const
    {
        std::ifstream in(SavePath(name), std::ios::binary);
        // Reads raw bytes, whitespace included. A missing file gives an empty vector, just as an
        // empty file does.
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    // Calls the builtin of that name with the arguments, as compiled code
    // does; the result starts undefined.
    template <typename... Args>
    RValue Call(const char* name, Args... values)
    {
        // The extra element keeps the arrays valid when there are no arguments, since C++ has no
        // arrays of length zero.
        RValue args[sizeof...(Args) + 1] = {values...};
        RValue* pointers[sizeof...(Args) + 1] = {};
        for (size_t i = 0; i < sizeof...(Args); ++i) pointers[i] = &args[i];
        RValue result;
        RValue_SetUndefined(&result);
        int32_t id = -1;
        EXPECT_TRUE(Builtin_FindByName(name, &id)) << name;
        Builtin_CallById(nullptr, nullptr, &result, int32_t(sizeof...(Args)), id, pointers);
        // Only the arguments are released; the result is left to the caller.
        for (size_t i = 0; i < sizeof...(Args); ++i) RValue_Release(&args[i]);
        return result;
    }

    std::filesystem::path m_saveArea;
    std::string m_previousSaveArea;
};

inline RValue Num(double d)
{
    RValue v;
    RValue_SetReal(&v, d);
    return v;
}

inline RValue Text(const char* text)
{
    RValue v;
    RValue_SetUndefined(&v);
    RValue_InitString(&v, text);
    v.flags = 0;
    return v;
}
