// OCObjectList: growth in whole steps, positions, removal, ownership, and
// what a slot array that cannot be had leaves.
#include <gtest/gtest.h>

#include <vector>

#include "heap_trial.h"
#include "oc_object_list.h"

namespace {

// Counts its destructions, to see what DeleteObjectList deletes.
struct Counted : OCObject {
    // The counter is borrowed, so it must outlive the object: the destructor still writes through
    // the pointer.
    explicit Counted(int* counter) : counter(counter) {}
    ~Counted() override { ++*counter; }
    int* counter;
};

// Turns a small number into a pointer that is only compared, never followed. Such items suit any
// test that does not call DeleteObjectList, which would delete them as objects.
void* Item(intptr_t i)
{
    return reinterpret_cast<void*>(i);
}

// A failed ASSERT here returns from this helper alone, and the calling test runs on. The count is
// compared first so that the loop below does not ask GetAt for slots beyond the list's items.
void ExpectItems(const OCObjectList& list, const std::vector<intptr_t>& expected)
{
    ASSERT_EQ(list.GetCount(), static_cast<int>(expected.size()));
    // This also holds for a list without an array, where end and items are both null and count is
    // 0.
    ASSERT_EQ(list.end, list.items + list.count);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(list.GetAt(static_cast<int>(i)), Item(expected[i])) << "slot " << i;
}

}  // namespace

TEST(OCObjectList, NewListHasNoArrayAndNoPositions)
{
    OCObjectList list;
    EXPECT_EQ(list.growBy, 100);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.capacity, 0);
    EXPECT_EQ(list.items, nullptr);
    EXPECT_EQ(list.end, nullptr);
    // A null position is what ends the walking loops, so an empty list has to answer null for both
    // ends.
    EXPECT_EQ(list.GetHeadPos(), nullptr);
    EXPECT_EQ(list.GetTailPos(), nullptr);
}

