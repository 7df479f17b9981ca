// The mini quote list as the combined window hosts it, against the quote simulator run as its
// own program (`vksim quote` on 127.0.0.1, manual clock, a generated universe of 200
// instruments, requests logged as JSON): the staged ZRSvc, ZRCom and ZRData in process, a
// default quote session logged in as demo with its name tables, and the list's subscriber going
// through the real subscription service, so that the simulator's request log shows what the
// list subscribed and the simulator's fixed prices come back as pushes.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "PriceInsideLimits.h"
#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "charts/combo/CWWndCombo.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/minilist/MiniQuotationListWrap.h"
#include "charts/minilist/QLRow.h"
#include "platform/afx/afxwin.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/json/reader.h"
#include "sdk/util/ItemData.h"
#include "sdk/quote/Block.h"

extern char** environ;

// Its own namespace: the folder's tests are compiled together in batches.
namespace mini_list_live_test {

using namespace std::chrono_literals;
namespace hl = platform::headless;
using Veko::STKPTR;
using Veko::Utility::Handle;

// `vksim universe --instruments 200` into a file; false when it did not run well.
bool MiniLiveWriteUniverse(const std::filesystem::path& file)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> args { FRAME_VKSIM, "universe", "--instruments", "200" };
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const bool spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Json::Value MiniLiveReadJson(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Json::Value value;
    Json::Reader().parseUtf8(bytes, value);
    return value;
}

// The instruments the push subscriptions of the log leave subscribed: field 7 "3" clears,
// "2" removes the listed pairs (2 = market, 3 = code), anything else adds them.
std::set<std::wstring> MiniLiveSubscribed(const std::filesystem::path& log)
{
    std::set<std::wstring> codes;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        Json::Value entry;
        if (!Json::Reader().parseUtf8(line, entry) || entry[L"type"].asInt() != 184) continue;
        std::wstring mode;
        std::vector<std::wstring> listed;
        for (const auto& field : entry[L"fields"]) {
            const int number = field[0].asInt();
            if (number == 7) mode = field[1].asString();
            if (number == 3) listed.push_back(field[1].asString());
        }
        if (mode == L"3") codes.clear();
        for (const auto& code : listed) {
            if (mode == L"2") codes.erase(code);
            else codes.insert(code);
        }
    }
    return codes;
}

// The installation, the simulator and the session, shared by the tests: in one process, the
// subscriptions of a window made under a second installation never reach the simulator.
struct MiniLiveMarket {
    void Start()
    {
        universeFile = installation.Root() / "universe.json";
        ASSERT_TRUE(MiniLiveWriteUniverse(universeFile));
        logFile = installation.Root() / "requests.jsonl";
        simulator = std::make_unique<frametest::QuoteSimulator>(
            installation.Root(), "0",
            std::vector<std::string> { "--clock", "manual", "--universe", universeFile.string(), "--log-json",
                                       logFile.string() });
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRCom"));
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
        sessions = Handle<Veko::Interface::SessionMgrI>::DynamicCast(
            installation.Container().GetService(L"Veko.Platform.Service.QuoteSessionMgr"));
        ASSERT_TRUE(sessions);
        const auto ports = simulator->Ports();
        ASSERT_GT(ports.first, 0);
        session = frametest::LogInDemoSession(*sessions, ports);
        ASSERT_TRUE(session);
        ASSERT_EQ(session->GetStatus(), 5) << session->GetSessionInfo().toStyledString();

        // The first thirty instruments of the universe, in a block of the quote data.
        const Json::Value universe = MiniLiveReadJson(universeFile);
        std::set<int> markets;
        for (const auto& variety : universe[L"Varieties"])
            for (const auto& code : variety[L"Contracts"])
                if (stocks.size() < 30) {
                    stocks.emplace_back(variety[L"Market"].asInt(), code.asString());
                    markets.insert(variety[L"Market"].asInt());
                }
        ASSERT_EQ(stocks.size(), 30u);
        ASSERT_EQ(stocks[1].VKCode, L"rb2705");
        Json::Value sync(Json::objectValue);
        sync[L"Sync"] = true;
        ASSERT_TRUE(session->RequestNameTables(sync));
        for (const int market : markets) ASSERT_TRUE(session->CheckNameTable(market, sync)) << market;
        const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
        ASSERT_TRUE(quotes);
        quotes->GetOrCreateBlock(L"LIVE_THIRTY")->SetStocks(stocks);
        GetWndMsgAgent();
        GetUIPropertyMgr();
        started = true;
    }
    ~MiniLiveMarket()
    {
        if (session) {
            session->Logout(Json::Value());
            sessions->DestroySession(session->GetSessionID());
        }
    }

