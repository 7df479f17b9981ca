/*
 * Checks how records pass through XLogger's queue from the calling threads to the writer.
 * HeldLogger keeps its writer waiting until m_release is set or Close is called, so a test can
 * fill the queue and look at it at rest. The files are read after Close or the logger's end has
 * drained the queue. The same means show that a logger stuck on a full queue leaves another one of
 * its manager free, and that a line given as a function is made late and once.
 */
#include <gtest/gtest.h>

#include "LogTestSupport.h"
#include "log/LoggerMgr.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace xlogger_queue_test {

using namespace logtest;
using Veko::Log::RecordQueue;

namespace {

Json::Value QueuedConfig(const ScratchFolder& folder, const std::wstring& name = L"VekoApp")
{
    Json::Value configuration = Config(folder, name);
    configuration[L"Sync"] = false;
    return configuration;
}

// Adds up the lines of the logger's files, including those that rotation started; the underscore
// after the name keeps out loggers whose name merely begins the same.
std::size_t LineCount(const ScratchFolder& folder, const std::string& name = "VekoApp")
{
    std::size_t lines = 0;
    for (const auto& file : folder.Files())
        if (file.rfind(name + "_", 0) == 0) lines += ReadLines(folder.Path() / file).size();
    return lines;
}

// Spins without a time limit, so it suits conditions that are sure to come true.
void WaitUntil(const std::function<bool()>& condition)
{
    while (!condition()) std::this_thread::yield();
}

}  // namespace

TEST(XLoggerQueue, CloseWritesEveryQueuedRecord)
{
    ScratchFolder folder;
    HeldLogger logger(QueuedConfig(folder));
    logger.Open();
    for (int i = 0; i < 10000; ++i) logger.Write(1, i, L"M", L"queued", L"");
    // Nothing has been written yet, so the 10000 lines found below must come from Close draining
    // the queue.
    ASSERT_EQ(logger.QueueOf().Count(), 10000u);
    logger.Close();
    EXPECT_EQ(LineCount(folder), 10000u);
}

TEST(XLoggerQueue, WritersWaitAtCapacityAndAllRecordsArrive)
{
    ScratchFolder folder;
    HeldLogger logger(QueuedConfig(folder));
    logger.Open();
    // One record more than fits. The last Write blocks until the writer takes records, which needs
    // the release below, so it must run on a thread other than the test's.
    std::thread producer([&] {
        for (std::size_t i = 0; i <= RecordQueue::Capacity; ++i) logger.Write(1, 1, L"M", L"x", L"");
    });
    WaitUntil([&] { return logger.QueueOf().WaitingProducers() == 1; });
    EXPECT_EQ(logger.QueueOf().Count(), RecordQueue::Capacity);
    // Set before the join, since the producer cannot finish while the writer is held.
    logger.m_release = true;
    producer.join();
    logger.Close();
    EXPECT_EQ(LineCount(folder), RecordQueue::Capacity + 1);
}

TEST(XLoggerQueue, WriteAfterCloseIsDroppedAndCloseTwiceIsHarmless)
{
    for (const bool sync : { false, true }) {
        ScratchFolder folder;
        Json::Value configuration = QueuedConfig(folder);
        configuration[L"Sync"] = sync;
        Veko::Log::XLogger logger(configuration);
        logger.Open();
        logger.Write(1, 1, L"M", L"before", L"");
        logger.Close();
        logger.Write(1, 1, L"M", L"after", L"");
        logger.Close();
        EXPECT_EQ(LineCount(folder), 1u) << sync;
        EXPECT_EQ(folder.Files().size(), 1u);
    }
}

