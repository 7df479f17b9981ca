// The library's growable array: growth, guard words, element moves and failed allocations.
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <string>

#include "controls/EArray.h"
#include "controls/VkTabCtrl.h"

namespace {

// The first block is there before any element is added, and its size depends on the element type:
// 32 for int, 8 for tab_string.
TEST(EArray, FirstBlockFollowsTheStepOfTheInstance)
{
    EArray<int> widths;
    EArray<tab_string> tabs;
    EXPECT_EQ(widths.GetCapacity(), 32);
    EXPECT_EQ(tabs.GetCapacity(), 8);
    EXPECT_EQ(widths.GetSize(), 0);
    EXPECT_TRUE(widths.GuardsIntact());
}

TEST(EArray, GrowthAddsTheStepThenDoublesAndKeepsTheGuards)
{
    EArray<tab_string> tabs;
    std::vector<int> capacities;
    for (int i = 0; i < 40; ++i) {
        tab_string item {};
        item.width = i;
        ASSERT_EQ(tabs.Add(item), i);
        // A capacity is noted when it changes, so the list shows the growth steps: the 9th element
        // brings 16, the 17th 32 and the 33rd 64.
        if (capacities.empty() || capacities.back() != tabs.GetCapacity()) capacities.push_back(tabs.GetCapacity());
        ASSERT_TRUE(tabs.GuardsIntact());
    }
    EXPECT_EQ(capacities, (std::vector<int> { 8, 16, 32, 64 }));
    for (int i = 0; i < 40; ++i) EXPECT_EQ(tabs[i].width, i);
}

TEST(EArray, ElementsHoldingStringsSurviveGrowthAndRemoval)
{
    EArray<std::wstring> texts;
    // At 40 characters and more the texts live on the heap, so growth and removal must treat them
    // as objects. Letter and number identify the original index.
    for (int i = 0; i < 100; ++i) texts.Add(std::wstring(40, wchar_t(L'a' + i % 26)) + std::to_wstring(i));
    // Elements 10 to 14 go, so index 10 now holds the former 15 with the letter p, and index 94
    // the former 99, where 99 % 26 is 21, the letter v.
    texts.RemoveAt(10, 5);
    ASSERT_EQ(texts.GetSize(), 95);
    EXPECT_EQ(texts[9], std::wstring(40, L'j') + L"9");
    EXPECT_EQ(texts[10], std::wstring(40, L'p') + L"15");
    EXPECT_EQ(texts[94], std::wstring(40, L'v') + L"99");
    texts.RemoveAt(90, 50);  // more than is left: only the tail goes
    EXPECT_EQ(texts.GetSize(), 90);
    // An index below zero or equal to the size is ignored.
    texts.RemoveAt(-1);
    texts.RemoveAt(90);
    EXPECT_EQ(texts.GetSize(), 90);
    EXPECT_TRUE(texts.GuardsIntact());
}

TEST(EArray, AppendingOneOfItsOwnElementsSurvivesGrowth)
{
    EArray<std::wstring> texts;
    for (int i = 0; i < 32; ++i) texts.Add(std::wstring(30, L'a') + std::to_wstring(i));
    ASSERT_EQ(texts.GetSize(), texts.GetCapacity());
    // The argument refers into the block that this call has to replace, so the element must be
    // copied before the old block is released.
    EXPECT_EQ(texts.Add(texts[3]), 32);
    EXPECT_EQ(texts[32], std::wstring(30, L'a') + L"3");
    EXPECT_EQ(texts[3], texts[32]);
}

TEST(EArray, SetSizeGrowsByTheStepBeyondTheRequest)
{
    EArray<int> widths;
    ASSERT_TRUE(widths.SetSize(40));
    EXPECT_EQ(widths.GetSize(), 40);
    // The request of 40 plus the step of 32 gives 72. Shrinking later keeps the block.
    EXPECT_EQ(widths.GetCapacity(), 72);
    EXPECT_EQ(widths[39], 0);
    ASSERT_TRUE(widths.SetSize(3));
    EXPECT_EQ(widths.GetSize(), 3);
    EXPECT_EQ(widths.GetCapacity(), 72);
    EXPECT_FALSE(widths.SetSize(-1));
    EXPECT_TRUE(widths.GuardsIntact());
}

TEST(EArray, FrontInsertionMovesTheOthersUp)
{
    EArray<RECT> rects;
    // Forty insertions go past the first block of 32, so shifting and growing are both covered.
    // The element inserted as i ends at 39 - i.
    for (int i = 0; i < 40; ++i) ASSERT_EQ(rects.InsertAtFront(RECT { i, 0, i + 1, 1 }), 0);
    ASSERT_EQ(rects.GetSize(), 40);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(rects[i].left, 39 - i);
    EXPECT_TRUE(rects.GuardsIntact());
}

// So large that no block of them can be allocated.
struct Huge {
    // One tebibyte. The shift is done in size_t because it would overflow an int.
    char bytes[std::size_t(1) << 40];
};

TEST(EArray, AnAppendThatCannotAllocateAnswersMinusOne)
{
    EArray<Huge> huge;
    EXPECT_EQ(huge.GetCapacity(), 0);
    // The element itself is never read: address space without memory behind it.
    void* room = ::mmap(nullptr, sizeof(Huge), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED) GTEST_SKIP() << "no address space for the probe element";
    EXPECT_EQ(huge.Add(*static_cast<const Huge*>(room)), -1);
    EXPECT_EQ(huge.GetSize(), 0);
    EXPECT_FALSE(huge.SetSize(1));
    ::munmap(room, sizeof(Huge));

    EArray<int> widths;
    // Adding the step of 32 to INT32_MAX does not fit in an int, so the request must be refused
    // and the size left at 0.
    EXPECT_FALSE(widths.SetSize(INT32_MAX));
    EXPECT_EQ(widths.GetSize(), 0);
}

}  // namespace
