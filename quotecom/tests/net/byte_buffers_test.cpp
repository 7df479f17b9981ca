#include "quotecom/net/byte_buffers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

using namespace Veko::QuoteCom;
using namespace std::chrono_literals;

namespace {

Bytes Seq(std::size_t n, std::uint8_t start = 0)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(start + i);
    return b;
}

}  // namespace

TEST(SendBuffer, PeekConsumeAndGrowth)
{
    SendBuffer buffer(4);
    EXPECT_TRUE(buffer.Peek(10).empty());
    EXPECT_FALSE(buffer.Consume(1).has_value());

    const Bytes three = Seq(3);
    ASSERT_TRUE(buffer.Append(three.data(), three.size()));
    EXPECT_FALSE(buffer.Consume(5).has_value());  // not enough: nothing taken
    EXPECT_EQ(buffer.Size(), 3u);

    const Bytes more = Seq(10, 3);  // passes the initial 4 bytes: storage doubles
    ASSERT_TRUE(buffer.Append(more.data(), more.size()));
    EXPECT_EQ(buffer.Peek(2), Seq(2));
    EXPECT_EQ(buffer.Size(), 13u);
    EXPECT_EQ(*buffer.Consume(5), Seq(5));
    EXPECT_EQ(buffer.Peek(100), Seq(8, 5));
}

TEST(SendBuffer, RefusesBytesPastTheLimit)
{
    SendBuffer buffer(4, 16);
    const Bytes b = Seq(10);
    ASSERT_TRUE(buffer.Append(b.data(), b.size()));
    EXPECT_FALSE(buffer.Append(b.data(), b.size()));
    EXPECT_EQ(buffer.Size(), 10u);  // what was held stays
    ASSERT_TRUE(buffer.Append(b.data(), 6));
    EXPECT_EQ(buffer.Size(), 16u);
}

TEST(GrowStorage, DoublesAndStopsAtTheLimit)
{
    Bytes s(3);
    ASSERT_TRUE(GrowStorage(s, 7, 100));
    EXPECT_EQ(s.size(), 12u);
    ASSERT_TRUE(GrowStorage(s, 97, 100));
    EXPECT_EQ(s.size(), 100u);
    EXPECT_FALSE(GrowStorage(s, 101, 100));
    Bytes huge(8);
    EXPECT_FALSE(GrowStorage(huge, SIZE_MAX, SIZE_MAX / 2));
}

TEST(RecvBuffer, TakeWaitsForEnoughBytes)
{
    RecvBuffer buffer(4);
    const Bytes b = Seq(12);
    ASSERT_TRUE(buffer.Append(b.data(), 8));
    auto taken = std::async(std::launch::async, [&] { return buffer.Take(12); });
    EXPECT_EQ(taken.wait_for(50ms), std::future_status::timeout);
    ASSERT_TRUE(buffer.Append(b.data() + 8, 4));
    ASSERT_EQ(taken.wait_for(5s), std::future_status::ready);
    auto got = taken.get();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, b);
    EXPECT_EQ(buffer.Size(), 0u);
}

TEST(RecvBuffer, CloseReleasesTakersAndIgnoresAppends)
{
    RecvBuffer buffer(4);
    const Bytes b = Seq(8);
    ASSERT_TRUE(buffer.Append(b.data(), 8));
    auto first = std::async(std::launch::async, [&] { return buffer.Take(12); });
    auto second = std::async(std::launch::async, [&] { return buffer.Take(20); });
    EXPECT_EQ(first.wait_for(30ms), std::future_status::timeout);
    buffer.Close();
    ASSERT_EQ(first.wait_for(5s), std::future_status::ready);
    ASSERT_EQ(second.wait_for(5s), std::future_status::ready);
    EXPECT_FALSE(first.get().has_value());
    EXPECT_FALSE(second.get().has_value());
    EXPECT_TRUE(buffer.Append(b.data(), 8));
    EXPECT_FALSE(buffer.Take(1).has_value());
}

TEST(RecvBuffer, ClearAndLimit)
{
    RecvBuffer buffer(2, 8);
    const Bytes b = Seq(8);
    ASSERT_TRUE(buffer.Append(b.data(), 5));
    EXPECT_FALSE(buffer.Append(b.data(), 4));
    buffer.Clear();
    EXPECT_EQ(buffer.Size(), 0u);
    ASSERT_TRUE(buffer.Append(b.data(), 8));
    EXPECT_EQ(*buffer.Take(8), b);
}

TEST(RecvBuffer, TakenBytesMakeRoomWithoutLosingOrder)
{
    // Storage and limit of 8: appends after partial takes reuse the room at the front.
    RecvBuffer buffer(8, 8);
    const Bytes b = Seq(40);
    Bytes out;
    std::size_t appended = 0;
    for (const std::size_t step : { 6u, 5u, 7u, 3u, 8u, 2u, 4u }) {
        if (buffer.Size() + step > 8) {
            EXPECT_FALSE(buffer.Append(b.data() + appended, step));
            const auto taken = buffer.Take(buffer.Size());
            out.insert(out.end(), taken->begin(), taken->end());
        }
        ASSERT_TRUE(buffer.Append(b.data() + appended, step));
        appended += step;
        const auto taken = buffer.Take(step / 2 + 1);
        ASSERT_TRUE(taken.has_value());
        out.insert(out.end(), taken->begin(), taken->end());
    }
    const auto rest = buffer.Take(buffer.Size());
    out.insert(out.end(), rest->begin(), rest->end());
    EXPECT_EQ(out, Bytes(b.begin(), b.begin() + static_cast<long>(appended)));
}

TEST(ConnectionSet, SnapshotWaitsForAssignAndCloseWakes)
{
    ConnectionSet<int> set;
    auto snap = std::async(std::launch::async, [&] { return set.Snapshot(); });
    EXPECT_EQ(snap.wait_for(30ms), std::future_status::timeout);
    set.Assign({});  // empty: still waiting
    EXPECT_EQ(snap.wait_for(20ms), std::future_status::timeout);
    set.Assign({ 3, 1, 2 });
    ASSERT_EQ(snap.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(snap.get(), (std::set<int> { 1, 2, 3 }));

    set.Assign({});
    auto waiting = std::async(std::launch::async, [&] { return set.Snapshot(); });
    EXPECT_EQ(waiting.wait_for(20ms), std::future_status::timeout);
    set.Close();
    ASSERT_EQ(waiting.wait_for(5s), std::future_status::ready);
    EXPECT_TRUE(waiting.get().empty());
    set.Assign({ 7 });  // closed: ignored
    EXPECT_TRUE(set.Snapshot().empty());
}
