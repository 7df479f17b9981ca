// The hot ranking engine against the quote simulator run as its own program (`vksim quote
// --panels --clock manual` with the files of its --install-root): the staged ZRSvc, ZRCom and
// ZRData in process, a default session logged in as demo with its name tables, the
// installation's market collections in the shared data tree as the host puts them there, and
// the field requests answered through the real subscription service.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "QuoteSimulator.h"
#include "QuoteTextCatcher.h"
#include "StagedInstallation.h"
#include "frame/pages/DlgDesktop.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "rankings/HotRankingEngine.h"
#include "rankings/RankingScopeCache.h"
#include "rankings/RankingValues.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/json/reader.h"
#include "sdk/quote/Block.h"
#include "sdk/window/QuoteSubscriber.h"
#include "shell/QuoteOptions.h"
#include "support/ZRFuncStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace hotrankinglivetest {

using namespace std::chrono_literals;
using Veko::STKPTR;
using Veko::Utility::Handle;
namespace hl = platform::headless;

using TextCatcher = frametest::QuoteTextCatcher;

Json::Value ReadJson(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    Json::Value value;
    Json::Reader().parseUtf8(bytes, value);
    return value;
}

double ChangePercent(const Veko::DynItemData& quote)
{
    return quote.LastClear != 0 ? (static_cast<double>(quote.Now) - quote.LastClear) / quote.LastClear : 0;
}

class HotRankingLive : public testing::Test {
protected:
    void SetUp() override
    {
        zrfunc::ClearScopeCache();
        zrfunc::PriceChangeMode = 1;
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRCom"));
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
        sessions = Handle<Veko::Interface::SessionMgrI>::DynamicCast(
            installation.Container().GetService(L"Veko.Platform.Service.QuoteSessionMgr"));
        ASSERT_TRUE(sessions);
        const auto ports = simulator.Ports();
        ASSERT_GT(ports.first, 0);
        // The host's start: the Business.json the simulator wrote before listening as the KRLP tree.
        const Json::Value business = ReadJson(root / "Cfg" / "Business.json");
        ASSERT_TRUE(business[L"Veko"][L"Quote"][L"Common"][L"MarketCollections"].isObject());
        installation.Container().SetJPathValue(L"jpath://KRLP", business);
        session = frametest::LogInDemoSession(*sessions, ports);
        ASSERT_TRUE(session);
        ASSERT_EQ(session->GetStatus(), 5) << session->GetSessionInfo().toStyledString();
        Json::Value sync(Json::objectValue);
        sync[L"Sync"] = true;
        ASSERT_TRUE(session->RequestNameTables(sync));
        for (const int market : { 2000, 2100, 2200, 2300, 2400, 3000 })
            ASSERT_TRUE(session->CheckNameTable(market, sync)) << market;
        quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
        ASSERT_TRUE(quotes);
        quotes->ReloadBlocks();
        catcher->Subscribe();

        frame.CreateEx(0, AfxDefaultWndClass(), L"frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 400, 300, HWND(),
                       HMENU());
        ASSERT_TRUE(desktop.CreateAsChild(&frame));
        window->SetType(L"HotSortWindow");
        window->Attach();
        engine = std::make_unique<zrfunc::HotRankingEngine>();
        engine->SetNotifyTarget(desktop.GetSafeHwnd(), Handle<Veko::Interface::ContentWindowI>(window.get()));
    }
    void TearDown() override
    {
        catcher->Unsubscribe();
        engine.reset();
        window->Detach();
        desktop.DestroyWindow();
        frame.DestroyWindow();
        hl::PumpUntilIdle();
        if (session) {
            session->Logout(Json::Value());
            sessions->DestroySession(session->GetSessionID());
        }
        zrfunc::ClearScopeCache();
        zrfunc::ResetQuoteOptionsForTesting();
    }
    std::vector<int> Notices()
    {
        hl::PumpUntilIdle();
        std::vector<int> codes;
        for (const auto& got : window->received)
            if (got.message == zrfunc::HotRankingNoticeMsg && got.words.size() == 3) codes.push_back(got.words[0]);
        window->received.clear();
        return codes;
    }
    // Waits for the request's answer and hands its key to the engine, as the page does.
    void Arrive(const std::wstring& key)
    {
        ASSERT_TRUE(catcher->WaitFor(key, 20s)) << platform::WideToUtf8(key);
        engine->OnRankingData(key);
    }