TEST(OCObjectList, GrowsInWholeStepsAndKeepsItems)
{
    struct Case {
        int step;
        std::vector<std::pair<int, int>> countToCapacity;
    };
    // Each pair is an item count and the capacity expected on reaching it. With step 3 the fourth
    // item takes the capacity from 3 to 6 and the seventh from 6 to 9, while a count that just
    // fills the array, such as 3, must not grow it.
    const Case cases[] = {
        {100, {{1, 100}, {100, 100}, {101, 200}, {200, 200}, {201, 300}}},
        {3, {{1, 3}, {3, 3}, {4, 6}, {7, 9}}},
        {1, {{1, 1}, {2, 2}, {5, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        OCObjectList list(c.step);
        std::vector<intptr_t> expected;
        for (const auto& [count, capacity] : c.countToCapacity) {
            // The list is carried from one checkpoint to the next, so this adds just the items
            // still lacking: after 100 items the checkpoint at 101 adds one.
            while (list.count < count) {
                intptr_t value = 1000 + list.count;
                void** position = list.AddTail(Item(value));
                // Compared after the insertion, when items may already be a new array: the
                // returned position must point into the array now in use.
                EXPECT_EQ(position, list.items + list.count - 1);
                expected.push_back(value);
            }
            EXPECT_EQ(list.capacity, capacity) << "after " << count << " items";
            // Checking the whole content at each checkpoint shows that the growths up to then
            // carried the earlier items over in order.
            ExpectItems(list, expected);
        }
        EXPECT_EQ(*list.GetTailPos(), Item(expected.back()));
    }
}

// A list filled one item at a time moves its slot array a logarithmic
// number of times, not once a step: a million items stay linear.
TEST(OCObjectList, GrowsGeometricallyPastItsStep)
{
    OCObjectList list(100);
    int growths = 0;
    for (intptr_t i = 0; i < 1000000; ++i) {
        // A growth is noticed by the capacity changing across one AddTail, and the comparison
        // below adds 1 for it or 0.
        const int32_t before = list.capacity;
        ASSERT_NE(list.AddTail(Item(i + 1)), nullptr);
        growths += list.capacity != before;
        // Growing by more than one step at a time must still end on a multiple of growBy.
        ASSERT_EQ(list.capacity % 100, 0);
    }
    // Growing by 100 slots at a time would take 10,000 growths to hold a million items; staying
    // below 60 needs each growth to be in proportion to the size.
    EXPECT_LT(growths, 60);
    EXPECT_EQ(list.GetAt(999999), Item(1000000));
}

TEST(OCObjectList, AddHeadShiftsItemsUp)
{
    // Step 2 makes the two tail items fill the array, so the insertion at the head has to grow it
    // to 4 and shift both items up in the same call.
    OCObjectList list(2);
    list.AddTail(Item(1));
    list.AddTail(Item(2));
    void** position = list.AddHead(Item(9));  // also crosses a growth step
    EXPECT_EQ(position, list.items);
    EXPECT_EQ(list.capacity, 4);
    ExpectItems(list, {9, 1, 2});
    EXPECT_EQ(list.GetHeadPos(), list.items);
    EXPECT_EQ(list.GetTailPos(), list.items + 2);
}

TEST(OCObjectList, WalksForwardAndBackward)
{
    OCObjectList list;
    for (intptr_t i = 1; i <= 4; ++i)
        list.AddTail(Item(i));

    std::vector<intptr_t> forward;
    // Nothing else in the loop changes p, so GetNext itself must advance it, and must set it to
    // null after the last item for the loop to end.
    for (void** p = list.GetHeadPos(); p != nullptr; list.GetNext(p))
        forward.push_back(reinterpret_cast<intptr_t>(list.GetAt(p)));
    EXPECT_EQ(forward, (std::vector<intptr_t>{1, 2, 3, 4}));

    std::vector<intptr_t> backward;
    for (void** p = list.GetTailPos(); p != nullptr; list.GetPrev(p))
        backward.push_back(reinterpret_cast<intptr_t>(list.GetAt(p)));
    EXPECT_EQ(backward, (std::vector<intptr_t>{4, 3, 2, 1}));
}

TEST(OCObjectList, SetAtReplacesWithoutChangingCount)
{
    OCObjectList list;
    list.AddTail(Item(1));
    // This position stays usable across the next AddTail because the default step of 100 leaves
    // room for it. A growth in between would move the array and leave the position pointing into
    // the old one.
    void** second = list.AddTail(Item(2));
    list.AddTail(Item(3));
    // The literal 0 selects the overload taking an index, as int matches it exactly while a
    // pointer would need a conversion. The next call goes through a position instead.
    list.SetAt(0, Item(7));
    list.SetAt(second, Item(8));
    ExpectItems(list, {7, 8, 3});
}

TEST(OCObjectList, RemoveAtMovesFollowingItemsDownAndNullsTheFreedSlot)
{
    struct Case {
        int removeIndex;
        std::vector<intptr_t> remaining;
    };
    // First, middle and last item: removing index 0 moves three items down, removing index 3 moves
    // none.
    const Case cases[] = {{0, {2, 3, 4}}, {1, {1, 3, 4}}, {3, {1, 2, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removeIndex);
        OCObjectList list;
        for (intptr_t i = 1; i <= 4; ++i)
            list.AddTail(Item(i));
        list.RemoveAt(list.items + c.removeIndex);
        ExpectItems(list, c.remaining);
        // Four items less one leave slots 0 to 2 in use, so slot 3 is the freed one whichever
        // index was removed.
        EXPECT_EQ(list.items[3], nullptr);
        EXPECT_EQ(list.capacity, 100);
    }
}

TEST(OCObjectList, RemovingEveryItemKeepsTheArrayUntilRemoveAll)
{
    OCObjectList list;
    for (intptr_t i = 1; i <= 3; ++i)
        list.AddTail(Item(i));
    // The head position is asked for again each time round because the items behind it move down.
    // The loop ends only if GetHeadPos goes by the count, since the array is still there when the
    // last item is gone.
    while (list.GetHeadPos() != nullptr)
        list.RemoveAt(list.GetHeadPos());
    EXPECT_EQ(list.count, 0);
    EXPECT_NE(list.items, nullptr);
    EXPECT_EQ(list.end, list.items);
    EXPECT_EQ(list.GetTailPos(), nullptr);

    list.RemoveAll();
    EXPECT_EQ(list.items, nullptr);
    EXPECT_EQ(list.end, nullptr);
    EXPECT_EQ(list.capacity, 0);

    list.AddTail(Item(5));  // usable again
    ExpectItems(list, {5});
}

TEST(OCObjectList, CopiesShareItemsButNotTheArray)
{
    // Nine items with step 7 need two steps, which gives the capacity of 14 expected of both
    // copies below.
    OCObjectList source(7);
    for (intptr_t i = 1; i <= 9; ++i)
        source.AddTail(Item(i));

    OCObjectList copy(source);
    // The target starts with another step and an item of its own, so the assignment has to replace
    // both.
    OCObjectList assigned(3);
    assigned.AddTail(Item(42));
    assigned = source;

    for (OCObjectList* list : {&copy, &assigned}) {
        EXPECT_NE(list->items, source.items);
        EXPECT_EQ(list->growBy, 7);
        EXPECT_EQ(list->capacity, 14);
        ExpectItems(*list, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    }
    // A write to the source's first slot would show in the copy if the two shared an array.
    source.SetAt(0, Item(100));
    EXPECT_EQ(copy.GetAt(0), Item(1));

    OCObjectList empty;
    // Assigning a list that has no array must also drop the array the target holds.
    assigned = empty;
    EXPECT_EQ(assigned.items, nullptr);
    EXPECT_EQ(assigned.count, 0);
}

TEST(OCObjectList, OnlyDeleteObjectListDestroysItems)
{
    int destroyed = 0;
    Counted* kept = new Counted(&destroyed);
    {
        OCObjectList list;
        // The same object passes in turn through RemoveAll, RemoveAt and the list's destructor,
        // none of which may delete it; a deletion would also make the later uses of the pointer
        // invalid.
        list.AddTail(kept);
        list.RemoveAll();
        list.AddTail(kept);
        list.RemoveAt(list.GetHeadPos());
        list.AddTail(kept);
    }  // the list's destructor frees only its array
    EXPECT_EQ(destroyed, 0);
    delete kept;
    // Deleting kept has just counted one destruction, so the counter starts again for the second
    // list.
    destroyed = 0;

    OCObjectList list;
    list.AddTail(new Counted(&destroyed));
    // A null item between two objects must be passed over: the destructor count comes to 2 for
    // three items.
    list.AddTail(nullptr);
    list.AddTail(new Counted(&destroyed));
    list.DeleteObjectList();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.items, nullptr);
}

TEST(OCObjectList, RefusedGrowthKeepsTheItemsAndAnswersNoPosition)
{
    SKIP_WITHOUT_HEAP_TRIAL();
    using Insert = void** (OCObjectList::*)(void*);
    // Pointers to the two members let both insertions run through one body; the name serves only
    // to label a failure.
    const std::pair<const char*, Insert> inserts[] = {{"AddTail", &OCObjectList::AddTail},
                                                      {"AddHead", &OCObjectList::AddHead}};
    for (const auto& [name, insert] : inserts) {
        SCOPED_TRACE(name);
        // Two items fill the first step, so a third cannot be inserted without a larger array.
        OCObjectList list(2);
        list.AddTail(Item(1));
        list.AddTail(Item(2));
        void** const array = list.items;
        {
            RefusedHeap heap;
            EXPECT_EQ((list.*insert)(Item(3)), nullptr);
            // Confirms that a request really was refused, so that the null above is not taken for
            // an answer with some other cause.
            EXPECT_TRUE(heap.Refused());
        }
        // The old array must still be in place, which requires the new one to be obtained before
        // the old is let go.
        EXPECT_EQ(list.items, array);
        EXPECT_EQ(list.capacity, 2);
        ExpectItems(list, {1, 2});
    }
}

TEST(OCObjectList, RefusedCopyKeepsTheTargetsItems)
{
    SKIP_WITHOUT_HEAP_TRIAL();
    OCObjectList source(7);
    for (intptr_t i = 1; i <= 3; ++i)
        source.AddTail(Item(i));
    OCObjectList target(3);
    target.AddTail(Item(42));
    void** const array = target.items;
    {
        RefusedHeap heap;
        target = source;
        OCObjectList copy(source);
        EXPECT_EQ(copy.items, nullptr);
        // An empty expectation still checks that the count is 0 and that end agrees with the null
        // array.
        ExpectItems(copy, {});
        EXPECT_TRUE(heap.Refused());
    }
    EXPECT_EQ(target.items, array);
    // The step stays 3 and does not become the source's 7: a refused assignment may not change
    // even the plain fields before its array is there.
    EXPECT_EQ(target.growBy, 3);
    EXPECT_EQ(target.capacity, 3);
    ExpectItems(target, {42});
}
