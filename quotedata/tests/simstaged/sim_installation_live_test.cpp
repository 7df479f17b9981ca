// The quote data services against the files `vksim quote --install-root --info-port` writes:
// the staged ZRSvc, ZRCom and ZRData in process, a default session logged in as demo with its
// name tables, the domestic main-contract block loaded from Cfg/Block, and a field request for
// the five-minute rise answered through the real subscription service.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include "QuoteSimulator.h"
#include "QuoteTextCatcher.h"
#include "StagedInstallation.h"
#include "platform/codec.h"
#include "platform/ini.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/quote/Block.h"
#include "sdk/window/QuoteSubscriber.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace siminstallationlivetest {

using namespace std::chrono_literals;
using Veko::STKPTR;
using Veko::Utility::Handle;

using TextCatcher = frametest::QuoteTextCatcher;

// "n=MARKET,CODE" lines of the block file, as stocks, in order.
std::vector<STKPTR> BlockFileStocks(const std::filesystem::path& file)
{
    std::vector<wchar_t> buffer(65536);
    const DWORD n = GetPrivateProfileSectionW(L"国内期货主力", buffer.data(), DWORD(buffer.size()), file.wstring().c_str());
    std::vector<STKPTR> stocks;
    for (DWORD at = 0; at < n && buffer[at];) {
        const std::wstring line(buffer.data() + at);
        at += DWORD(line.size() + 1);
        const std::size_t equals = line.find(L'='), comma = line.find(L',');
        if (comma == std::wstring::npos) continue;
        stocks.emplace_back(std::stoi(line.substr(equals + 1, comma - equals - 1)), line.substr(comma + 1));
    }
    return stocks;
}

TEST(SimInstallationLive, TheMainContractBlockLoadsAndAFiveMinuteRiseRequestCompletes)
{
    frametest::StagedInstallation installation("quotedata_sim_installation_live", { "ZRCom", "ZRData" });
    const auto root = installation.Root();
    frametest::QuoteSimulator simulator(root, "0",
                                        { "--clock", "manual", "--install-root", root.string(), "--force",
                                          "--info-port", "0", "--info-port-file", (root / "info.port").string() });
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRCom"));
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
    const auto sessions = Handle<Veko::Interface::SessionMgrI>::DynamicCast(
        installation.Container().GetService(L"Veko.Platform.Service.QuoteSessionMgr"));
    ASSERT_TRUE(sessions);
    const auto ports = simulator.Ports();
    ASSERT_GT(ports.first, 0);
    const auto session = frametest::LogInDemoSession(*sessions, ports);
    ASSERT_TRUE(session);
    ASSERT_EQ(session->GetStatus(), 5) << session->GetSessionInfo().toStyledString();
    Json::Value sync(Json::objectValue);
    sync[L"Sync"] = true;
    ASSERT_TRUE(session->RequestNameTables(sync));
    for (const int market : { 2000, 2100, 2200, 2300, 2400 }) ASSERT_TRUE(session->CheckNameTable(market, sync)) << market;

    // The block the rankings' domestic scope reads, as the login's block step loads it.
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    ASSERT_TRUE(quotes);
    quotes->ReloadBlocks();
    const auto block = quotes->FindBlock(L"Special_1000");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->GetName(), L"国内期货主力");
    const std::vector<STKPTR> listed = BlockFileStocks(root / "Cfg" / "Block" / "1000.ini");
    ASSERT_EQ(listed.size(), 9u);  // one per domestic variety of the built-in universe
    std::vector<std::pair<int, std::wstring>> expected, loaded;
    for (const STKPTR& s : listed) expected.emplace_back(s.MarketID, s.VKCode);
    for (const STKPTR& s : block->GetStocks()) loaded.emplace_back(s.MarketID, s.VKCode);
    EXPECT_EQ(loaded, expected);

    // Two codes' five-minute rise: the request's id comes back as a text once answered, and the
    // answer filled each one's extension record (five-minute rise at 16, five days' volume at 24).
    Handle<TextCatcher> catcher(new TextCatcher);
    catcher->Subscribe();
    const auto subscriptions =
        Veko::Kernel::GetNamedService<Veko::Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">();
    ASSERT_TRUE(subscriptions);
    const std::set<STKPTR> stocks { STKPTR(2000, L"rb2705"), STKPTR(2100, L"i2705") };
    const std::wstring task = subscriptions->GetQuoteFields(stocks, { L"Field.BaseQuote.5MinUp" }, Json::Value());
    ASSERT_FALSE(task.empty());
    EXPECT_TRUE(catcher->WaitFor(task, 20s)) << platform::WideToUtf8(task);
    for (const STKPTR& stock : stocks) {
        unsigned char record[48] = {};
        ASSERT_GT(quotes->CopyItemDataByKind(2, stock, record, sizeof record), 0) << platform::WideToUtf8(stock.VKCode);
        double fiveDayVolume = 0;
        std::memcpy(&fiveDayVolume, record + 24, sizeof fiveDayVolume);
        EXPECT_GT(fiveDayVolume, 0) << platform::WideToUtf8(stock.VKCode);
    }
    catcher->Unsubscribe();
    session->Logout(Json::Value());
    sessions->DestroySession(session->GetSessionID());
}

}  // namespace siminstallationlivetest