    frametest::StagedInstallation installation { "quotefunc_rankings_live", { "ZRCom", "ZRData" } };
    std::filesystem::path root { installation.Root() };
    frametest::QuoteSimulator simulator { root, "0",
                                          { "--clock", "manual", "--panels", "--install-root", root.string(), "--force" } };
    Handle<Veko::Interface::SessionMgrI> sessions;
    Handle<Veko::Interface::SessionI> session;
    Handle<Veko::Interface::BaseQuoteDataSvcI> quotes;
    Handle<TextCatcher> catcher { new TextCatcher };
    CWnd frame;
    CDlgDesktop desktop;
    Handle<zrfunctest::RecordingContentWindow> window { new zrfunctest::RecordingContentWindow };
    std::unique_ptr<zrfunc::HotRankingEngine> engine;
};

TEST_F(HotRankingLive, DomesticAndForeignScopesRankOnTheSimulatorsQuotes)
{
    // The domestic scope: the main-contract block, one contract per variety.
    const auto block = quotes->FindBlock(L"Special_1000");
    ASSERT_TRUE(block);
    EXPECT_TRUE(engine->BuildScopeList(zrfunc::DomesticFuturesScope).empty());
    const auto& entries = engine->Entries();
    ASSERT_EQ(entries.size(), block->GetStocks().size());
    ASSERT_GE(entries.size(), 5u);
    std::set<std::pair<int, std::wstring>> varieties;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].Stock, block->GetStocks()[i]);
        ASSERT_TRUE(entries[i].Item);
        varieties.emplace(entries[i].Stock.MarketID, zrfunc::VarietyPrefix(entries[i].Item->BRCode));
    }
    EXPECT_EQ(varieties.size(), entries.size()) << "one main contract per variety";

    // The futures page's fields for the list: the answer's key comes back as a text.
    const std::wstring key = engine->RequestRanking(13, L"");
    ASSERT_FALSE(key.empty());
    Notices();
    Arrive(key);
    EXPECT_EQ(Notices(), std::vector<int> { 2046 });

    // The day's rise, by the simulator's quotes as the data service holds them.
    engine->SortByCategory(1, false);
    double best = -1e9;
    std::wstring bestCode;
    for (const zrfunc::HotRankEntry& entry : engine->Entries()) {
        ASSERT_EQ(entry.MarketState, engine->Entries()[0].MarketState) << "one market state for the comparison";
        Veko::DynItemData quote;
        ASSERT_GT(quotes->CopyQuote(entry.Stock, &quote, sizeof quote), 0);
        ASSERT_NE(quote.Now, 0) << platform::WideToUtf8(entry.Stock.VKCode);
        if (ChangePercent(quote) > best) {
            best = ChangePercent(quote);
            bestCode = entry.Stock.VKCode;
        }
    }
    EXPECT_EQ(engine->Entries()[0].Stock.VKCode, bestCode);

    // Ten o'clock of the day session: most contracts moved over the last five minutes by a
    // fraction of a percent, and their volume ratios are their own, night markets' too.
    int moved = 0, ratios = 0;
    for (const zrfunc::HotRankEntry& entry : engine->Entries()) {
        int decimals = 2;
        const double rise = zrfunc::RankingValue(entry, 3, decimals);
        moved += rise != 0 && std::fabs(rise) < 1 ? 1 : 0;
        const double ratio = zrfunc::RankingValue(entry, 8, decimals);
        ratios += ratio != 1.0 && ratio != zrfunc::NoRankingValue ? 1 : 0;
    }
    const int all = static_cast<int>(engine->Entries().size());
    EXPECT_GE(moved * 2, all) << moved << " of " << all << " moved";
    EXPECT_EQ(ratios, all);

    // The foreign scope: the simulator's one foreign variety, CL, by its answered volumes.
    const std::set<std::wstring> keys = engine->BuildScopeList(zrfunc::ForeignFuturesScope);
    ASSERT_EQ(keys.size(), 1u);
    Arrive(*keys.begin());
    ASSERT_EQ(engine->Entries().size(), 1u);
    EXPECT_EQ(engine->Entries()[0].Stock.MarketID, 3000);
    EXPECT_EQ(engine->Entries()[0].Stock.VKCode.rfind(L"CL", 0), 0u) << platform::WideToUtf8(engine->Entries()[0].Stock.VKCode);
    EXPECT_EQ(Notices(), std::vector<int> { 2045 });
}

}  // namespace hotrankinglivetest
