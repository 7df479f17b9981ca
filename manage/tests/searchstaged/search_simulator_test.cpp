// The search service in a process with the staged ZRSvc, ZRCom and ZRData, logged in to the
// quote simulator on 127.0.0.1 with its name tables: once a desktop is announced (10000569), the
// index holds the simulator's instruments and finds them by code, name and initials.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "manage/search/SearchService.h"
#include "platform/codec.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"

namespace searchsimulatortest {

using namespace std::chrono_literals;
using Veko::Utility::Handle;
using Strings = std::vector<std::wstring>;

// The results come back through the reference argument; the id is an in-out argument as well,
// starts at -1 and is not looked at afterwards.
Veko::Interface::SearchResults Search(zrmanage::SearchService& service, const std::wstring& query)
{
    Veko::Interface::SearchResults results;
    std::int32_t id = -1;
    service.Search({}, query, id, results, {});
    return results;
}

// "code:score" of the first `count` results.
Strings First(const Veko::Interface::SearchResults& results, std::size_t count)
{
    // Stops at the shorter of the two lengths, so too few results show up as a failed comparison,
    // not as a read past the end.
    Strings first;
    for (std::size_t i = 0; i < count && i < results.size(); ++i)
        first.push_back(results[i].Code + L":" + std::to_wstring(results[i].Score));
    return first;
}

TEST(SearchOnTheSimulator, TheIndexFindsTheSimulatorsInstrumentsByCodeNameAndInitials)
{
    frametest::StagedInstallation installation("manage_search_simulator", { "ZRCom", "ZRData" });
    // A trade-contract line: without the entity-account manager it lists nothing.
    const std::wstring lines = L"最近选中\r\n快捷键\r\n合约-2000,2100,2200,2300,2400\r\n合约-other,2\r\n交易合约-1,2000\r\n指标\r\n板块\r\n页面\r\n";
    // The stream is binary because the text is already UTF-16LE with its own \r\n; newline
    // translation would put single bytes between the two-byte units. The temporary stream closes
    // at the end of the statement, before anything reads the file.
    std::filesystem::remove(installation.Root() / "Cfg" / "UICfg" / "SearchSvc.ini");
    std::ofstream(installation.Root() / "Cfg" / "UICfg" / "SearchSvc.ini", std::ios::binary) << platform::WideToUtf16LE(lines);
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
    // The name tables are requested and checked for all five markets before the service exists, so
    // the index has instruments to load once the desktop is announced.
    ASSERT_TRUE(session->RequestNameTables(sync));
    for (const int market : { 2000, 2100, 2200, 2300, 2400 }) EXPECT_TRUE(session->CheckNameTable(market, sync)) << market;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    ASSERT_TRUE(quotes);

    Handle<zrmanage::SearchService> service(new zrmanage::SearchService());
    service->Load();
    // Load alone fills nothing. This also proves that the hits found below come from the message
    // posted next.
    EXPECT_TRUE(Search(*service, L"rb2705").empty()) << "empty until a desktop is made";
    PostJsonMsg(zrmanage::MsgDesktopCreated, Json::Value());
    Veko::Interface::SearchResults found;
    // The message is posted, so the index fills at some later moment. The loop keeps the last
    // answer in found, and the assertion after it tells a hit from a timeout.
    const auto until = std::chrono::steady_clock::now() + 60s;
    while ((found = Search(*service, L"rb2705")).empty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(10ms);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].Code, L"rb2705");
    EXPECT_EQ(found[0].Name, L"螺纹钢2705");
    EXPECT_EQ(found[0].Category, quotes->GetExchangeName(2000));
    // Without this, the comparison above would also pass if both names were empty.
    EXPECT_FALSE(found[0].Category.empty());
    EXPECT_EQ(found[0].Target, L"rb2705");
    EXPECT_EQ(found[0].MarketID, 2000);
    EXPECT_EQ(found[0].Kind, 1);
    // Zero is the score of the complete code. The queries below expect 7 for the start of a code,
    // 13 for the start of a name, 14 for the initials and 22 for the end of a code.
    EXPECT_EQ(found[0].Score, 0);

    const Strings rb { L"rb2701", L"rb2705", L"rb2710" };
    const auto codesAt = [](const Veko::Interface::SearchResults& results, int score) {
        Strings codes;
        for (const auto& item : results)
            if (item.Score == score) codes.push_back(item.Code);
        return codes;
    };
    const auto byCode = Search(*service, L"rb");
    EXPECT_EQ(First(byCode, 3), (Strings { L"rb2701:7", L"rb2705:7", L"rb2710:7" }));
    // Initials match in either case: 螺纹钢 has the initials LWG, and LW and lw must give the same
    // three contracts and scores.
    for (const std::wstring query : { L"LW", L"lw" }) {
        const auto bySpell = Search(*service, query);
        EXPECT_EQ(First(bySpell, 3), (Strings { L"rb2701:14", L"rb2705:14", L"rb2710:14" })) << query;
    }
    EXPECT_EQ(First(Search(*service, L"螺纹"), 3), (Strings { L"rb2701:13", L"rb2705:13", L"rb2710:13" }));

    // Every 2705 contract of the simulator, as a suffix of its code.
    Strings months;
    for (const int market : { 2000, 2100, 2200, 2300, 2400 }) {
        // The expected codes come from the quote service, market by market in the order of the
        // category line, so the comparison below fixes the order of equal scores as well as their
        // number.
        const auto keys = quotes->GetMarketStocks(market);
        for (const auto& key : *keys)
            if (key.VKCode.size() > 4 && key.VKCode.ends_with(L"2705")) months.push_back(key.VKCode);
    }
    // Keeps the next comparison from passing on two empty or nearly empty lists.
    ASSERT_GE(months.size(), 3u);
    EXPECT_EQ(codesAt(Search(*service, L"2705"), 22), months);
    EXPECT_TRUE(service->Data().TradeContractItems()->empty());

    // Sixty picks with distinct codes, rb2700 to rb2759, go in and 51 stay. The oldest nine fall
    // off the front, so the list runs from rb2709 to rb2759 with the newest at the back.
    for (int i = 0; i < 60; ++i) {
        Veko::Interface::SearchResultItem pick = found[0];
        pick.Code = L"rb" + std::to_wstring(2700 + i);
        service->AddRecentPick(pick);
    }
    ASSERT_EQ(service->RecentPicks().size(), 51u);
    EXPECT_EQ(service->RecentPicks().front().Code, L"rb2709");
    EXPECT_EQ(service->RecentPicks().back().Code, L"rb2759");
}

}  // namespace searchsimulatortest
