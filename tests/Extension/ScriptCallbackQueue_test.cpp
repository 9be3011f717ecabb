// The script-callback queue's drain: without a queue it runs nothing; with
// one it runs each record's script with its arguments, skips a value that
// cannot start a record, and runs a record queued while it drains in the
// same drain.
#include "Extension/ScriptCallbackQueue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "DataStructures/DsEntryPoints.h"
#include "Run/ArchiveTestUtil.h"
#include "archive/TestLink.h"

namespace ScriptCallbackQueue_test {

using namespace archive;

namespace {

std::vector<std::vector<double>> s_calls;

void Enqueue(int32_t queue, const std::vector<double>& values)
{
    std::vector<DsQueueEntry> entries;
    for (double v : values) entries.push_back({v, nullptr});
    ScriptCallbackQueue_Lock();
    DsQueue_EnqueueValues(queue, entries.data(), int32_t(entries.size()));
    ScriptCallbackQueue_Unlock();
}

// Records its arguments; its first call without arguments queues one more
// record, as a script running on the main thread may.
RValue* Record(CInstance*, CInstance*, RValue* result, int32_t, RValue**)
{
    std::vector<double> seen;
    for (int32_t i = 0; i < Script_CurrentArgumentCount(); ++i) seen.push_back(Script_CurrentArguments()[i].val);
    if (seen.empty() && s_calls.empty()) Enqueue(ScriptCallbackQueue_GetId(), {0, 1, 99});
    s_calls.push_back(seen);
    return result;
}

struct ScriptCallbacks : ::testing::Test {
    void SetUp() override
    {
        s_calls.clear();
        const int record = link.AddScript("brl_Script_record", Record);
        link.Install();
        CArchiveWriter w = MinimalArchive();
        w.Chunk("SCPT").Data().clear();
        WriteScripts(w, {ScriptDesc{"record", uint32_t(record)}});
        loaded = std::make_unique<CLoadedArchive>(w.Build());
        ASSERT_TRUE(loaded->result);
        ASSERT_TRUE(Script_Prepare());
    }
    void TearDown() override
    {
        ScriptCallbackQueue_SetId(-1);
        loaded.reset();
        CTestLink::Uninstall();
    }
    CTestLink link;
    std::unique_ptr<CLoadedArchive> loaded;
};

} // namespace

TEST_F(ScriptCallbacks, RecordsRunInOrderAndBadStartsAreSkippedOneValueAtATime)
{
    ScriptCallbackQueue_Drain();  // no queue: nothing
    EXPECT_TRUE(s_calls.empty());

    const int32_t queue = DsQueue_Create();
    ScriptCallbackQueue_SetId(queue);
    Enqueue(queue, {-1, std::nan(""), 0, 0, 0, 2, 5, 6, -3, 0, 1, 7});
    ScriptCallbackQueue_Drain();
    // The record queued by the first call runs after the ones before it.
    const std::vector<std::vector<double>> expected{{}, {5, 6}, {7}, {99}};
    EXPECT_EQ(s_calls, expected);
    EXPECT_EQ(DsQueue_Size(queue), 0);

    // A record announcing more arguments than there are takes what is there.
    s_calls.clear();
    Enqueue(queue, {0, 5, 1, 2});
    ScriptCallbackQueue_Drain();
    EXPECT_EQ(s_calls, (std::vector<std::vector<double>>{{1, 2}}));
}

}  // namespace ScriptCallbackQueue_test
