#include <gtest/gtest.h>

#include "Code/Builtin_ExtensionLookup.h"
#include "Code/CodeEntries.h"
#include "Code/VM_Instances.h"
#include "IO/AsyncEvent_Delivery.h"
#include "Main/Runner_Hooks_VM.h"
#include "Platform/MessagePump.h"

namespace Runner_Hooks_VM_test {

// Until start-up installs them, the VM's hooks answer as if the modules
// above were empty, and none of them may fail when called.
TEST(RunnerHooksVM, ClearedHooksAnswerAsIfNothingWereAbove)
{
    VM_SetInstanceAccess(nullptr);
    CodeEntries_SetReader(nullptr);
    Builtin_SetExtensionLookup(nullptr);
    AsyncEvent_SetDispatcher(nullptr);
    MessagePump_Install(nullptr);

    const VMInstanceAccess& access = VM_GetInstanceAccess();
    for (int32_t target : {-3, 0, 100000}) {
        VMTargetList list;
        access.collectTargets(target, &list);
        EXPECT_EQ(list.count, 0) << target;
        EXPECT_EQ(access.findTarget(target), nullptr) << target;
    }
    EXPECT_EQ(access.objectIndexOf(nullptr), -1);
    EXPECT_STREQ(access.objectName(0), "<undefined>");
    CodeEntryInfo entry{};
    EXPECT_FALSE(CodeEntries_Get(0, &entry));
    EXPECT_EQ(Builtin_FindExtension("anything"), -1);
    AsyncEvent_Fire(62);
    MessagePump_Process();

    Runner_InstallVMHooks();
}

}  // namespace Runner_Hooks_VM_test
