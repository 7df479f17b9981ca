#include "quotecom/tasks/net_task.h"

#include <cstring>

#include <gtest/gtest.h>

#include "../connect/connect_support.h"
#include "../support/service_stage.h"
#include "../support/subscribe_service.h"

using namespace quotetest;
using namespace Veko::QuoteCom;
using Veko::Utility::VirDate;

namespace {

NetTask::Body BodyOf(const char* text) { return NetTask::Body(text, text + std::strlen(text)); }

class TaskTest : public ::testing::Test {
protected:
    TaskTest() { stage.Add(subscribe); }

    // Answers the body in flight the way the answer dispatcher does.
    void Answer(NetTask& task, bool accepted)
    {
        const std::uint16_t id = task.GetInFlightId();
        connection->Requests().Complete(id, accepted, 0);
        task.HandleAnswer(id, accepted, connection);
    }

    ServiceStage stage;
    Handle<RecordingSubscribeSvc> subscribe { new RecordingSubscribeSvc };
    Handle<VekoConnect> connection { new HeaderConnect };
    NetTaskTable table;
};

}  // namespace

TEST_F(TaskTest, DynamicDataSendsOneBodyPerAnswerThenPushesItsId)
{
    for (const bool errorOnSecond : { false, true }) {
        const std::wstring id = table.CreateTask(L"DynDataRequest");
        ASSERT_EQ(id.size(), 36u);
        auto task = table.FindTask(id);
        ASSERT_TRUE(task);
        EXPECT_EQ(task->GetTemplateId(), 10);
        task->AddBodies({ BodyOf("1=10|a"), BodyOf("1=10|b"), BodyOf("1=10|c") });
        task->SetActive(true);
        ASSERT_TRUE(task->SendNext(connection));
        const std::uint16_t first = task->GetInFlightId();
        EXPECT_EQ(task->PendingCount(), 2u);
        task->HandleAnswer(static_cast<std::uint16_t>(first + 100), true, connection);  // not ours
        EXPECT_EQ(task->PendingCount(), 2u);
        Answer(*task, true);
        EXPECT_EQ(task->PendingCount(), 1u);
        EXPECT_NE(task->GetInFlightId(), first);
        EXPECT_EQ(table.FindTaskByRequestId(task->GetInFlightId()), task);
        Answer(*task, !errorOnSecond);
        if (!errorOnSecond) {
            EXPECT_TRUE(subscribe->texts.empty());
            Answer(*task, true);
        }
        EXPECT_TRUE(task->IsFinished());
        EXPECT_FALSE(task->IsActive());
        ASSERT_EQ(subscribe->texts.size(), 1u);
        EXPECT_EQ(subscribe->texts[0], id);
        subscribe->texts.clear();
    }
    table.CreateTask(L"TickDataRequest");  // purges the finished ones
    EXPECT_EQ(table.Size(), 1u);
}

TEST_F(TaskTest, AStoppedTaskSendsNoFurtherBody)
{
    const std::wstring id = table.CreateTask(L"KLineDataRequest");
    auto task = table.FindTask(id);
    task->AddBodies({ BodyOf("1=13|a"), BodyOf("1=13|b") });
    task->SetActive(true);
    ASSERT_TRUE(task->SendNext(connection));
    table.StopTask(id);
    const std::uint16_t inFlight = task->GetInFlightId();
    Answer(*task, true);
    EXPECT_TRUE(task->IsFinished());
    EXPECT_EQ(task->PendingCount(), 1u);
    EXPECT_EQ(task->GetInFlightId(), inFlight);
}

TEST_F(TaskTest, TableKindsAndPendingRequests)
{
    EXPECT_TRUE(table.CreateTask(L"dyndatarequest").empty());
    EXPECT_TRUE(table.CreateTask(L"").empty());
    const auto tick = table.FindTask(table.CreateTask(L"TickDataRequest"));
    ASSERT_TRUE(tick);
    EXPECT_EQ(tick->GetTemplateId(), 12);
    EXPECT_EQ(tick->GetPacketType(), 183);
    EXPECT_EQ(table.FindTask(table.CreateTask(L"KLineDataRequest"))->GetTemplateId(), 13);

    Json::Value key(Json::objectValue);
    key[L"DataType"] = L"Tick";
    Json::Value request(Json::objectValue);
    request[L"DataKey"] = key;
    request[L"Option"] = Json::Value(Json::objectValue);
    tick->SetRequest(request);
    Json::Value asked(Json::objectValue);
    asked[L"DataKey"] = key;
    EXPECT_FALSE(table.IsRequestPending(asked));  // not active yet
    tick->SetActive(true);
    EXPECT_TRUE(table.IsRequestPending(asked));
    asked[L"DataKey"][L"DataType"] = L"KLine_Day";
    EXPECT_FALSE(table.IsRequestPending(asked));
    table.DeleteAll();
    EXPECT_EQ(table.Size(), 0u);
}

TEST(KLinePaging, NextPageFromTheCachedRecords)
{
    const VirDate first(2024, 1, 2), last(2024, 3, 29);
    auto option = [](int begin, int end) {
        Json::Value o(Json::objectValue);
        o[L"BeginDate"] = begin;
        o[L"EndDate"] = end;
        o[L"Count"] = 500;
        return o;
    };
    auto forward = NextKLinePage(L"KLine_Day", option(20240101, 0), first, last);
    ASSERT_TRUE(forward);
    EXPECT_EQ((*forward)[L"BeginDate"].asInt(), 20240330);
    EXPECT_EQ((*forward)[L"Count"].asInt(), 0);
    auto backward = NextKLinePage(L"KLine_Day", option(0, 20240401), first, last);
    ASSERT_TRUE(backward);
    EXPECT_EQ((*backward)[L"EndDate"].asInt(), 20240101);
    EXPECT_FALSE(NextKLinePage(L"KLine_Day", option(20240101, 20240401), first, last));
    EXPECT_FALSE(NextKLinePage(L"KLine_Min", option(0, 0), first, last));

    const VirDate lastMinute(2024, 3, 29, 14, 59, 0);
    auto minutes = NextKLinePage(L"KLine_Min", option(20240329, 0), first, lastMinute);
    ASSERT_TRUE(minutes);
    EXPECT_EQ((*minutes)[L"BeginDate"].asInt(), 20240329);
    EXPECT_EQ((*minutes)[L"BeginTime"].asInt(), 150000);
    auto week = NextKLinePage(L"KLine_Week", option(20240101, 20240401), first, last);
    ASSERT_TRUE(week);
    EXPECT_EQ((*week)[L"BeginDate"].asInt(), 20240101);
    EXPECT_EQ((*week)[L"Count"].asInt(), 0);
}