    frametest::StagedInstallation installation { "charts_minilist_live", { "ZRCom", "ZRData" } };
    std::filesystem::path universeFile;
    std::filesystem::path logFile;
    std::unique_ptr<frametest::QuoteSimulator> simulator;
    Handle<Veko::Interface::SessionMgrI> sessions;
    Handle<Veko::Interface::SessionI> session;
    std::vector<STKPTR> stocks;
    bool started { false };
};

// The three leading rb contracts' shared price band, or rb2705's alone.
int PriceInsideLimits(const std::vector<std::wstring>& codes, int room)
{
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    std::vector<STKPTR> stocks;
    for (const auto& code : codes) stocks.emplace_back(2000, code);
    return quotes ? frametest::PriceInsideLimits(*quotes, stocks, room) : 0;
}

class MiniListLive : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        market = new MiniLiveMarket;
        market->Start();
    }
    static void TearDownTestSuite()
    {
        delete market;
        market = nullptr;
        hl::PumpUntilIdle();
    }
    void SetUp() override
    {
        ASSERT_TRUE(market && market->started);
        page.CreateEx(0, AfxDefaultWndClass(), L"page", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1000, 600, HWND(),
                      HMENU());
        persistentId = SaveJsonDataUnit(Json::Value(Json::objectValue));
        transientId = SaveJsonDataUnit(Json::Value(Json::objectValue));
        window = Handle<CWWndCombo>(new CWWndCombo({ { L"Type", L"VekoKLine" },
                                                    { L"PageHwnd", std::to_wstring(page.GetSafeHwnd().value) },
                                                    { L"PersistentDataID", persistentId },
                                                    { L"TransientDataID", transientId },
                                                    { L"PageID", L"page1" } }));
        ASSERT_NE(window->m_pQuotationList, nullptr);
        wrap = window->m_pQuotationList;
        window->m_showQuotationList = true;
        window->SetParent(page.GetSafeHwnd());
        window->Show(true);
        // Ten rows: the selector and the header (44) and ten rows of 44.
        window->Move(0, 0, 1000, 484);
        wrap->List().SetSource(L"LIVE_THIRTY");
        wrap->Resubscribe();
        hl::PumpUntilIdle();
    }
    void TearDown() override
    {
        if (window) window->PreDestroy({});
        hl::PumpUntilIdle();
        window = {};
        page.DestroyWindow();
        hl::PumpUntilIdle();
        for (const std::wstring& id : { persistentId, transientId })
            if (!id.empty() && market) market->installation.Container().UnregisterService(id);
    }

    CMiniQuotationList& List() { return wrap->List(); }
    // Pumps the user-interface thread until `done` or 20 seconds.
    bool PumpUntil(const std::function<bool()>& done)
    {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (!done() && std::chrono::steady_clock::now() < until) {
            hl::PumpUntilIdle();
            std::this_thread::sleep_for(10ms);
        }
        return done();
    }
    // What is on its way arrives.
    void Settle()
    {
        for (int i = 0; i < 25; ++i) {
            std::this_thread::sleep_for(20ms);
            hl::PumpUntilIdle();
        }
    }
    std::set<std::wstring> Codes(std::size_t first, std::size_t count) const
    {
        std::set<std::wstring> codes;
        for (std::size_t i = first; i < first + count; ++i) codes.insert(market->stocks[i].VKCode);
        return codes;
    }
    bool SubscribedAre(const std::set<std::wstring>& codes)
    {
        const bool done = PumpUntil([&] { return MiniLiveSubscribed(market->logFile) == codes; });
        if (!done)
            for (const std::wstring& code : MiniLiveSubscribed(market->logFile)) ADD_FAILURE() << "subscribed " << platform::WideToUtf8(code);
        return done;
    }
    QLRow* RowOf(const std::wstring& code)
    {
        for (QLRow* row : List().Rows())
            if (row->m_stock.VKCode == code) return row;
        return nullptr;
    }
    int IndexOf(const std::wstring& code) const
    {
        const auto& shown = wrap->List().Stocks();
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (shown[i].VKCode == code) return static_cast<int>(i);
        return -1;
    }

    static MiniLiveMarket* market;
    CWnd page;
    std::wstring persistentId;
    std::wstring transientId;
    Handle<CWWndCombo> window;
    CMiniQuotationListWrap* wrap { nullptr };
};

MiniLiveMarket* MiniListLive::market = nullptr;

