// The K-line data download dialog over the real services: the staged ZRSvc, ZRCom and ZRData
// in process, a quote session logged in to `vksim quote --clock manual` on 127.0.0.1, and a
// user market tree of one category holding a block of the test's own. The simulator's request
// log shows the history requests the dialog made.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "market/calendar.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/json/reader.h"
#include "sdk/quote/Block.h"
#include "tools/dialogs/DlgDataDownload.h"

namespace staged_data_download_test {

using namespace std::chrono_literals;
using Veko::Utility::Handle;
namespace hl = platform::headless;

// Ticks instruments in the download dialog and checks that the simulator was asked once for the
// day bars of each. SetUp depends on its order: components, simulator clock, login, name tables,
// the block, and last the market file that refers to the block. The test then works the tree by
// mouse clicks and starts the download. The proof is read from the simulator's log, which may lag
// behind the dialog, so the test polls it.
constexpr int TradingDay = 20261229;
// Used both to create the block and as the Identity in the market file. If the two differed, the
// tree's leaf would not lead to the instruments set here.
const wchar_t* const BlockId = L"CUSTOM_BLOCK_ID_77";

// The day-bar history requests of the log: the code of each, in order.
std::vector<std::wstring> DayBarRequests(const std::filesystem::path& log)
{
    std::vector<std::wstring> codes;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        Json::Value entry;
        // Skips a line that does not parse, such as one the simulator is still writing when the
        // log is read. A later poll reads the file again from the start.
        if (!Json::Reader().parseUtf8(line, entry)) continue;
        std::map<int, std::wstring> fields;
        // Turns the list of number and value pairs into a map. A field that is absent then reads
        // as an empty string and fails the comparison below.
        for (const auto& field : entry[L"fields"]) fields[field[0].asInt()] = field[1].asString();
        // An entry with the fields 1 = 13, 2 = 0 and 4 = rb2705 adds rb2705; another value in
        // field 1 or 2 leaves the entry out.
        if (fields[1] == L"13" && fields[2] == L"0") codes.push_back(fields[4]);
    }
    return codes;
}

std::wstring Text(CWnd& dialog, int id)
{
    CString text;
    dialog.GetDlgItemText(id, text);
    return text.GetString();
}

// A click on an item's check box, apart from the last click in time: two on one place would
// make a double click.
void ClickBox(CTreeCtrl& tree, HTREEITEM item)
{
    hl::AdvanceClock(1000);
    RECT label {};
    // TRUE asks for the rectangle of the text alone, so 10 pixels left of it falls on the check
    // box. The item must be showing, with its parents expanded, or there is no rectangle to click.
    tree.GetItemRect(item, &label, TRUE);
    POINT at { label.left - 10, (label.top + label.bottom) / 2 };
    ::ClientToScreen(tree.GetSafeHwnd(), &at);
    hl::Click(at.x, at.y);
    hl::PumpUntilIdle();
}

// A null parent means the top level. An index past the last item gives null: with one block under
// the category, index 1 returns null.
HTREEITEM Child(CTreeCtrl& tree, HTREEITEM parent, int index)
{
    HTREEITEM item = parent ? tree.GetChildItem(parent) : tree.GetRootItem();
    for (int i = 0; i < index && item; ++i) item = tree.GetNextSiblingItem(item);
    return item;
}

class StagedDataDownload : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRCom"));
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
        // The simulator's clock is manual, so the test sets it to the trading day before the
        // session logs in.
        ASSERT_TRUE(simulator.Tell("time " + std::to_string(sim::market::TimeOf(TradingDay, 10 * 60))));
        const auto ports = simulator.Ports();
        ASSERT_GT(ports.first, 0) << "the simulator wrote no ports";
        const auto sessions = Handle<Veko::Interface::SessionMgrI>::DynamicCast(
            installation.Container().GetService(L"Veko.Platform.Service.QuoteSessionMgr"));
        ASSERT_TRUE(sessions);
        session = frametest::LogInDemoSession(*sessions, ports);
        ASSERT_TRUE(session);
        ASSERT_EQ(session->GetStatus(), 5);
        Json::Value sync(Json::objectValue);
        sync[L"Sync"] = true;
        // The tables must be in before the block is built, as FindStock looks the codes up in
        // them.
        ASSERT_TRUE(session->RequestNameTables(sync));
        ASSERT_TRUE(session->CheckNameTable(2000, sync));
        quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
        ASSERT_TRUE(quotes);

        // The block: three instruments, one the tables do not know.
        const auto block = quotes->GetOrCreateBlock(BlockId);
        ASSERT_TRUE(block);
        block->SetName(L"下载板块");
        std::vector<Veko::STKPTR> stocks;
        for (const wchar_t* code : { L"rb2705", L"rb2710", L"cu2702", L"zz9999" }) {
            const auto found = quotes->FindStock(2000, code, Json::Value());
            // A code that is not found still goes into the block as a bare market and code. The
            // block thus holds four entries, and the dialog has to leave out zz9999 itself.
            stocks.push_back(found ? *found : Veko::STKPTR(2000, code));
        }
        block->SetStocks(stocks);
        // The stream is a temporary that closes at the end of the statement, so LoadUserMarket
        // finds the whole file. The leaf named "--" is there to show that the tree gives it no
        // item.
        std::ofstream(installation.Root() / "Cfg" / "UserMarket.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?><Root><FileInfo><MenuName>m</MenuName><Name>UserMarket</Name>"
               "<Code>c</Code></FileInfo><Nodes><Node Category=\"Branch\"><MenuName>国内期货</MenuName><Nodes>"
               "<Node Category=\"Leaf\"><MenuName>--</MenuName></Node>"
               "<Node Category=\"Leaf\"><MenuName>下载板块</MenuName><Block Identity=\""
            << platform::WideToUtf8(BlockId) << "\"><Name>下载板块</Name></Block></Node>"
               "</Nodes></Node></Nodes></Root>";
        ASSERT_TRUE(quotes->LoadUserMarket());
    }

    // The order of these members matters. The simulator needs the installation's root and the log
    // path when it is built. On the way out the handles are released first, then the simulator
    // goes, and the installation last.
    frametest::StagedInstallation installation { "tools_data_download_staged", { "ZRCom", "ZRData" } };
    std::filesystem::path log { installation.Root() / "requests.jsonl" };
    frametest::QuoteSimulator simulator { installation.Root(), "0", { "--clock", "manual", "--log-json", log.string() } };
    Handle<Veko::Interface::SessionI> session;
    Handle<Veko::Interface::BaseQuoteDataSvcI> quotes;
};

