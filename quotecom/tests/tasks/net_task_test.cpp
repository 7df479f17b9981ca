/*
 * Drives quote request tasks against a connection that no server answers; the tests play the
 * server by completing the request in flight. A task holds a queue of bodies and sends the next
 * one when the last is accepted, so the order is to add bodies, make the task active, send the
 * first, then answer. The table creates tasks by kind and finds them by task id, by request id or
 * by the data they ask for. K-line tasks can go on after their queue is empty, with a page worked
 * out from the cached records, and the later tests cover that.
 */
#include "quotecom/tasks/net_task.h"

#include <cstring>

#include <gtest/gtest.h>

#include "../connect/connect_support.h"
#include "../support/base_data_service.h"
#include "../support/service_stage.h"
#include "../support/subscribe_service.h"

using namespace quotetest;
using namespace Veko::QuoteCom;
using Veko::Utility::VirDate;

namespace {

// Takes the characters up to the terminating zero, which is not part of the body.
NetTask::Body BodyOf(const char* text) { return NetTask::Body(text, text + std::strlen(text)); }

// Each test gets a fresh stage, service, connection and task table. The members are built in the
// order they are declared and destroyed in reverse, so the table and its tasks go before the
// connection and services they work with.
class TaskTest : public ::testing::Test {
protected:
    TaskTest() { stage.Add(subscribe); }

