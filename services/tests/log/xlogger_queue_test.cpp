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

std::size_t LineCount(const ScratchFolder& folder, const std::string& name = "VekoApp")
{
    std::size_t lines = 0;
    for (const auto& file : folder.Files())
        if (file.rfind(name + "_", 0) == 0) lines += ReadLines(folder.Path() / file).size();
    return lines;
}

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
    ASSERT_EQ(logger.QueueOf().Count(), 10000u);
    logger.Close();
    EXPECT_EQ(LineCount(folder), 10000u);
}

TEST(XLoggerQueue, WritersWaitAtCapacityAndAllRecordsArrive)
{
    ScratchFolder folder;
    HeldLogger logger(QueuedConfig(folder));
    logger.Open();
    std::thread producer([&] {
        for (std::size_t i = 0; i <= RecordQueue::Capacity; ++i) logger.Write(1, 1, L"M", L"x", L"");
    });
    WaitUntil([&] { return logger.QueueOf().WaitingProducers() == 1; });
    EXPECT_EQ(logger.QueueOf().Count(), RecordQueue::Capacity);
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
    EXPECT_EQ(Veko::Log::LastSequenceInFile(platform::Utf8ToWide(file.string())), 8000u);
    EXPECT_EQ(fs::file_size(file), 8000u * (10 + 33 + 2 + 2));
}

// A manager whose logger "Held" waits for the test before writing.
class HoldingMgr : public Veko::Log::LoggerMgr {
public:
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