TEST(XLoggerQueue, QueuedWritesFromManyThreadsAllArriveInBinary)
{
    ScratchFolder folder;
    Json::Value configuration = QueuedConfig(folder);
    configuration[L"Binary"] = true;
    {
        Veko::Log::XLogger logger(configuration);
        logger.Open();
        std::vector<std::thread> writers;
        for (int t = 0; t < 4; ++t)
            writers.emplace_back([&] {
                for (int i = 0; i < 2000; ++i) logger.Write(1, i, L"M", L"t", L"");
            });
        for (auto& writer : writers) writer.join();
    }
    ASSERT_EQ(folder.Files().size(), 1u);
    const fs::path file = folder.Path() / folder.Files()[0];
    // Four threads write 2000 records each. A last sequence of 8000 together with a size of 8000
    // times 47 bytes (10 for the head, 33 fixed, 2 each for "M" and "t") leaves no room for a lost
    // or doubled record.
    EXPECT_EQ(Veko::Log::LastSequenceInFile(platform::Utf8ToWide(file.string())), 8000u);
    EXPECT_EQ(fs::file_size(file), 8000u * (10 + 33 + 2 + 2));
}

// A manager whose logger "Held" waits for the test before writing.
class HoldingMgr : public Veko::Log::LoggerMgr {
public:
    // Shared with the manager, so the test can look at the queue and release the writer.
    std::shared_ptr<HeldLogger> held;

protected:
    std::shared_ptr<Veko::Log::XLogger> MakeLogger(const Json::Value& configuration) override
    {
        if (configuration[L"Name"].asString() != L"Held") return LoggerMgr::MakeLogger(configuration);
        held = std::make_shared<HeldLogger>(configuration);
        return held;
    }
};

// A writer stuck on one logger's full queue holds up no other logger.
TEST(LoggerMgrLocking, FullQueueOfOneLoggerDoesNotStallAnother)
{
    ScratchFolder folder;
    HoldingMgr manager;
    Json::Value held = QueuedConfig(folder, L"Held");
    held[L"Id"] = 1;
    ASSERT_EQ(manager.CreateLogger(held), 1);
    Json::Value other = Config(folder, L"Other");
    other[L"Id"] = 2;
    ASSERT_EQ(manager.CreateLogger(other), 2);

    std::thread producer([&] {
        for (std::size_t i = 0; i <= RecordQueue::Capacity; ++i) manager.Write(1, 1, 1, L"M", L"x", L"");
    });
    WaitUntil([&] { return manager.held->QueueOf().WaitingProducers() == 1; });
    // Write, GetLevel and CloseLogger must return while the producer is stuck inside Write for
    // logger 1. A manager that held one lock through the whole of Write would hang here.
    manager.Write(2, 1, 1, L"M", L"through", L"");
    EXPECT_EQ(manager.GetLevel(2), 255);
    manager.CloseLogger(2);
    EXPECT_EQ(LineCount(folder, "Other"), 1u);

    manager.held->m_release = true;
    producer.join();
    manager.CloseLogger(1);
    EXPECT_EQ(LineCount(folder, "Held"), RecordQueue::Capacity + 1);
}

}  // namespace xlogger_queue_test