TEST_F(MiniListLive, SubscribesTheVisibleRowsFollowsTheArrowAndRepaintsAPricedRowOnly)
{
    ASSERT_EQ(List().m_visibleRows, 10);
    ASSERT_EQ(List().Stocks().size(), 30u);
    EXPECT_TRUE(SubscribedAre(Codes(0, 10))) << "exactly the ten visible codes";

    // A Down arrow on the last row moves the set by one.
    List().Rows()[9]->Select();
    ASSERT_EQ(List().GetSelectedRowIndex(), 9);
    EXPECT_EQ(wrap->OnKeyDown(VK_DOWN, 1, 0), 1);
    EXPECT_EQ(List().m_firstVisible, 1);
    EXPECT_TRUE(SubscribedAre(Codes(1, 10))) << "the set moved by one";

    // The quotes of the new set have come and painted; then one price is fixed.
    Settle();
    QLRow* row = RowOf(L"rb2705");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->m_item);
    ASSERT_EQ(row->m_item->PriceRate, 1);
    int fixed = PriceInsideLimits({ L"rb2705" }, 1);
    ASSERT_GT(fixed, 0) << "no limits for rb2705";
    if (fixed == row->m_lastPrice) ++fixed;
    const platform::PixelBuffer before = hl::CaptureWindow(page.GetSafeHwnd());
    market->simulator->Say("price rb2705 " + std::to_string(fixed));
    ASSERT_TRUE(PumpUntil([&] { return row->m_lastPrice == fixed; })) << "the push did not reach the row";
    Settle();
    EXPECT_EQ(QLFormatPrice(row->m_lastPrice, row->m_item->PriceRate, row->m_item->Deci), std::to_wstring(fixed));
    EXPECT_TRUE(row->m_flashing);
    const platform::PixelBuffer after = hl::CaptureWindow(page.GetSafeHwnd());
    const RECT band = *row->GetRect();
    int changed = 0;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x)
            if (before.at(x, y) != after.at(x, y)) {
                ++changed;
                ASSERT_TRUE(y >= band.top && y < band.bottom) << "outside the row: " << x << "," << y;
            }
    EXPECT_GT(changed, 0);
}

TEST_F(MiniListLive, ALastPriceClickSortsWhenTheFieldAnswerArrives)
{
    ASSERT_TRUE(SubscribedAre(Codes(0, 10)));
    // rb2701, rb2705 and rb2710 lead the block; their prices put them in another order either
    // way: rb2705, rb2701, rb2710 rising.
    ASSERT_TRUE(PumpUntil([&] { return PriceInsideLimits({ L"rb2701", L"rb2705", L"rb2710" }, 50) > 0; }))
        << "the three instruments' limits did not arrive or leave no room";
    const int middle = PriceInsideLimits({ L"rb2701", L"rb2705", L"rb2710" }, 50);
    market->simulator->Say("price rb2701 " + std::to_string(middle));
    market->simulator->Say("price rb2705 " + std::to_string(middle - 50));
    market->simulator->Say("price rb2710 " + std::to_string(middle + 50));
    ASSERT_TRUE(PumpUntil([&] {
        const QLRow* first = RowOf(L"rb2701");
        const QLRow* second = RowOf(L"rb2705");
        const QLRow* third = RowOf(L"rb2710");
        return first && second && third && first->m_lastPrice == middle && second->m_lastPrice == middle - 50 &&
               third->m_lastPrice == middle + 50;
    })) << "the fixed prices did not reach the rows";
    Settle();
    const auto byPrice = [&] {
        const int low = IndexOf(L"rb2705"), middle = IndexOf(L"rb2701"), high = IndexOf(L"rb2710");
        return (low < middle && middle < high) || (high < middle && middle < low);
    };
    ASSERT_FALSE(byPrice());

    // The header's 最新价 caption, in page coordinates.
    const RECT column = List().m_title.m_columns.at(1).rect;
    const RECT header = *List().m_title.GetRect();
    POINT at { (column.left + column.right) / 2, (header.top + header.bottom) / 2 };
    List().PointToHost(&at);
    EXPECT_EQ(wrap->OnLButtonDown(0, at), 1);
    // The click only asks the service: the order waits for its answer.
    EXPECT_FALSE(byPrice());
    ASSERT_TRUE(PumpUntil([&] { return !wrap->m_sortRequestId.empty(); })) << "no field request went out";
    EXPECT_EQ(List().m_sortColumn, 1);
    EXPECT_TRUE(PumpUntil(byPrice)) << "no sort by the answer's prices";
    EXPECT_EQ(List().m_title.m_arrowColumn, 1);
}

}  // namespace mini_list_live_test
