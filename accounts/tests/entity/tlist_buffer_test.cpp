// The raw-record buffer: growth by its step, copies in and out, bounds, and a set-up that resets.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <random>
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

// A day's book holds its records and at most one growth step more, whatever the count, and a
// reorder of many records, in long cycles, leaves each record whole at its new position.
TEST(TListBufferTest, ABookHoldsItsRecordsAndOneStepMoreAndReordersInPlace)
{
    constexpr std::size_t RecordSize = 2640, Step = 128;
    for (const std::size_t count : { std::size_t(1), Step - 1, Step, Step + 1, std::size_t(1000), std::size_t(5000) }) {
        SCOPED_TRACE(count);
        TListBuffer buffer;
        buffer.SetUp(0, RecordSize, Step);
        std::vector<unsigned char> record(RecordSize);
        for (std::size_t i = 0; i < count; ++i) {
            std::fill(record.begin(), record.end(), static_cast<unsigned char>(i * 7 + 1));
            std::memcpy(record.data(), &i, sizeof(i));
            ASSERT_EQ(buffer.Append(record.data()), i + 1);
        }
        EXPECT_GE(buffer.HeldBytes(), count * RecordSize);
        EXPECT_LE(buffer.HeldBytes(), (count + Step) * RecordSize);
        EXPECT_GE(buffer.Capacity(), count + 1);

        std::vector<std::size_t> order(count);
        std::iota(order.begin(), order.end(), std::size_t(0));
        std::shuffle(order.begin(), order.end(), std::mt19937(static_cast<unsigned>(count)));
        ASSERT_TRUE(buffer.Reorder(order));
        EXPECT_LE(buffer.HeldBytes(), (count + Step) * RecordSize);
        for (std::size_t i = 0; i < count; ++i) {
            const auto* bytes = static_cast<const unsigned char*>(buffer.At(i));
            std::size_t id = 0;
            std::memcpy(&id, bytes, sizeof(id));
            ASSERT_EQ(id, order[i]) << i;
            ASSERT_EQ(bytes[RecordSize - 1], static_cast<unsigned char>(id * 7 + 1)) << i;
        }
        buffer.Clear();
        EXPECT_EQ(buffer.HeldBytes(), 0u);
    }
}

}  // namespace tlistbuffer_test
