// A strategy whose OnMsg lets an exception out ends the process as a crash: the host's report
// with the exception's text in the dump folder, and SIGABRT, never a normal exit. This program
// runs no kernel container, so the death test forks a process without other threads.
#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <thread>

#include "StrategyTestKit.h"
#include "kernel/CrashReport.h"
#include "manage/strategy/StrategyInst.h"

namespace strategytest {

namespace {

class ThrowingStrategy : public RecordingStrategy {
public:
    using RecordingStrategy::RecordingStrategy;
    std::int32_t OnMsg(const Veko::Strategy::TMsgParam&) override { throw std::runtime_error("strategy failed in OnMsg"); }
};

class ThrowingFactory : public Veko::Strategy::StrategyFactoryI {
public:
    std::shared_ptr<Veko::Strategy::StrategyI> Create(const Json::Value&) override
    {
        return std::make_shared<ThrowingStrategy>(std::make_shared<StrategyCalls>());
    }
};

void CrashOnAWorker()
{
    Veko::Kernel::InstallCrashHandlers();
    const auto manager = StrategyManager::Instance();
    manager->RegisterStrategyFactory(L"Thrower", std::make_shared<ThrowingFactory>());
    manager->InitStrategyManager();
    const std::wstring id = manager->CreateInstance(L"Thrower", Json::Value());
    manager->StartInstance(id, Json::Value());
    Veko::Strategy::TMsgParam message;
    message.type = 10000851;
    message.option[L"UserData"][L"StrategyID"] = id;
    manager->DispatchStrategyMessage(message);
    std::this_thread::sleep_for(std::chrono::seconds(10));  // the worker ends the process long before
}

TEST(StrategyCrash, AnExceptionOutOfOnMsgLeavesAReportAndEndsByAbort)
{
    StrategyFolder folder("crash");
    folder.WriteCatalogue(Catalogue({ CatalogueGroup(L"示例", { CatalogueItem(L"Thrower", 1) }) }));
    EXPECT_EXIT(CrashOnAWorker(), testing::KilledBySignal(SIGABRT), "");

    std::vector<fs::path> reports;
    for (const auto& entry : fs::directory_iterator(folder.Root() / "Dump")) reports.push_back(entry.path());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].extension(), ".dmp");
    std::ifstream in(reports[0]);
    const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(report.find("std::runtime_error: strategy failed in OnMsg"), std::string::npos) << report.substr(0, 400);
}

}  // namespace

}  // namespace strategytest
