/*
 * Checks the order in which stacks and queues give values back, first through the builtins and
 * then on CDS_Queue and CDS_Stack directly. The direct tests use no fixture or id. One of them
 * also reads the queue's internal positions: live values run from m_first up to, but not
 * including, m_end.
 */
#include "DataStructures/DS_Queue.h"
#include "DataStructures/DS_Stack.h"
#include "DataStructures/DsTestUtil.h"

namespace DS_StackQueue_test {

using namespace dst;

class DsStackQueue : public DsFixture {};

TEST_F(DsStackQueue, PushPopAndEnqueueDequeueOrder)
{
    Call("ds_stack_create");
    Call("ds_queue_create");
    // One call adds its values from left to right, so 3 ends on top of the stack and at the tail
    // of the queue.
    Call("ds_stack_push", {0, 1, 2, 3});
    Call("ds_queue_enqueue", {0, 1, 2, 3});
    EXPECT_EQ(Num("ds_stack_pop", {0}), 3);
    EXPECT_EQ(Num("ds_stack_top", {0}), 2);
    EXPECT_EQ(Num("ds_queue_dequeue", {0}), 1);
    EXPECT_EQ(Num("ds_queue_head", {0}), 2);
    EXPECT_EQ(Num("ds_queue_tail", {0}), 3);
}

TEST_F(DsStackQueue, EmptyContainersGiveUndefinedWithoutMessage)
{
    Call("ds_stack_create");
    Call("ds_queue_create");
    for (const char* name : {"ds_stack_pop", "ds_stack_top", "ds_queue_dequeue", "ds_queue_head", "ds_queue_tail"})
        EXPECT_TRUE(Call(name, {0}).IsUndefined()) << name;
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
}

TEST_F(DsStackQueue, AddersWithoutValues)
{
    Call("ds_stack_create");
    Call("ds_queue_create");
    Call("ds_queue_enqueue", {0});
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
    // Unlike the enqueue above, a push with no values is reported as a bad id even though stack 0
    // exists.
    Call("ds_stack_push", {0});
    EXPECT_EQ(LastError(), kBadId);
}

TEST_F(DsStackQueue, DestroyingTwiceReportsForStacks)
{
    Call("ds_stack_create");
    Call("ds_stack_destroy", {0});
    Call("ds_stack_destroy", {0});
    EXPECT_EQ(LastError(), kBadId);
}

TEST(DsQueue, TwentyFirstDequeueOfFortyCompacts)
{
    CDS_Queue q;
    RValue v;
    for (int i = 0; i < 40; ++i) {
        RValue_SetReal(&v, i);
        q.Enqueue(&v);
    }
    for (int i = 0; i < 20; ++i) EXPECT_EQ(q.Dequeue()->val, i);
    EXPECT_EQ(q.m_first, 20);
    EXPECT_EQ(q.m_end, 40);
    // This call moves the 19 values left down to slot 0, so m_end falls from 40 to 19. The
    // returned pointer must still read 20 after that move.
    RValue* head = q.Dequeue();
    EXPECT_EQ(head->val, 20);
    EXPECT_EQ(q.m_first, 0);
    EXPECT_EQ(q.m_end, 19);
    for (int i = 0; i < 19; ++i) EXPECT_EQ(q.m_storage[i].val, 21 + i);
    EXPECT_EQ(q.Size(), 19);
}

TEST(DsQueue, CopyAtFullCapacityKeepsTheLastValue)
{
    CDS_Queue q, copy;
    RValue v;
    // Sixteen values fill the capacity exactly, leaving no spare slot to hide a copy that stops
    // one short.
    for (int i = 0; i < 16; ++i) {
        RValue_SetReal(&v, i);
        q.Enqueue(&v);
    }
    EXPECT_EQ(q.m_capacity, 16);
    copy.Copy(&q);
    ASSERT_EQ(copy.Size(), 16);
    EXPECT_EQ(copy.Tail()->val, 15);
}

TEST(DsStack, PoppedStringSurvivesUntilOverwritten)
{
    CDS_Stack s;
    RValue v;
    RValue_SetUndefined(&v);
    RValue_InitString(&v, "abc");
    s.Push(&v);
    // With the local reference gone, the text stays readable only if the stack holds the string
    // itself, even after the pop.
    RValue_Release(&v);
    RValue* popped = s.Pop();
    EXPECT_STREQ(RValue_GetText(popped), "abc");
    EXPECT_TRUE(s.Empty());
    EXPECT_EQ(s.Pop(), nullptr);
}

}  // namespace DS_StackQueue_test