    // Answers the body in flight the way the answer dispatcher does.
    void Answer(NetTask& task, bool accepted)
    {
        // The id is read once, up front: HandleAnswer may send the next body, and from then on the
        // task reports that body's id.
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
    // The first round accepts all three answers. In the second round the second answer is an
    // error, which ends the task with its third body unsent; the id is still pushed once.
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
        // Of three bodies one has left the queue and is in flight, so two are pending.
        EXPECT_EQ(task->PendingCount(), 2u);
        // Adding 100 gives a different id even if it wraps at 65536. An answer to a foreign id
        // must not make the task send.
        task->HandleAnswer(static_cast<std::uint16_t>(first + 100), true, connection);  // not ours
        EXPECT_EQ(task->PendingCount(), 2u);
        Answer(*task, true);
        EXPECT_EQ(task->PendingCount(), 1u);
        EXPECT_NE(task->GetInFlightId(), first);
        // The table looks up by the id now in flight, so the lookup has to follow the task from
        // one body to the next.
        EXPECT_EQ(table.FindTaskByRequestId(task->GetInFlightId()), task);
        Answer(*task, !errorOnSecond);
        if (!errorOnSecond) {
            // After two good answers the queue is empty but the third body is still unanswered, so
            // nothing may be pushed yet.
            EXPECT_TRUE(subscribe->texts.empty());
            Answer(*task, true);
        }
        EXPECT_TRUE(task->IsFinished());
        EXPECT_FALSE(task->IsActive());
        ASSERT_EQ(subscribe->texts.size(), 1u);
        EXPECT_EQ(subscribe->texts[0], id);
        // The service outlives the round, and the next one again expects exactly one text.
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
    // The stop comes while the first body is in flight. Its answer then ends the task: the second
    // body stays queued, and the id in flight is unchanged because nothing new was sent.
    table.StopTask(id);
    const std::uint16_t inFlight = task->GetInFlightId();
    Answer(*task, true);
    EXPECT_TRUE(task->IsFinished());
    EXPECT_EQ(task->PendingCount(), 1u);
    EXPECT_EQ(task->GetInFlightId(), inFlight);
}

TEST_F(TaskTest, TableKindsAndPendingRequests)
{
    // Kinds are matched with their case, and an unknown or empty kind gives an empty id instead of
    // a task.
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
    // The question carries the data key alone, without the option the task's request has. It still
    // matches, so a request counts as pending by its key.
    Json::Value asked(Json::objectValue);
    asked[L"DataKey"] = key;
    EXPECT_FALSE(table.IsRequestPending(asked));  // not active yet
    tick->SetActive(true);
    EXPECT_TRUE(table.IsRequestPending(asked));
    // Another data type makes another key, so the active tick task does not answer for it.
    asked[L"DataKey"][L"DataType"] = L"KLine_Day";
    EXPECT_FALSE(table.IsRequestPending(asked));
    // Removes active tasks too, not just finished ones.
    table.DeleteAll();
    EXPECT_EQ(table.Size(), 0u);
}

// The decoded answer moves its readers to ask for more at once, on other threads, before the
// task that brought it has finished: a tick task's last answer no longer holds its request,
// while a K-line task, which pages on from its answers, holds it until it is done.
TEST_F(TaskTest, ATasksLastAnswerLetsTheSameRequestBeMadeAgainUnlessTheTaskPagesOn)
{
    // Both kinds go through the same steps; they differ at the last answer, before the task has
    // handled it.
    for (const wchar_t* kind : { L"TickDataRequest", L"KLineDataRequest" }) {
        const auto task = table.FindTask(table.CreateTask(kind));
        ASSERT_TRUE(task);
        Json::Value key(Json::objectValue);
        key[L"DataType"] = kind;
        Json::Value request(Json::objectValue);
        request[L"DataKey"] = key;
        task->SetRequest(request);
        task->AddBodies({ BodyOf("1=12|a"), BodyOf("1=12|b") });
        task->SetActive(true);
        ASSERT_TRUE(task->SendNext(connection));
        Json::Value asked(Json::objectValue);
        asked[L"DataKey"] = key;

        // An answer with a body still to send keeps the request.
        task->NoteAnswerArriving(task->GetInFlightId());
        EXPECT_TRUE(table.IsRequestPending(asked)) << kind;
        // Handling the first answer sends the second body, so the queue is now empty and the last
        // body is in flight.
        Answer(*task, true);
        ASSERT_EQ(task->PendingCount(), 0u);
        // Another request's answer is not the task's.
        task->NoteAnswerArriving(static_cast<std::uint16_t>(task->GetInFlightId() + 1));
        EXPECT_TRUE(table.IsRequestPending(asked)) << kind;
        task->NoteAnswerArriving(task->GetInFlightId());
        // The queue is empty and the id is the task's own, so the tick request is free already.
        // The K-line request is still held, since its answer may lead to another page.
        EXPECT_EQ(table.IsRequestPending(asked), std::wstring(kind) == L"KLineDataRequest") << kind;
        // No data service is staged here, so the K-line task finds no further page and ends, which
        // frees its request too.
        Answer(*task, true);
        EXPECT_FALSE(table.IsRequestPending(asked)) << kind;
    }
}

TEST(KLinePaging, NextPageFromTheCachedRecords)
{
    // The dates of the oldest and newest cached records; a next page starts just outside this
    // range.
    const VirDate first(2024, 1, 2), last(2024, 3, 29);
    auto option = [](int begin, int end) {
        Json::Value o(Json::objectValue);
        o[L"BeginDate"] = begin;
        o[L"EndDate"] = end;
        o[L"Count"] = 500;
        return o;
    };
    // With the end left open, the page begins the day after the newest record: 20240329 becomes
    // 20240330, and the count of 500 becomes 0.
    auto forward = NextKLinePage(L"KLine_Day", option(20240101, 0), first, last);
    ASSERT_TRUE(forward);
    EXPECT_EQ((*forward)[L"BeginDate"].asInt(), 20240330);
    EXPECT_EQ((*forward)[L"Count"].asInt(), 0);
    // With the beginning left open, the page ends the day before the oldest record: 20240102
    // becomes 20240101.
    auto backward = NextKLinePage(L"KLine_Day", option(0, 20240401), first, last);
    ASSERT_TRUE(backward);
    EXPECT_EQ((*backward)[L"EndDate"].asInt(), 20240101);
    // A daily request with both bounds is answered by one page, and a request with neither bound
    // gives no direction to go on in.
    EXPECT_FALSE(NextKLinePage(L"KLine_Day", option(20240101, 20240401), first, last));
    EXPECT_FALSE(NextKLinePage(L"KLine_Min", option(0, 0), first, last));

    // Minute bars step by a minute instead of a day: 14:59:00 becomes 15:00:00, written as 150000,
    // and the date stays the same.
    const VirDate lastMinute(2024, 3, 29, 14, 59, 0);
    auto minutes = NextKLinePage(L"KLine_Min", option(20240329, 0), first, lastMinute);
    ASSERT_TRUE(minutes);
    EXPECT_EQ((*minutes)[L"BeginDate"].asInt(), 20240329);
    EXPECT_EQ((*minutes)[L"BeginTime"].asInt(), 150000);
    // Unlike daily bars, weekly bars with both bounds do get another page. It keeps the requested
    // beginning, and just the count is cleared.
    auto week = NextKLinePage(L"KLine_Week", option(20240101, 20240401), first, last);
    ASSERT_TRUE(week);
    EXPECT_EQ((*week)[L"BeginDate"].asInt(), 20240101);
    EXPECT_EQ((*week)[L"Count"].asInt(), 0);
}

namespace {

// A cached K-line record: its time stamp (seven int32) first, the rest zero.
void AddBar(std::vector<std::uint8_t>& cache, const VirDate& stamp)
{
    // The seven integers fill the first 28 of 96 bytes. The cache is a plain run of such records,
    // so a wrong length here would shift all that follow.
    std::uint8_t record[96] {};
    const std::int32_t f[7] = { stamp.Year, stamp.Month, stamp.Day, stamp.Hour,
                                stamp.Minute, stamp.Second, stamp.Millisecond };
    std::memcpy(record, f, sizeof f);
    cache.insert(cache.end(), record, record + 96);
}

std::string Text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

TEST_F(TaskTest, KLineTaskAsksForTheNextPageFromTheCachedRecords)
{
    Handle<DataServiceFake> data { new DataServiceFake };
    stage.Add(data);
    Veko::DataKey key;
    key.Stock = Veko::STKPTR(2000, L"rb2405");
    key.DataType = L"KLine_Day";
    std::vector<std::uint8_t> cache;
    AddBar(cache, VirDate(2024, 1, 2));
    AddBar(cache, VirDate(2024, 3, 29));
    // The cache is found by the key's text, so the task's request must carry this same key. The
    // records stand oldest first, which makes them the first and last of the range.
    data->cachedSeries[key.ToText()] = cache;

    // The expected bodies show how an option becomes text: 5 carries the beginning, 7 the end, and
    // the open bound is left out.
    const struct {
        const char* what;
        int begin, end;
        const char* next;  // the second body, or none
    } cases[] = {
        { "forward from the day after the last record", 20240101, 0, "1=13|2=0|3=2000|4=rb2405|5=20240330|9=0" },
        { "backward up to the day before the first", 0, 20240401, "1=13|2=0|3=2000|4=rb2405|7=20240101|9=0" },
        { "both bounds: one page", 20240101, 20240401, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto task = table.FindTask(table.CreateTask(L"KLineDataRequest"));
        Json::Value option(Json::objectValue);
        option[L"BeginDate"] = c.begin;
        option[L"EndDate"] = c.end;
        option[L"Count"] = 500;
        Json::Value request(Json::objectValue);
        request[L"DataKey"] = key.ToJson();
        request[L"Option"] = option;
        task->SetRequest(request);
        task->AddBody(BodyOf("first page"));
        task->SetActive(true);
        ASSERT_TRUE(task->SendNext(connection));
        // Measured after the first page went out, so whatever lies beyond this size was sent
        // because of the answer.
        const std::size_t sent = connection->SendBuf().Size();
        Answer(*task, true);
        // Peek leaves the bytes in the buffer, which the size comparison further down relies on.
        const std::vector<std::uint8_t> wire = connection->SendBuf().Peek(1 << 20);
        if (!c.next) {
            EXPECT_EQ(wire.size(), sent);
            EXPECT_TRUE(task->IsFinished());
            continue;
        }
        // Twelve bytes stand before the body in the packet. The check also keeps the iterator
        // below within the buffer.
        ASSERT_GT(wire.size(), sent + 12);
        EXPECT_EQ(Text(std::vector<std::uint8_t>(wire.begin() + static_cast<long>(sent) + 12, wire.end())), c.next);
        EXPECT_FALSE(task->IsFinished());
        // A page that adds no record to the cache ends the task.
        Answer(*task, true);
        // The cache was not changed between the two answers, so the same page would be asked for
        // without end if the task did not stop here.
        EXPECT_TRUE(task->IsFinished());
        EXPECT_EQ(connection->SendBuf().Size(), wire.size());
        connection->SendBuf().Consume(connection->SendBuf().Size());
    }
}

TEST_F(TaskTest, KLineTaskWithoutDataServiceEndsAfterItsBodies)
{
    auto task = table.FindTask(table.CreateTask(L"KLineDataRequest"));
    Json::Value request(Json::objectValue);
    // An open end would lead to a second page if cached records could be read, so it is the absent
    // service that ends the task.
    request[L"Option"][L"BeginDate"] = 20240101;
    task->SetRequest(request);
    task->AddBody(BodyOf("only page"));
    task->SetActive(true);
    ASSERT_TRUE(task->SendNext(connection));
    Answer(*task, true);
    EXPECT_TRUE(task->IsFinished());
}
