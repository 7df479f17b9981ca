// The tick history task asks only for the ticks the cache lacks.
#include <gtest/gtest.h>

#include <numeric>
#include <optional>

#include "../qsession/qsession_support.h"
#include "market_table_fake.h"
#include "quotecom/tasks/net_task.h"

using namespace answertest;
using namespace Veko::QuoteCom;

namespace {

std::vector<std::int32_t> Positions(int from, int to)
{
    std::vector<std::int32_t> positions(static_cast<std::size_t>(to - from + 1));
    std::iota(positions.begin(), positions.end(), from);
    return positions;
}

std::vector<std::int32_t> Join(std::vector<std::int32_t> a, const std::vector<std::int32_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Veko::DataKey TickKey()
{
    Veko::DataKey key;
    key.Stock = Veko::STKPTR(2000, L"rb2705");
    key.DataType = L"Tick";
    return key;
}

std::wstring Info(int serverCount) { return L"{\"HisTickCount\":" + std::to_wstring(serverCount) + L"}"; }

class TickTask : public ::testing::Test {
protected:
    TickTask() { stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(data.get())); }

    qsessiontest::SessionStage stage;
    Handle<MarketTableFake> data { new MarketTableFake };
    NetTaskTable table;
};

}  // namespace

TEST_F(TickTask, StartPositionSkipsTheCachedRun)
{
    struct Case {
        const char* what;
        std::vector<std::int32_t> cached;
        int direct;
        std::optional<int> start;
        int serverCount;
        std::optional<int> sentStart;  // none: nothing is sent and the task finishes
    };
    const Case cases[] = {
        { "no cached ticks keep the caller's options", {}, 0, 7, 250, 7 },
        { "forward 0-99 of 250", Positions(0, 99), 0, {}, 250, 100 },
        { "forward stops at the first gap", Join(Positions(0, 99), Positions(120, 130)), 0, 0, 250, 100 },
        { "forward from a later first tick asks from 0", Positions(5, 99), 0, {}, 0, 0 },
        { "forward 0-248 of 250 has all", Positions(0, 248), 0, {}, 250, {} },
        { "forward with the server count unknown", Positions(0, 99), 0, {}, 0, {} },
        { "backward 40-99", Positions(40, 99), 1, -1, 250, 40 },
        { "backward stops below the last run", Join(Positions(10, 20), Positions(40, 99)), 1, {}, 250, 39 },
        { "backward from 0 without a gap", Positions(0, 99), 1, {}, 250, {} },
        { "backward with every tick the server has", Positions(40, 99), 1, {}, 60, {} },
    };
    for (const Case& c : cases) {
        const Veko::DataKey key = TickKey();
        data->ticks[key.ToText()] = c.cached;
        data->seriesInfo[key.ToText()] = Info(c.serverCount);
        const auto task = table.FindTask(table.CreateTask(L"TickDataRequest"));
        Json::Value request(Json::objectValue);
        request[L"DataKey"] = key.ToJson();
        request[L"Option"][L"Direct"] = c.direct;
        request[L"Option"][L"Count"] = -1;
        if (c.start) request[L"Option"][L"StartPos"] = *c.start;
        task->SetRequest(request);
        task->SetActive(true);
        task->Run(true);
        if (!c.sentStart) {
            EXPECT_TRUE(task->IsFinished()) << c.what;
            EXPECT_EQ(task->PendingCount(), 0u) << c.what;
            continue;
        }
        EXPECT_FALSE(task->IsFinished()) << c.what;
        EXPECT_EQ(task->GetRequest()[L"Option"][L"StartPos"].asInt(), *c.sentStart) << c.what;
        EXPECT_EQ(task->PendingCount(), 1u) << c.what;
    }
}

TEST(TickTaskRun, NotGoingOrWithoutTheDataServiceQueuesNothing)
{
    qsessiontest::SessionStage stage;
    Handle<MarketTableFake> data { new MarketTableFake };
    NetTaskTable table;
    const auto task = table.FindTask(table.CreateTask(L"TickDataRequest"));
    Json::Value request(Json::objectValue);
    request[L"DataKey"] = TickKey().ToJson();
    task->SetRequest(request);
    task->Run(true);  // the data service is not registered yet
    EXPECT_EQ(task->PendingCount(), 0u);
    EXPECT_FALSE(task->IsFinished());

    stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(data.get()));
    task->Run(false);
    EXPECT_EQ(task->PendingCount(), 0u);
    task->Run(true);
    EXPECT_EQ(task->PendingCount(), 1u);
}

namespace {

class TickSession : public qsessiontest::QuoteSessionFixture {
protected:
    void SetUp() override
    {
        QuoteSessionFixture::SetUp();
        stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(data.get()));
    }
    Handle<MarketTableFake> data { new MarketTableFake };
};

}  // namespace

TEST_F(TickSession, FullTickRequestsAskOnlyForWhatTheCacheLacks)
{
    ASSERT_TRUE(LoginActive());
    Veko::DataKey key = TickKey();
    data->ticks[key.ToText()] = Positions(0, 248);
    data->seriesInfo[key.ToText()] = Info(250);
    Json::Value options(Json::objectValue);
    options[L"FullRequest"] = true;
    // Everything cached: accepted, nothing sent, and the finished task leaves no pending request.
    EXPECT_TRUE(session->RequestHistory(key, options));
    Json::Value pending(Json::objectValue);
    pending[L"DataKey"] = key.ToJson();
    EXPECT_FALSE(session->Tasks().IsRequestPending(pending));

    data->ticks[key.ToText()] = Positions(0, 99);
    ASSERT_TRUE(session->RequestHistory(key, options));
    ASSERT_TRUE(qsessiontest::WaitUntil([&] { return !Requests("quote", 183).empty(); }));
    const auto sent = Requests("quote", 183);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(qsessiontest::Joined(sent[0]), "1=12|2=2000|3=rb2705|4=100|5=0|6=0");
}
