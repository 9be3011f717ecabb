/*
 * Drives the asynchronous buffer builtins through script-style calls and checks the requests they
 * queue. A call outside a group answers a request id at once; inside a group the calls are
 * collected and buffer_async_group_end answers one id for them. Process then plays the pump's part
 * for that id: file work first, then the result map, then a real pump run that removes the
 * request. Open groups, pending requests and the last error message are shared state, so the order
 * of calls inside a test matters.
 */
#include <cstring>

#include "BufferTestFixture.h"
#include "DataStructures/DsEntryPoints.h"
#include "DataStructures/DsScriptOps.h"
#include "Debug/Console.h"

namespace Buffer_Async_test {

namespace {

using BufferAsync = BufferTest;

// Reads a key of a result map the way ds_map_find_value does for a script.
double FindReal(int map, const char* key)
{
    // The key and the result are separate values and both are released here. The number is copied
    // out before the release; a missing key or a result of another kind gives -99, which none of
    // the tests expects.
    RValue text = Text(key);
    RValue result;
    RValue_SetUndefined(&result);
    DsAnswer_Deliver(DsMapOp_FindValue(map, &text), &result);
    RValue_Release(&text);
    const double value = RValue_Kind(&result) == VALUE_REAL ? result.val : -99.0;
    RValue_Release(&result);
    return value;
}

// The -1 defaults differ from the statuses 0 and 1, so a request that was not found cannot pass
// for a failed or finished one.
struct Delivered {
    double id = -1, status = -1, error = -1;
    int subtype = 0;
};

// Does the request's file work and builds its result map as the pump does,
// reads the map, then lets the pump deliver and delete the request.
Delivered Process(int requestId)
{
    Delivered d;
    HTTP_REQ_CONTEXT* request = AsyncRequest_Find(requestId);
    EXPECT_NE(request, nullptr);
    if (!request) return d;
    // The file work has to come before completion, which reports its outcome. One call is expected
    // to finish the request, even for a group of several files.
    request->perFrame(request);
    EXPECT_EQ(request->state, ASYNC_STATE_COMPLETE);
    int map = -1;
    d.subtype = request->completion(request, request->userData, &map);
    EXPECT_NE(DsMap_Get(map), nullptr);
    d.id = FindReal(map, "id");
    d.status = FindReal(map, "status");
    d.error = FindReal(map, "error");
    // The map made by this direct completion call is the test's to destroy; its values are already
    // copied into d. The request itself is left for the pump to remove.
    DsMap_Destroy(map);
    AsyncRequests_Pump();
    EXPECT_EQ(AsyncRequest_Find(requestId), nullptr);
    return d;
}

TEST_F(BufferAsync, SingleSaveWritesIntoTheDefaultFolder)
{
    const int id = Buffer_Create(4, BUFFER_FIXED, 1);
    std::memcpy(Buffer_Get(id)->GetData(), "data", 4);
    const double request = Call("buffer_save_async", Num(id), Text("a.dat"), Num(0), Num(4)).val;
    ASSERT_GE(request, 0.0);
    // The bytes were copied when the builtin ran.
    std::memcpy(Buffer_Get(id)->GetData(), "XXXX", 4);

    const Delivered d = Process(int(request));
    EXPECT_EQ(d.subtype, ASYNC_EVENT_SAVE_LOAD);
    EXPECT_EQ(d.id, request);
    EXPECT_EQ(d.status, 1.0);
    EXPECT_EQ(d.error, 0.0);
    // Without an open group the name "a.dat" lands in the folder "default".
    EXPECT_EQ(ReadSaveFile("default/a.dat"), (std::vector<uint8_t>{'d', 'a', 't', 'a'}));
}

TEST_F(BufferAsync, GroupOfLoadsIsOneEventAndGrowsFixedBuffers)
{
    // The group's name is also its folder: "ten.bin" loaded in group "g" is found at "g/ten.bin".
    WriteSaveFile("g/ten.bin", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    const int target = Buffer_Create(4, BUFFER_FIXED, 1);
    const int other = Buffer_Create(4, BUFFER_FIXED, 1);

    Call("buffer_async_group_begin", Text("g"));
    // Inside a group a load answers -1 even when accepted, because the request id comes from the
    // group's end. The size -1 asks for the whole file, so the 4-byte target ends up with 10 bytes
    // although it is a fixed buffer.
    EXPECT_EQ(Call("buffer_load_async", Num(target), Text("ten.bin"), Num(0), Num(-1)).val, -1.0);
    EXPECT_EQ(Call("buffer_load_async", Num(other), Text("nowhere.bin"), Num(0), Num(-1)).val, -1.0);
    const double request = Call("buffer_async_group_end").val;
    ASSERT_GE(request, 0.0);
    EXPECT_EQ(Buffer_Get(target)->Size(), 4); // nothing happens before the pump

    const Delivered d = Process(int(request));
    // One missing file turns the status of the whole event to 0, yet the other file is still
    // loaded, and the buffer of the missing one keeps its 4 bytes.
    EXPECT_EQ(d.status, 0.0); // one file exists nowhere
    ASSERT_EQ(Buffer_Get(target)->Size(), 10);
    EXPECT_EQ(Buffer_Get(target)->GetData()[9], 9);
    EXPECT_EQ(Buffer_Get(other)->Size(), 4);
    // The loads are over: the buffers may be deleted again.
    Call("buffer_delete", Num(target));
    EXPECT_EQ(Buffer_Get(target), nullptr);
}

TEST_F(BufferAsync, GroupMisuseIsAFatalError)
{
    Call("buffer_async_group_end");
    EXPECT_STREQ(Error_LastRuntimeMessage(), "no matching buffer_group_begin");

    Call("buffer_async_group_begin", Text("g"));
    // The second begin is refused and "g" stays open. That is why the next end complains about an
    // empty group and not about a missing begin.
    Call("buffer_async_group_begin", Text("h"));
    EXPECT_STREQ(Error_LastRuntimeMessage(), "only one buffer group at a time");
    EXPECT_EQ(Call("buffer_async_group_end").val, -1.0);
    EXPECT_STREQ(Error_LastRuntimeMessage(), "no content in group to save");

    Call("buffer_async_group_begin", Text("a/b"));
    EXPECT_STREQ(Error_LastRuntimeMessage(), "Group name should not contain whitespace or slash characters.");

    const int id = Buffer_Create(4, BUFFER_FIXED, 1);
    Call("buffer_async_group_begin", Text("mix"));
    Call("buffer_save_async", Num(id), Text("s.bin"), Num(0), Num(4));
    // The group already holds a save, so it is the load that raises the error.
    Call("buffer_load_async", Num(id), Text("l.bin"), Num(0), Num(4));
    EXPECT_STREQ(Error_LastRuntimeMessage(), "mixing async save and loads in the same group");
}

TEST_F(BufferAsync, GroupOptions)
{
    // The console is a local, so the previous one is put back before the test ends and leaves no
    // pointer to it behind.
    TErrStreamConsole console;
    tagIConsole* previous = Console_Debug();
    Console_SetDebug(&console);
    EXPECT_EQ(Call("buffer_async_group_option", Text("slottitle"), Text("Slot")).val, 1.0);
    EXPECT_EQ(Call("buffer_async_group_option", Text("showdialog"), Num(1)).val, 1.0);
    EXPECT_EQ(Call("buffer_async_group_option", Text("savepadindex"), Num(2)).val, 0.0);
    EXPECT_EQ(Call("buffer_async_group_option", Text("temprloc"), Text("/tmp/")).val, 0.0);
    EXPECT_EQ(Call("buffer_async_group_option", Text("colour"), Num(2)).val, 0.0);
    EXPECT_EQ(Call("buffer_async_group_option", Num(3), Num(2)).val, 0.0);
    Console_SetDebug(previous);
    // The exact comparison also shows that the other calls answering 0, including the one with a
    // number as its option name, print nothing.
    EXPECT_STREQ(console.Text(), "unknown option colour passed to F_BUFFER_Async_Group_Option\n");
}

TEST_F(BufferAsync, NamesOutsideTheSaveAreaAreRefused)
{
    const int id = Buffer_Create(2, BUFFER_FIXED, 1);
    const std::string outside = (m_saveArea / "out.dat").string();
    // A "temprloc" folder does not open the rest of the disk.
    Call("buffer_async_group_option", Text("temprloc"), Text(m_saveArea.string().c_str()));
    // The builtin still hands out a request; the refusal shows up later as status 0 when the file
    // work runs.
    const double up = Call("buffer_save_async", Num(id), Text("../../out.dat"), Num(0), Num(2)).val;
    EXPECT_EQ(Process(int(up)).status, 0.0);
    // A rooted name is only a name inside the group's folder.
    Process(int(Call("buffer_save_async", Num(id), Text(outside.c_str()), Num(0), Num(2)).val));
    // A group named ".." gets past begin, which looks for whitespace and slashes, so the refusal
    // has to come from the file work here too.
    Call("buffer_async_group_begin", Text(".."));
    Call("buffer_save_async", Num(id), Text("out.dat"), Num(0), Num(2));
    EXPECT_EQ(Process(int(Call("buffer_async_group_end").val)).status, 0.0);
    EXPECT_FALSE(std::filesystem::exists(m_saveArea / "out.dat"));
}

TEST_F(BufferAsync, BadIdsAndRangesAreRefusedBeforeReading)
{
    const int id = Buffer_Create(4, BUFFER_FIXED, 1);
    // Peeking takes no id. Finding the same next id at the end proves that the refused calls did
    // not even create a request.
    const int32_t next = AsyncRequest_PeekNextId();
    EXPECT_EQ(Call("buffer_save_async", Num(9), Text("a.dat"), Num(0), Num(4)).val, -1.0);
    EXPECT_STREQ(Error_LastRuntimeMessage(), "Illegal Buffer Index");
    EXPECT_EQ(Call("buffer_load_async", Num(9), Text("a.dat"), Num(0), Num(4)).val, -1.0);
    // For a buffer of 4 bytes: 0+5 and 3+2 end at 5, -1 starts before the data, 5 starts behind
    // it. In the last pair 2 + 0x7FFFFFFF exceeds a 32-bit int, so a check on a wrapped sum would
    // let it through.
    const double ranges[][2] = {{0, 5}, {3, 2}, {-1, 2}, {5, -1}, {2, 0x7FFFFFFF}};
    for (const auto& r : ranges) {
        Error_ClearLastRuntimeMessage();
        EXPECT_EQ(Call("buffer_save_async", Num(id), Text("a.dat"), Num(r[0]), Num(r[1])).val, -1.0);
        EXPECT_EQ(Error_RuntimeMessageCount(), 1);
    }
    EXPECT_EQ(AsyncRequest_PeekNextId(), next);
    EXPECT_EQ(AsyncRequest_Head(), nullptr);
}

TEST_F(BufferAsync, BufferDeletedWhileALoadIsPending)
{
    WriteSaveFile("default/big.bin", std::vector<uint8_t>(64, 0xAB));
    const int id = Buffer_Create(4, BUFFER_FIXED, 1);
    const double request = Call("buffer_load_async", Num(id), Text("big.bin"), Num(0), Num(-1)).val;

    Call("buffer_delete", Num(id));
    EXPECT_STREQ(Error_LastRuntimeMessage(), "Cannot delete buffer, it's in use");
    ASSERT_NE(Buffer_Get(id), nullptr);

    Buffer_Delete(id); // the runner's own delete does not ask
    const int reused = Buffer_Create(4, BUFFER_FIXED, 1);
    // The new buffer gets the old id, so the id alone cannot tell the pending load that its target
    // is gone. The load must fail and leave the new buffer's size and zero bytes alone.
    EXPECT_EQ(reused, id);
    EXPECT_EQ(Process(int(request)).status, 0.0);
    EXPECT_EQ(Buffer_Get(reused)->Size(), 4);
    EXPECT_EQ(Buffer_Get(reused)->GetData()[0], 0);
}

} // namespace

}  // namespace Buffer_Async_test
