#include "quotecom/session/request_table.h"

#include <gtest/gtest.h>

#include "../connect/connect_support.h"

using namespace quotetest;
using namespace Veko::QuoteCom;

namespace {

struct Table {
    Handle<HeaderConnect> connection { new HeaderConnect };
    std::uint32_t now { 1000 };
    RequestTable& table { connection->Requests() };

    Table()
    {
        table.SetClock([this] { return now; });
    }
    // Request ids of the packets handed to the connection, in order.
    std::vector<int> SentIds()
    {
        std::vector<int> ids;
        Bytes queued = connection->SendBuf().Peek(1 << 20);
        for (std::size_t at = 0; at + 12 <= queued.size(); at += 12 + 1) ids.push_back(queued[at] | queued[at + 1] << 8);
        return ids;
    }
};

}  // namespace

TEST(RequestTable, OneInTheWindowTenQueuedAndTheNextRefused)
{
    Table t;
    for (int id = 1; id <= 11; ++id) EXPECT_TRUE(t.table.Add(id, 5, 0, { 0xAB }, false, nullptr, nullptr)) << id;
    EXPECT_FALSE(t.table.Add(12, 5, 0, { 0xAB }, false, nullptr, nullptr));
    EXPECT_EQ(t.table.GetPacketType(12), -1);
    EXPECT_EQ(t.SentIds(), std::vector<int> { 1 });
    EXPECT_EQ(t.table.QueueSize(), 10u);

    t.table.Complete(1, true, 77);
    EXPECT_EQ(t.SentIds(), (std::vector<int> { 1, 2 }));
    EXPECT_TRUE(t.table.IsDone(1));
    EXPECT_TRUE(t.table.IsOk(1));
    EXPECT_EQ(t.table.GetError(1), 0);  // the code is kept only for a failure

    // An id the table never had still moves the window on.
    t.table.Complete(99, false, 1);
    EXPECT_EQ(t.SentIds(), (std::vector<int> { 1, 2, 3 }));
    EXPECT_TRUE(t.table.Add(12, 5, 0, { 0xAB }, false, nullptr, nullptr));

    t.table.SetLimits(1, 10, true);
    for (int id = 100; id < 120; ++id) EXPECT_TRUE(t.table.Add(id, 5, 0, { 0xAB }, false, nullptr, nullptr));
}

TEST(RequestTable, TimeoutFailsTheRequestWithoutWakingItsWaiter)
{
    Table t;
    auto event = std::make_shared<RequestEvent>();
    AnswerHolder holder;
    ASSERT_TRUE(t.table.Add(1, 5, 0, { 1 }, true, event, &holder));
    ASSERT_TRUE(t.table.Add(2, 5, 0, { 2 }, false, nullptr, nullptr));
    t.now += 5000;
    t.table.CheckTimeouts();
    EXPECT_FALSE(t.table.IsDone(1));

    t.now += 1;
    t.table.CheckTimeouts();
    EXPECT_TRUE(t.table.IsDone(1));
    EXPECT_FALSE(t.table.IsOk(1));
    EXPECT_EQ(t.table.GetError(1), RequestTable::kTimeoutError);
    EXPECT_FALSE(event->IsSet());
    EXPECT_EQ(t.table.GetAnswerHolder(1), &holder);
    EXPECT_EQ(t.SentIds(), (std::vector<int> { 1, 2 }));
}

TEST(RequestTable, ProgressWakesTheWaiterAndRestartsTheTimeout)
{
    Table t;
    auto event = std::make_shared<RequestEvent>();
    ASSERT_TRUE(t.table.Add(1, 182, 0, { 1 }, false, event, nullptr));
    t.now += 4000;
    t.table.Progress(1);
    EXPECT_TRUE(event->IsSet());
    EXPECT_FALSE(t.table.IsDone(1));

    // 5000 ms from the first answer, not from the registration.
    t.now += 4000;
    t.table.CheckTimeouts();
    EXPECT_FALSE(t.table.IsDone(1));
    t.now += 1001;
    t.table.CheckTimeouts();
    EXPECT_TRUE(t.table.IsDone(1));
    EXPECT_EQ(t.table.GetError(1), RequestTable::kTimeoutError);

    // A request outside the window (finished or unknown) is only signalled.
    t.table.Progress(1);
    t.table.Progress(99);
    t.now += 10000;
    t.table.CheckTimeouts();
    EXPECT_EQ(t.table.GetError(1), RequestTable::kTimeoutError);
}

TEST(RequestTable, LookupsOfUnknownIdsClearAndAMissingConnection)
{
    Table t;
    EXPECT_EQ(t.table.GetPacketType(5), -1);
    EXPECT_EQ(t.table.GetAnswerHolder(5), nullptr);
    EXPECT_TRUE(t.table.IsDone(5));
    EXPECT_FALSE(t.table.IsOk(5));
    EXPECT_FALSE(t.table.IsSync(5));
    EXPECT_EQ(t.table.GetError(5), -1);

    auto first = std::make_shared<RequestEvent>();
    auto second = std::make_shared<RequestEvent>();
    ASSERT_TRUE(t.table.Add(1, 7, 3, { 1 }, true, first, nullptr));
    ASSERT_TRUE(t.table.Add(2, 7, 3, { 1 }, true, second, nullptr));
    EXPECT_TRUE(t.table.IsSync(2));
    t.table.Clear();
    EXPECT_TRUE(first->IsSet());
    EXPECT_TRUE(second->IsSet());
    EXPECT_EQ(t.table.WindowSize() + t.table.QueueSize(), 0u);
    EXPECT_EQ(t.table.GetPacketType(1), -1);

    // A closed connection cannot take the request: refused, but kept until removed.
    t.connection->Close();
    EXPECT_FALSE(t.table.Add(3, 7, 3, { 1 }, false, nullptr, nullptr));
    EXPECT_EQ(t.table.GetPacketType(3), 7);
    t.table.Remove(3);
    EXPECT_EQ(t.table.GetPacketType(3), -1);
}
