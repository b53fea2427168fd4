// Counted objects: ids, copy-on-write, and the last release run with the
// count lock free.
#include <gtest/gtest.h>

#include "heidi_global.h"
#include "ht_option.h"

namespace {

// Starts true so that a destructor that never runs cannot pass for one that ran with the lock
// free.
bool g_lock_held_in_destructor = true;

class Probe : public HT_Counted {
public:
    // Samples the lock from inside the destructor, the only moment at which the answer matters.
    ~Probe() override { g_lock_held_in_destructor = HEIDI.count_lock.held_by_this_thread(); }
    HT_Counted* copy() const override { return new Probe(*this); }
};

TEST(CountedObject, NewObjectsTakeIncreasingIds) {
    Probe* a = new Probe();
    Probe* b = new Probe();
    EXPECT_GT(b->id(), a->id());
    EXPECT_EQ(a->reference_count(), 1);
    a->release();
    b->release();
}

TEST(CountedObject, LastReleaseDestroysOutsideTheCountLock) {
    // The live count covers the whole process, so the test compares against this starting value.
    const int32_t live = HT_Object::live_count();
    Probe* p = new Probe();
    // The count goes 1, 2, 1, so the first release must leave the object alive.
    p->retain();
    p->release();
    EXPECT_EQ(HT_Object::live_count(), live + 1);
    // Set again because a Probe destroyed in another test may have cleared it.
    g_lock_held_in_destructor = true;
    p->release();
    EXPECT_EQ(HT_Object::live_count(), live);
    EXPECT_FALSE(g_lock_held_in_destructor);
}

TEST(CountedObject, WritingASharedRecordCopiesItAndASoleOneTakesANewId) {
    HT_Option_Value* slot = new HT_Option_Value(true);
    const uint32_t first = slot->id();
    HT_Option_Value* sole = HT_Make_Writable(slot);
    EXPECT_EQ(sole, slot);
    EXPECT_GT(slot->id(), first);

    // Both pointers name one object with a count of 2; HT_Make_Writable then redirects slot alone
    // and gives up its old reference, leaving 1.
    HT_Option_Value* other_holder = slot;
    other_holder->retain();
    HT_Option_Value* fresh = HT_Make_Writable(slot);
    ASSERT_NE(fresh, other_holder);
    EXPECT_EQ(slot, fresh);
    EXPECT_TRUE(fresh->as_bool());
    *fresh->bool_value() = false;
    EXPECT_TRUE(other_holder->as_bool());  // the other holder keeps the old value
    EXPECT_EQ(other_holder->reference_count(), 1);
    other_holder->release();
    slot->release();
}

TEST(OptionTable, FindsByNameAndRefusesADuplicate) {
    HT_Option_Table table;
    EXPECT_TRUE(table.add("Alpha", 0, new HT_Option_Value(true)));
    // The refused value is false, so the later true reading shows that the first entry survived.
    EXPECT_FALSE(table.add("Alpha", 0, new HT_Option_Value(false)));
    ASSERT_NE(table.find("Alpha"), nullptr);
    EXPECT_TRUE(table.find("Alpha")->value()->as_bool());
    // A prefix of a stored name must not match.
    EXPECT_EQ(table.find("Alph"), nullptr);
    EXPECT_EQ(table.count(), 1);
}

TEST(ErrorChannel, KeepsReportsAndCallsTheHook) {
    // Reports gather in a global list, and the size check below needs it empty.
    HEIDI.clear_reported_errors();
    int32_t calls = 0;
    HEIDI.set_error_hook([](const char*, void* context) { ++*static_cast<int32_t*>(context); }, &calls);
    HEIDI.report_error("one");
    // The hook holds the address of a local counter, so it is removed before the test returns.
    HEIDI.set_error_hook(nullptr, nullptr);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(HEIDI.reported_errors().size(), 1u);
    EXPECT_EQ(HEIDI.reported_errors()[0], "one");
    HEIDI.clear_reported_errors();
}

}  // namespace
