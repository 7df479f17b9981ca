// The raw-record buffer: growth by its step, copies in and out, bounds, and a set-up that resets.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "entity/TListBuffer.h"

namespace tlistbuffer_test {

using Veko::Account::TListBuffer;

using Record = std::array<char, 24>;

Record Named(const char* text)
{
    Record r {};
    std::strncpy(r.data(), text, r.size() - 1);
    return r;
}

TEST(TListBufferTest, RecordsGoInByTheGrowthStepAndComeOutWhole)
{
    TListBuffer buffer;
    EXPECT_EQ(buffer.RecordSize(), 10u);
    buffer.SetUp(0, sizeof(Record), 2);
    EXPECT_EQ(buffer.Append(nullptr), 0u);
    for (const char* name : { "a", "b", "c", "d", "e" }) {
        const Record r = Named(name);
        buffer.sorted = true;
        buffer.Append(r.data());
        EXPECT_FALSE(buffer.sorted);
    }
    EXPECT_EQ(buffer.Count(), 5u);
    EXPECT_GT(buffer.Capacity(), 5u);

    Record out = Named("zzz");
    EXPECT_EQ(buffer.Get(4, out.data()), out.data());
    EXPECT_STREQ(out.data(), "e");
    // Past the count: the output is zeroed.
    EXPECT_EQ(buffer.Get(5, out.data()), out.data());
    EXPECT_EQ(out, Record {});
    EXPECT_EQ(buffer.Get(-1, out.data()), nullptr);
    EXPECT_EQ(buffer.Get(0, nullptr), nullptr);
}

TEST(TListBufferTest, ASetUpWithARecordSizeEmptiesTheBufferAndGrowNeverShrinks)
{
    TListBuffer buffer;
    buffer.SetUp(4, sizeof(Record), 0);
    EXPECT_EQ(buffer.Capacity(), 4u);
    const Record r = Named("x");
    buffer.Append(r.data());
    buffer.SetUp(0, sizeof(Record), 0);
    EXPECT_EQ(buffer.Count(), 0u);
    Record out = Named("y");
    buffer.Get(0, out.data());
    EXPECT_EQ(out, Record {});
    EXPECT_EQ(buffer.Grow(10), buffer.Length());
    EXPECT_EQ(buffer.Grow(1000), 1000u);
    EXPECT_EQ(buffer.Grow(500), 1000u);
}

std::string Names(const TListBuffer& buffer)
{
    std::string names;
    for (std::size_t i = 0; i < buffer.Count(); ++i) names += static_cast<const char*>(buffer.At(i));
    return names;
}

TEST(TListBufferTest, InsertionsTakeTheirPositionAndKeepEveryRecordWhole)
{
    TListBuffer buffer;
    buffer.SetUp(0, sizeof(Record), 2);
    for (const char* name : { "b", "d" }) {
        const Record r = Named(name);
        buffer.Append(r.data());
    }
    buffer.sorted = true;
    const struct {
        std::size_t position;
        const char* name;
    } inserts[] = { { 0, "a" }, { 2, "c" }, { 4, "e" }, { 99, "f" } };
    for (const auto& insert : inserts) {
        const Record r = Named(insert.name);
        buffer.Insert(insert.position, r.data());
    }
    EXPECT_TRUE(buffer.sorted);
    EXPECT_EQ(Names(buffer), "abcdef");
    Record out {};
    EXPECT_STREQ(static_cast<const char*>(buffer.Get(2, out.data())), "c");
    EXPECT_EQ(buffer.At(6), nullptr);
    EXPECT_EQ(buffer.Insert(0, nullptr), 6u);

    // Emptied, the buffer starts again from its first position.
    buffer.Clear();
    EXPECT_EQ(buffer.At(0), nullptr);
    const Record z = Named("z");
    buffer.Insert(5, z.data());
    EXPECT_EQ(Names(buffer), "z");
}

TEST(TListBufferTest, ThousandsOfInsertionsAtTheFrontAndInTheMiddleKeepTheirOrder)
{
    TListBuffer buffer;
    buffer.SetUp(0, sizeof(Record), 256);
    std::vector<std::string> expected;
    for (int i = 0; i < 3000; ++i) {
        const std::string name = std::to_string(i);
        const std::size_t position = i % 3 == 0 ? 0 : expected.size() / 2;
        const Record r = Named(name.c_str());
        buffer.Insert(position, r.data());
        expected.insert(expected.begin() + std::ptrdiff_t(position), name);
    }
    ASSERT_EQ(buffer.Count(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_STREQ(static_cast<const char*>(buffer.At(i)), expected[i].c_str()) << i;
}

TEST(TListBufferTest, AReorderTakesOnlyAPermutationAndLeavesTheRecordsInItsOrder)
{
    TListBuffer buffer;
    buffer.SetUp(0, sizeof(Record), 2);
    for (const char* name : { "c", "a", "b" }) {
        const Record r = Named(name);
        buffer.Insert(0, r.data());
    }
    ASSERT_EQ(Names(buffer), "bac");
    for (const std::vector<std::size_t>& bad :
         { std::vector<std::size_t> { 0, 1 }, { 0, 0, 1 }, { 0, 1, 3 }, { 0, 1, 2, 3 } }) {
        EXPECT_FALSE(buffer.Reorder(bad));
        EXPECT_EQ(Names(buffer), "bac");
    }
    EXPECT_TRUE(buffer.Reorder({ 1, 0, 2 }));
    EXPECT_EQ(Names(buffer), "abc");
    // Later insertions and appends go on from the new order.
    const Record d = Named("d"), e = Named("e");
    buffer.Insert(1, d.data());
    buffer.Append(e.data());
    EXPECT_EQ(Names(buffer), "adbce");
}

}  // namespace tlistbuffer_test
