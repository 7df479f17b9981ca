// A plug-in strategy hears the simulator's quotes: the staged ZRManage restores a stored
// instance of "EchoStgy" (FileType 2, beside the program in Components) with rb2705 as its data
// key; started through the manager service, the strategy's proxy hands quote pushes to the
// platform's delegate, and its running information shows the price the simulator was told to
// serve, in the quote block's integer units.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "MessageLog.h"
#include "PriceInsideLimits.h"
#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/DatabaseServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/component/StrategyMgrSvcI.h"
#include "sdk/json/reader.h"

namespace strategylivetest {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Veko::Utility::Handle;

template <class Done>
bool WaitFor(Done done, std::chrono::seconds limit = 60s)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

TEST(StrategyLive, APlugInStrategyHearsTheSimulatorsPriceThroughTheDelegate)
{
    frametest::StagedInstallation installation("manage_strategy_live", { "ZRCom", "ZRData", "ZRManage" });
    fs::create_symlink(ECHO_STRATEGY_LIBRARY, installation.Root() / "bin" / "Components" / "libEchoStgy.so");
    fs::create_directories(installation.Root() / "Cfg" / "Strategy");
    std::ofstream(installation.Root() / "Cfg" / "Strategy" / "stgyCfg.json")
        << R"({"StgyGroupList": [{"GroupName": "示例", "StgyItems": [
              {"Name": "EchoStgy", "Index": 1, "Type": 0, "FileType": 2, "FileName": "EchoStgy"}]}]})";

    frametest::QuoteSimulator simulator(installation.Root());
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRCom"));
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
    const auto sessions = Handle<Veko::Interface::SessionMgrI>::DynamicCast(
        installation.Container().GetService(L"Veko.Platform.Service.QuoteSessionMgr"));
    ASSERT_TRUE(sessions);
    const auto session = frametest::LogInDemoSession(*sessions, simulator.Ports());
    ASSERT_TRUE(session);
    ASSERT_EQ(session->GetStatus(), 5);
    Json::Value sync(Json::objectValue);
    sync[L"Sync"] = true;
    ASSERT_TRUE(session->RequestNameTables(sync));
    ASSERT_TRUE(session->CheckNameTable(2000, sync));
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    ASSERT_TRUE(quotes);
    const auto stock = quotes->FindStock(2000, L"rb2705", Json::Value());
    ASSERT_TRUE(stock);

    // The instance a user loaded before, as the store keeps it.
    const auto databases = Veko::Kernel::GetNamedService<Veko::Interface::DatabaseServiceI, L"Database">();
    ASSERT_TRUE(databases);
    Json::Value record(Json::objectValue);
    record[L"StgyInstId"] = L"earlier";
    record[L"StgyName"] = L"EchoStgy";
    record[L"StgyType"] = 0;
    Json::Value key(Json::objectValue);
    key[L"Stock"] = stock->ToJson();
    key[L"DataType"] = L"KLine_Day";
    record[L"DataKeyList"].append(key);
    databases->OpenStorage(L"StrategyMgr")->OpenUnit(L"earlier")->SetData(record);

    Handle<managetest::MessageLog> notices(new managetest::MessageLog({ 58007168, 10000314 }));
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRManage"));
    const auto added = notices->TakeWhen([](const auto& messages) { return !messages.empty(); });
    ASSERT_EQ(added.size(), 1u) << "the stored instance comes back";
    const std::wstring id = added[0].payload[L"StgyId"].asString();
    const auto strategies = Veko::Kernel::GetNamedService<Veko::Interface::StrategyMgrSvcI, L"StrategyMgrSvr">();
    ASSERT_TRUE(strategies);
    strategies->StartInstance(id, Json::Value());

    void* const echo = ::dlopen(ECHO_STRATEGY_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_TRUE(echo) << "loaded by the platform";
    const auto lastNow = reinterpret_cast<long long (*)(const wchar_t*)>(::dlsym(echo, "EchoStgyLastNow"));
    ASSERT_TRUE(lastNow);
    ASSERT_TRUE(WaitFor([&] { return frametest::PriceInsideLimits(*quotes, { *stock }, 1) > 0; })) << "no limits";
    int fixed = frametest::PriceInsideLimits(*quotes, { *stock }, 1);
    if (lastNow(L"rb2705") == fixed) ++fixed;
    // The price goes out to the push subscriptions the simulator holds by then; the strategy's
    // may still be on its way, so the line is repeated until one arrives.
    int rounds = 0;
    EXPECT_TRUE(WaitFor([&] {
        if (rounds++ % 50 == 0) simulator.Say("price rb2705 " + std::to_string(fixed));
        return lastNow(L"rb2705") == fixed;
    })) << "last price written: " << lastNow(L"rb2705") << ", told " << fixed;
    const auto written = notices->TakeWhen([&](const auto& messages) {
        return std::any_of(messages.begin(), messages.end(), [&](const auto& m) {
            return m.id == 10000314 && m.payload[L"StgyId"].asString() == id;
        });
    });
    EXPECT_FALSE(written.empty()) << "its running information was announced";

    notices->RemoveAllMsgs();
    ::dlclose(echo);
    ASSERT_TRUE(installation.Container().UnloadComponent(L"ZRManage"));
}

}  // namespace

}  // namespace strategylivetest