TEST_F(StagedDataDownload, ThreeTickedInstrumentsGiveThreeDayBarRequests)
{
    zrtools::CDlgDataDownload dialog;
    ASSERT_TRUE(dialog.CreateIndirect(&zrtools::CDlgDataDownload::Template(), nullptr));
    dialog.ShowWindow(SW_SHOW);
    hl::PumpUntilIdle();
    EXPECT_EQ(Text(dialog, zrtools::CDlgDataDownload::StatusId), L"请先选择下载数据类型和品种。");
    CTreeCtrl& tree = dialog.StockTree();
    const HTREEITEM category = tree.GetRootItem();
    ASSERT_TRUE(category);
    EXPECT_EQ(std::wstring(tree.GetItemText(category).GetString()), L"国内期货");
    const HTREEITEM block = Child(tree, category, 0);
    ASSERT_TRUE(block) << "the \"--\" node has no item";
    EXPECT_EQ(std::wstring(tree.GetItemText(block).GetString()), L"下载板块");
    EXPECT_EQ(Child(tree, category, 1), nullptr);
    // Both levels are opened because ClickBox needs the items on view to find their rectangles.
    tree.Expand(category, TVE_EXPAND);
    tree.Expand(block, TVE_EXPAND);
    hl::PumpUntilIdle();
    std::vector<HTREEITEM> instruments;
    for (HTREEITEM item = tree.GetChildItem(block); item; item = tree.GetNextSiblingItem(item)) instruments.push_back(item);
    ASSERT_EQ(instruments.size(), 3u) << "an instrument the tables do not know has no item";

    // Nothing ticked: no request, the status as it was.
    dialog.StartDownload();
    hl::PumpUntilIdle();
    EXPECT_EQ(Text(dialog, zrtools::CDlgDataDownload::StatusId), L"请先选择下载数据类型和品种。");

    // The block ticked: all its instruments and, as they are all of it, the category.
    ClickBox(tree, block);
    for (const HTREEITEM item : instruments) EXPECT_TRUE(tree.GetCheck(item));
    EXPECT_TRUE(tree.GetCheck(block));
    EXPECT_TRUE(tree.GetCheck(category));
    EXPECT_EQ(tree.GetSelectedItem(), block);
    // One unticked: its block and category with it.
    ClickBox(tree, instruments[2]);
    EXPECT_FALSE(tree.GetCheck(instruments[2]));
    EXPECT_FALSE(tree.GetCheck(block));
    EXPECT_FALSE(tree.GetCheck(category));
    // Ticking the last instrument again completes the block, and with it the category, so all
    // three are chosen for the download.
    ClickBox(tree, instruments[2]);
    EXPECT_TRUE(tree.GetCheck(category));

    // Counted before the start, so that requests already in the log are not taken for the
    // dialog's.
    const std::size_t before = DayBarRequests(log).size();
    // Three instruments with one kind of data each make 3; the test itself ticks no data type.
    EXPECT_EQ(dialog.CountRequests(), 3);
    dialog.StartDownload();
    hl::PumpUntilIdle();
    EXPECT_EQ(Text(dialog, zrtools::CDlgDataDownload::ProgressTextId), L"3 / 3");
    EXPECT_EQ(Text(dialog, zrtools::CDlgDataDownload::StatusId), L"下载完成！");
    std::vector<std::wstring> requested;
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < until) {
        const auto all = DayBarRequests(log);
        // The min keeps the start within the list should this reading hold fewer requests than the
        // first one did.
        requested.assign(all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end());
        // Stops as soon as three are in. With fewer, the loop ends after 30 seconds and the
        // comparison below fails with the codes that did come.
        if (requested.size() >= 3) break;
        hl::PumpUntilIdle();
        std::this_thread::sleep_for(20ms);
    }
    // A multiset ignores the order of the requests but keeps duplicates, so a code asked for twice
    // in place of another would fail.
    std::multiset<std::wstring> codes(requested.begin(), requested.end());
    EXPECT_EQ(codes, (std::multiset<std::wstring> { L"rb2705", L"rb2710", L"cu2702" }));
    // The window is destroyed while the dialog object on the stack and the fixture's services are
    // still alive.
    dialog.DestroyWindow();
}

}  // namespace staged_data_download_test
