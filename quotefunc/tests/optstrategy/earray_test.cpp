// The strategy module's growable array: its room doubling in Add, SetSize growing by the count
// plus the step, RemoveAll zero-filling, the guard words at the block's ends, and a failing
// allocation that leaves everything as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "options/strategy/engine/EArray.h"

namespace earraytest {

using zrfunc::stgy::EArray;

struct Wide {
    double value;
    std::int32_t tag;
};

// Fails every allocation while it lives.
class FailingAllocations {
public:
    FailingAllocations() { zrfunc::stgy::SetEArrayAllocatorForTesting([](std::size_t) -> void* { return nullptr; }); }
    ~FailingAllocations() { zrfunc::stgy::SetEArrayAllocatorForTesting(nullptr); }
};

template <class T>
bool GuardsAtBothEnds(const EArray<T>& array)
{
    const auto* first = reinterpret_cast<const unsigned char*>(array.GetData());
    std::uint32_t before = 0, after = 0;
    std::memcpy(&before, first - sizeof before, sizeof before);
    std::memcpy(&after, first + sizeof(T) * static_cast<std::size_t>(array.GetCapacity()), sizeof after);
    return before == EArray<T>::GuardWord && after == EArray<T>::GuardWord;
}

TEST(StrategyEArray, RoomDoublesOnEveryGrowthOfAdd)
{
    EArray<int> array;
    EXPECT_EQ(array.GetSize(), 0);
    EXPECT_EQ(array.GetCapacity(), 32);
    struct Step {
        int adds;         // elements added so far
        int lastIndex;    // what the last Add answered
        int capacity, step;
    };
    const Step steps[] = { { 32, 31, 32, 32 }, { 33, 32, 64, 64 }, { 64, 63, 64, 64 }, { 65, 64, 128, 128 }, { 129, 128, 256, 256 } };
    int added = 0;
    for (const Step& s : steps) {
        int last = -1;
        for (; added < s.adds; ++added) last = array.Add(added * 3);
        EXPECT_EQ(last, s.lastIndex) << s.adds;
        EXPECT_EQ(array.GetCapacity(), s.capacity) << s.adds;
        EXPECT_EQ(array.GetStep(), s.step) << s.adds;
        EXPECT_TRUE(GuardsAtBothEnds(array)) << s.adds;
    }
    for (int i = 0; i < added; ++i) ASSERT_EQ(array[i], i * 3);
}

TEST(StrategyEArray, AnElementOfTheArrayItselfIsAddedWhileTheBlockGrows)
{
    EArray<Wide> array;
    for (int i = 0; i < 32; ++i) array.Add({ i + 0.5, i });
    EXPECT_EQ(array.Add(array[5]), 32);
    EXPECT_EQ(array[32].tag, 5);
    EXPECT_EQ(array[32].value, 5.5);
    EXPECT_TRUE(GuardsAtBothEnds(array));
    // Elements keep their alignment behind the guard word.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(array.GetData()) % alignof(Wide), 0u);
}

TEST(StrategyEArray, RemoveAllZeroFillsTheUsedSlotsAndKeepsTheRoom)
{
    EArray<int> array;
    for (int i = 1; i <= 40; ++i) array.Add(i);
    array.RemoveAll();
    EXPECT_EQ(array.GetSize(), 0);
    EXPECT_EQ(array.GetCapacity(), 64);
    for (int i = 0; i < 40; ++i) ASSERT_EQ(array.GetData()[i], 0) << i;
}

TEST(StrategyEArray, SetSizeGrowsByTheCountPlusTheStepWithZeroElements)
{
    EArray<int> array;
    EXPECT_EQ(array.SetSize(100), 100);
    EXPECT_EQ(array.GetCapacity(), 132);
    EXPECT_EQ(array.GetStep(), 32);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(array[i], 0) << i;
    EXPECT_TRUE(GuardsAtBothEnds(array));
    // A smaller count drops elements; growing again within the room shows zeros, not them.
    array[50] = 7;
    EXPECT_EQ(array.SetSize(10), 10);
    EXPECT_EQ(array.SetSize(60), 60);
    EXPECT_EQ(array[50], 0);
    EXPECT_EQ(array.GetCapacity(), 132);
    EXPECT_EQ(array.SetSize(-3), 0);
}

TEST(StrategyEArray, AFailedAllocationChangesNothing)
{
    EArray<int> array;
    for (int i = 0; i < 32; ++i) array.Add(i);
    {
        FailingAllocations failing;
        EXPECT_EQ(array.Add(99), -1);
        EXPECT_EQ(array.GetSize(), 32);
        EXPECT_EQ(array.GetCapacity(), 32);
        EXPECT_EQ(array.SetSize(500), 32);  // clamped to the old room
        EXPECT_EQ(array.GetCapacity(), 32);
        EXPECT_EQ(array.SetSize(20), 20);  // within the room no allocation is needed
        EXPECT_EQ(array.SetSize(32), 32);
    }
    for (int i = 0; i < 20; ++i) ASSERT_EQ(array[i], i);
    EXPECT_EQ(array.Add(99), 32);
    EXPECT_EQ(array.GetCapacity(), 64);
}

TEST(StrategyEArray, AnArrayMadeWithoutMemoryGrowsByTheStepLater)
{
    std::unique_ptr<EArray<int>> array;
    {
        FailingAllocations failing;
        array = std::make_unique<EArray<int>>();
        EXPECT_EQ(array->GetData(), nullptr);
        EXPECT_EQ(array->GetCapacity(), 0);
        EXPECT_EQ(array->Add(1), -1);
    }
    EXPECT_EQ(array->Add(1), 0);
    EXPECT_EQ(array->GetCapacity(), 32);
    array.reset();  // and one that never got a block frees nothing
    FailingAllocations failing;
    EArray<int> empty;
}

}  // namespace earraytest