namespace xlogger_queue_test {

// A line made from its fields by the logger reads as the line written whole, in text and binary
// files alike; a queued logger makes it on its writer thread, and a line above the level is never
// made.
TEST(XLoggerQueue, LinesMadeByTheLoggerReadAsLinesWrittenWhole)
{
    struct Case {
        bool sync, binary, verify;
    };
    for (const Case c : { Case { true, false, false }, Case { false, false, false }, Case { false, false, true },
                          Case { true, true, false }, Case { false, true, false } }) {
        SCOPED_TRACE(std::to_string(c.sync) + std::to_string(c.binary) + std::to_string(c.verify));
        ScratchFolder folder;
        Json::Value configuration = QueuedConfig(folder);
        configuration[L"Sync"] = c.sync;
        configuration[L"Binary"] = c.binary;
        configuration[L"Verify"] = c.verify;
        configuration[L"Level"] = 40;
        std::atomic<int> made { 0 };
        // Set on the thread that makes the line and read after the logger is gone, so it needs no
        // lock.
        std::thread::id madeOn;
        {
            ClockedLogger logger(configuration);
            logger.Open();
            // ClockedLogger gives this line and the next the same time, so the two can be compared
            // whole.
            logger.Write(40, 14, L"下单入口", L"委托：撤单", LR"({"63":"rb2705"})");
            logger.WriteMade(40, 14, L"下单入口", [&](std::wstring& text, std::wstring& extra) {
                text = L"委托：撤单";
                extra = LR"({"63":"rb2705"})";
                madeOn = std::this_thread::get_id();
                ++made;
            });
            // Level 41 is above the limit of 40, and the call after Close comes too late. Either
            // one made by mistake would raise the count by 100 and stand out from the expected 1.
            logger.WriteMade(41, 14, L"下单入口", [&](std::wstring&, std::wstring&) { made += 100; });
            logger.Close();
            logger.WriteMade(40, 14, L"下单入口", [&](std::wstring&, std::wstring&) { made += 100; });
        }
        EXPECT_EQ(made, 1);
        EXPECT_EQ(madeOn == std::this_thread::get_id(), c.sync);
        ASSERT_EQ(folder.Files().size(), 1u);
        const fs::path file = folder.Path() / folder.Files()[0];
        if (!c.binary) {
            const auto lines = ReadLines(file);
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[0], lines[1]);
            EXPECT_NE(lines[0].find(L"[ 委托：撤单"), std::wstring::npos);
            continue;
        }
        // Two records of one length; past the sequence number in the head, the same bytes.
        const std::string bytes = ReadBytes(file);
        ASSERT_EQ(bytes.size() % 2, 0u);
        const std::size_t half = bytes.size() / 2;
        // Bytes 0 to 4 are the mark and the sequence number, which differs. A record is 91 bytes
        // here (10, 33, then 8, 10 and 30 for the texts), so bytes 5 to 90 are compared with 96 to
        // 181.
        EXPECT_EQ(bytes.substr(5, half - 5), bytes.substr(half + 5));
        EXPECT_NE(bytes.find(platform::WideToUtf16LE(LR"({"63":"rb2705"})")), std::string::npos);
    }
}

// The caller hands over the fields and goes on: nothing is made until the writer takes the line.
TEST(XLoggerQueue, AQueuedLineIsMadeOnlyOnceTheWriterTakesIt)
{
    ScratchFolder folder;
    HeldLogger logger(QueuedConfig(folder));
    logger.Open();
    std::atomic<int> made { 0 };
    // The function copies i because it runs after the loop has moved on. It holds made by
    // reference, so the queue must be drained before made goes out of scope, which Close below
    // sees to.
    for (int i = 0; i < 3; ++i)
        logger.WriteMade(1, i, L"M", [&made, i](std::wstring& text, std::wstring&) {
            text = L"line " + std::to_wstring(i);
            ++made;
        });
    EXPECT_EQ(logger.QueueOf().Count(), 3u);
    EXPECT_EQ(made, 0);
    logger.m_release = true;
    logger.Close();
    EXPECT_EQ(made, 3);
    const auto lines = ReadLines(folder.Path() / folder.Files()[0]);
    ASSERT_EQ(lines.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NE(lines[i].find(L"[ line " + std::to_wstring(i)), std::wstring::npos);
}

}  // namespace xlogger_queue_test

namespace xlogger_queue_test {

// The writer's pause between batches lasts through records coming in (they wait for the next
// batch), and Stop ends it at once.
TEST(RecordQueuePause, RecordsWaitForThePauseAndStopEndsIt)
{
    RecordQueue queue;
    std::atomic<bool> paused { false }, ended { false };
    std::thread writer([&] {
        paused = true;
        // Far longer than the 60 seconds allowed below, so the wait can end in time through Stop
        // alone.
        queue.WaitStopped(std::chrono::minutes(10));
        ended = true;
    });
    WaitUntil([&] { return paused.load(); });
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(queue.Push(Veko::Log::LogRecord {}));
    EXPECT_EQ(queue.Count(), 3u);
    queue.Stop();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!ended && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_TRUE(ended);
    writer.join();
    // A stopped queue takes no more records and tells the caller so.
    EXPECT_FALSE(queue.Push(Veko::Log::LogRecord {}));
}

}  // namespace xlogger_queue_test
