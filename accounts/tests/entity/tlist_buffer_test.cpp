// The raw-record buffer: growth by its step, copies in and out, bounds, and a set-up that resets.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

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

}  // namespace tlistbuffer_test
