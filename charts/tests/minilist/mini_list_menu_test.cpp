// The mini quote list's context menu: its entries by the selector's current item, the option
// enquiry first; and its commands over the real blocks of the data component, a recording
// instruction service and the kernel's normal centre.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "../layers/KnownBondOptions.h"
#include "TradeStandIn.h"
#include "basequote/BaseQuoteDataSvc.h"
#include "blocks/BlockMgr.h"
#include "kernel/MsgCenter.h"
#include "minilist_world.h"
#include "sdk/util/JsonConvert.h"
#include "testing/GraphComponentKit.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace mini_list_menu_test {

using namespace minilist_world;
using Veko::STKPTR;
using Veko::Utility::Handle;
using MenuRow = CMiniQuotationListWrap::MenuRow;
namespace hl = platform::headless;

// "caption@id#data" per item of a window menu, "-" for a separator.
std::vector<std::wstring> MiniListMenuItems(HMENU menu)
{
    // Reads the items by position, so that separators, which have no id to look up, are found too.
    // An ordinary entry with the text 加入自选, id 501 and item data 1 comes out as 加入自选@501#1.
    std::vector<std::wstring> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[64] {};
        MENUITEMINFOW info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA | MIIM_STRING | MIIM_STATE;
        info.dwTypeData = text;
        // One less than the zeroed buffer, so its last element stays zero whatever the caption's
        // length. It is set anew for each item, because the call writes the caption's length back
        // into it.
        info.cch = 63;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        if (info.fType & MFT_SEPARATOR) {
            items.push_back(L"-");
            continue;
        }
        EXPECT_EQ(info.fState, 0u);
        items.push_back(std::wstring(text) + L"@" + std::to_wstring(info.wID) + L"#" + std::to_wstring(info.dwItemData));
    }
    return items;
}

std::vector<std::wstring> MiniListIdentities(const std::vector<MenuRow>& rows)
{
    std::vector<std::wstring> identities;
    for (const MenuRow& row : rows) identities.push_back(row.count(L"Identity") ? row.at(L"Identity") : L"?");
    return identities;
}

class MiniListMenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The world is shared by the tests, so quotes and option settings left by an earlier one
        // are emptied before this one's instruments and blocks go in.
        quotes().Reset();
        TheWorld().stage.options->tree = Json::Value(Json::objectValue);
        wrap.SetOwner(&owner);
        owner.target->wrap = &wrap;
        wrap.Attach(page.hwnd);
        for (int i = 0; i < 3; ++i) {
            const STKPTR stock(2000, L"rb270" + std::to_wstring(i));
            quotes().Instrument(stock, L"螺纹" + std::to_wstring(i));
            quotes().marketStocks[2000].push_back(stock);
            stocks.push_back(stock);
        }
        quotes().AddBlock(L"B1", L"黑色", stocks);
        quotes().AddBlock(L"CUSTOM_BLOCK_ID_3", L"我的自选", stocks);
        quotes().AddBlock(L"CUSTOM_BLOCK_RECENT_VIEW", L"最近浏览", stocks);
        list().m_selector.Init(nullptr);
        wrap.SetPos(0, 0, 240, 300);
        menu = CreatePopupMenu();
    }
    void TearDown() override
    {
        DestroyMenu(menu);
        wrap.OnDestroyElement();
    }

    static MiniQuotes& quotes() { return *TheWorld().quotes; }
    CMiniQuotationList& list() { return wrap.List(); }
    // A screen point inside the list.
    POINT Inside() const
    {
        POINT at { 100, 150 };
        ClientToScreen(page.hwnd, &at);
        return at;
    }

    World& world = TheWorld();
    PageWindow page { 240, 300 };
    RecordingOwner owner;
    CMiniQuotationListWrap wrap { page.hwnd };
    std::vector<STKPTR> stocks;
    HMENU menu {};
};

TEST_F(MiniListMenuTest, TheEntriesFollowTheCurrentItemWithIdsByRowIndex)
{
    // One selector item and the menu expected for it. A null source stands for the report item,
    // which is made current in the selector directly instead of through SetSource.
    struct Case {
        const char* name;
        bool market;
        const wchar_t* source;
        std::vector<std::wstring> items;
        std::vector<std::wstring> identities;
    };
    // What varies is 加入自选 and 删除: the recent list has both, the own block lacks the first, a plain
    // block and the market lack the second, and the report item has nothing beyond the separator.
    const Case cases[] = {
        { "recent", false, L"CUSTOM_BLOCK_RECENT_VIEW",
          { L"-", L"加入自选@501#1", L"加入板块@502#2", L"加入预警@503#3", L"删除@504#4" },
          { L"X", L"Qlist_AddToSelfStock", L"Qlist_AddToSelfBlock", L"Qlist_加入预警", L"Qlist_删除" } },
        { "custom", false, L"CUSTOM_BLOCK_ID_3", { L"-", L"加入板块@501#1", L"加入预警@502#2", L"删除@503#3" },
          { L"X", L"Qlist_AddToSelfBlock", L"Qlist_加入预警", L"Qlist_删除" } },
        { "block", false, L"B1", { L"-", L"加入自选@501#1", L"加入板块@502#2", L"加入预警@503#3" },
          { L"X", L"Qlist_AddToSelfStock", L"Qlist_AddToSelfBlock", L"Qlist_加入预警" } },
        { "market", true, L"ALL_Market", { L"-", L"加入自选@501#1", L"加入板块@502#2", L"加入预警@503#3" },
          { L"X", L"Qlist_AddToSelfStock", L"Qlist_AddToSelfBlock", L"Qlist_加入预警" } },
        { "report", false, nullptr, { L"-" }, { L"X" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.market) MakeMarketSelector(list().m_selector);
        else list().m_selector.Init(nullptr);
        if (c.source) list().SetSource(c.source);
        else list().m_selector.SetCurrent(L"report");
        list().SelectStock(stocks[1]);
        HMENU built = CreatePopupMenu();
        // The caller's own row comes first: ids count on from it.
        std::vector<MenuRow> rows { { { L"Identity", L"X" } } };
        EXPECT_EQ(wrap.BuildMenu(built, 500, Inside().x, Inside().y, rows), 1);
        EXPECT_EQ(MiniListMenuItems(built), c.items);
        EXPECT_EQ(MiniListIdentities(rows), c.identities);
        DestroyMenu(built);
    }
}

TEST_F(MiniListMenuTest, AClickOutsideTheListLeavesTheMenuToOthers)
{
    list().SetSource(L"B1");
    std::vector<MenuRow> rows;
    POINT outside { 300, 150 };
    ClientToScreen(page.hwnd, &outside);
    EXPECT_EQ(wrap.BuildMenu(menu, 500, outside.x, outside.y, rows), 0);
    EXPECT_EQ(wrap.BuildMenu(menu, 500, 10, 10, rows), 0) << "above the window";
    // A refusal leaves both outputs as they were, with no item in the menu and no row, so the ids
    // of whoever fills it next are not shifted.
    EXPECT_EQ(GetMenuItemCount(menu), 0);
    EXPECT_TRUE(rows.empty());
}

// The enquiry needs an option and an active account. Its row is added first and takes id 501, and
// its item goes to the top of the menu, above what others put there; the remaining entries are
// appended below, with ids counting on from 502.
TEST_F(MiniListMenuTest, AnOptionWithEnquiryPossibleGetsTheEnquiryFirst)
{
    Handle<Veko::TradeStandIn::TradeEngine> engine(new Veko::TradeStandIn::TradeEngine);
    Handle<layerstest::KnownBondOptions> options(new layerstest::KnownBondOptions);
    auto& registry = *TheWorld().stage.stage.registry;
    registry.RegisterAPI(engine);
    registry.RegisterAPI(options);
    Json::Value account(Json::objectValue);
    account[L"EAccountID"] = L"A1";
    engine->SetActiveAccount(account);
    options->isOption = true;
    list().SetSource(L"CUSTOM_BLOCK_ID_3");
    list().SelectStock(stocks[0]);
    AppendMenuW(menu, MF_STRING, 7, L"其他");
    std::vector<MenuRow> rows { { { L"Identity", L"X" } } };
    EXPECT_EQ(wrap.BuildMenu(menu, 500, Inside().x, Inside().y, rows), 1);
    EXPECT_EQ(MiniListMenuItems(menu), (std::vector<std::wstring> { L"期权询价@501#1", L"-", L"其他@7#0", L"-", L"加入板块@502#2",
                                                                  L"加入预警@503#3", L"删除@504#4" }));
    EXPECT_EQ(MiniListIdentities(rows),
              (std::vector<std::wstring> { L"X", L"期权询价", L"Qlist_AddToSelfBlock", L"Qlist_加入预警", L"Qlist_删除" }));

    // No option, or no logged-in account: no enquiry.
    for (int step = 0; step < 2; ++step) {
        if (step == 0) options->isOption = false;
        else {
            options->isOption = true;
            engine->SetActiveAccount(Json::Value());
        }
        HMENU other = CreatePopupMenu();
        std::vector<MenuRow> none;
        wrap.BuildMenu(other, 500, Inside().x, Inside().y, none);
        EXPECT_EQ(MiniListIdentities(none).front(), L"Qlist_AddToSelfBlock") << step;
        DestroyMenu(other);
    }
    // The registry belongs to the shared world; left registered, these two would also answer in
    // the tests that follow.
    registry.UnregisterAPI(options);
    registry.UnregisterAPI(engine);
}

// ---- commands over the real blocks

// A temporary folder, removed with everything in it.
class MiniListScratch {
public:
    MiniListScratch()
    {
        // mkdtemp writes the unique name over the six X characters in place, so the pattern has to
        // be a writable array and not a pointer to a literal.
        char pattern[] = "/tmp/minilist-XXXXXX";
        m_path = mkdtemp(pattern);
    }
    ~MiniListScratch()
    {
        // The overload with an error code stores a failed removal there instead of throwing, which
        // in a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    MiniListScratch(const MiniListScratch&) = delete;
    MiniListScratch& operator=(const MiniListScratch&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// What reaches a receiver of 10000804, and on which thread.
class BlockChangeWatch : public Veko::Kernel::MsgReceiver {
public:
    BlockChangeWatch() { m_msgHandler->AddMsg(10000804); }
    // Detaching in this destructor's body stops deliveries while the two vectors still exist; left
    // to the base class, a message could reach an object whose members are gone.
    ~BlockChangeWatch() override { DetachHandler(); }
    void OnVekoNotify(std::uint32_t, const Json::Value& payload, const Json::Value&) override
    {
        payloads.push_back(payload);
        threads.push_back(std::this_thread::get_id());
    }

    std::vector<Json::Value> payloads;
    std::vector<std::thread::id> threads;
};

// For the life of a fixture: the data component's base quote data service with a user folder
// of its own, the kernel's normal centre, a recording instruction service and a frame.
class RealBlocksScope {
public:
    RealBlocksScope()
    {
        auto& stage = TheWorld().stage.stage;
        stage.registry->UnregisterAPI(TheWorld().quotes);
        stage.registry->RegisterAPI(service);
        users->userPath = scratch.Path().wstring();
        stage.registry->RegisterAPI(users);
        stage.registry->RegisterAPI(instructions);
        stage.registry->RegisterAPI(frame);
        stage.container->RegisterService(NormalMsgCenterName, centre);
        centre->Start();
    }
    ~RealBlocksScope()
    {
        auto& stage = TheWorld().stage.stage;
        centre->Stop();
        stage.container->RegisterService(NormalMsgCenterName, stage.centre);
        stage.registry->UnregisterAPI(frame);
        stage.registry->UnregisterAPI(instructions);
        stage.registry->UnregisterAPI(users);
        stage.registry->UnregisterAPI(service);
        stage.registry->RegisterAPI(TheWorld().quotes);
        Veko::BlockMgr::DestroyInstance();
    }
    RealBlocksScope(const RealBlocksScope&) = delete;
    RealBlocksScope& operator=(const RealBlocksScope&) = delete;

    // Declared first and so destroyed last: the folder goes after the service and the other
    // members have been released.
    MiniListScratch scratch;
    Handle<Veko::BaseQuote::BaseQuoteDataSvc> service { new Veko::BaseQuote::BaseQuoteDataSvc };
    Handle<chartstest::FakeUserMgr> users { new chartstest::FakeUserMgr };
    Handle<frametest::RecordingInstructSvc> instructions { new frametest::RecordingInstructSvc };
    Handle<frametest::FakeUIFrame> frame { new frametest::FakeUIFrame };
    // Its workers are stopped without the default pause.
    Handle<Veko::Kernel::MsgCenter> centre { new Veko::Kernel::MsgCenter([] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }) };
};

// One list over the page window, with an owner of its own.
struct MiniListOnPage {
    // The owner's target hands messages on to the wrapper, so the two are linked before attaching.
    // The source is set last, when the selector is initialised and the size is known.
    explicit MiniListOnPage(const wchar_t* source)
    {
        wrap.SetOwner(&owner);
        owner.target->wrap = &wrap;
        wrap.Attach(page.hwnd);
        wrap.List().m_selector.Init(nullptr);
        wrap.SetPos(0, 0, 240, 300);
        wrap.List().SetSource(source);
    }
    // Runs while the page window and the owner still exist, since the members are destroyed after
    // this body, the wrapper first.
    ~MiniListOnPage() { wrap.OnDestroyElement(); }

    PageWindow page { 240, 300 };
    RecordingOwner owner;
    CMiniQuotationListWrap wrap { page.hwnd };
};

class MiniListCommandTest : public testing::Test {
protected:
    // All members exist before this body runs, so the watch is already listening while the blocks
    // are filled. The single message counted in the delete test therefore also shows that these
    // direct edits send none.
    MiniListCommandTest()
    {
        own = real.service->GetOrCreateBlock(L"CUSTOM_BLOCK_ID_3");
        own->SetName(L"我的自选");
        own->SetProperty(L"板块分类", L"自定义板块");
        own->SetStocks(stocks);
        other = real.service->GetOrCreateBlock(L"CUSTOM_BLOCK_ID_5");
        other->SetName(L"我的板块");
        other->SetProperty(L"板块分类", L"自定义板块");
        other->SetStocks({ stocks[0] });
    }

    // True means that the identity was recognised, not that something was done: a delete without a
    // selection also gives true, an unknown identity false.
    static bool Run(MiniListOnPage& list, const wchar_t* identity)
    {
        return list.wrap.OnMenuCommand({ { L"Identity", identity } });
    }
    std::string SavedFile() const
    {
        // A missing file reads as an empty string, so a search for absent text proves something
        // only beside a search for text that must be there.
        std::ifstream in(real.scratch.Path() / "CustomBlock.json", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The instrument that a parameter carries as JSON text.
    static STKPTR StockOf(const Json::Value& value)
    {
        STKPTR stock;
        stock.FromJson(value);
        return stock;
    }

    const std::vector<STKPTR> stocks { STKPTR(2000, L"rb2701"), STKPTR(2000, L"rb2705"), STKPTR(2000, L"rb2709") };
    // The order of these members matters. The scope comes before the watch, which is therefore
    // made when the real centre is in place and gone before that centre stops. The block handles
    // come last and are released before the scope destroys the block manager.
    RealBlocksScope real;
    std::unique_ptr<BlockChangeWatch> watch { std::make_unique<BlockChangeWatch>() };
    Veko::Interface::BaseQuoteDataSvcI::BlockHandle own;
    Veko::Interface::BaseQuoteDataSvcI::BlockHandle other;
};

TEST_F(MiniListCommandTest, DeleteRemovesTheSelectedInstrumentSavesNotifiesAndEveryListReloads)
{
    // Two lists of the same block and one of another: the command is given to the first, yet the
    // second has to follow and the third has to stay as it is.
    MiniListOnPage first(L"CUSTOM_BLOCK_ID_3");
    MiniListOnPage second(L"CUSTOM_BLOCK_ID_3");
    MiniListOnPage unrelated(L"CUSTOM_BLOCK_ID_5");
    ASSERT_EQ(first.wrap.List().m_selector.CurrentKey(), L"custom");
    ASSERT_EQ(first.wrap.List().Stocks().size(), 3u);
    first.wrap.List().SelectStock(stocks[1]);

    EXPECT_TRUE(Run(first, L"Qlist_删除"));
    EXPECT_EQ(own->GetStocks(), (std::vector<STKPTR> { stocks[0], stocks[2] }));
    // Sent, not posted: the receivers had it before the command returned, on this thread.
    ASSERT_EQ(watch->payloads.size(), 1u);
    Json::Value payload(Json::objectValue);
    payload[L"BlockID"] = L"CUSTOM_BLOCK_ID_3";
    EXPECT_EQ(watch->payloads[0], payload);
    EXPECT_EQ(watch->threads[0], std::this_thread::get_id());
    const std::string saved = SavedFile();
    EXPECT_NE(saved.find("rb2701"), std::string::npos);
    EXPECT_EQ(saved.find("rb2705"), std::string::npos);
    const auto notices = real.instructions->Named(L"FlushMSGBox");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].params.at(L"内容"), L"从板块中删除成功。");

    // The watch was served within the command, but the lists are compared only after the message
    // queue has been emptied.
    hl::PumpUntilIdle();
    for (MiniListOnPage* list : { &first, &second })
        EXPECT_EQ(list->wrap.List().Stocks(), (std::vector<STKPTR> { stocks[0], stocks[2] }));
    EXPECT_EQ(unrelated.wrap.List().Stocks(), std::vector<STKPTR> { stocks[0] });

    // Without a selection, or in a list of no block, nothing is removed: still done.
    MiniListOnPage none(L"CUSTOM_BLOCK_ID_3");
    EXPECT_TRUE(Run(none, L"Qlist_删除"));
    MiniListOnPage gone(L"CUSTOM_BLOCK_ID_5");
    gone.wrap.List().SelectStock(stocks[0]);
    ASSERT_GE(gone.wrap.List().GetSelectedStock().MarketID, 0);
    // Removed after the selection is made, so this case has an instrument but no block, the
    // reverse of the case above.
    Veko::BlockMgr::Instance().RemoveBlock(L"CUSTOM_BLOCK_ID_5");
    EXPECT_TRUE(Run(gone, L"Qlist_删除"));
    EXPECT_EQ(own->GetStocks().size(), 2u);
    EXPECT_EQ(watch->payloads.size(), 1u);
    EXPECT_EQ(real.instructions->Named(L"FlushMSGBox").size(), 1u);
}

TEST_F(MiniListCommandTest, AddToSelfStockPreparesTheOwnBlockAndInsertsTheInstrumentObject)
{
    MiniListOnPage list(L"CUSTOM_BLOCK_ID_5");
    list.wrap.List().SelectStock(stocks[0]);
    // The own block may be missing: it is made.
    Veko::BlockMgr::Instance().RemoveBlock(L"CUSTOM_BLOCK_ID_3");
    ASSERT_FALSE(real.service->FindBlock(L"CUSTOM_BLOCK_ID_3"));
    EXPECT_TRUE(Run(list, L"Qlist_AddToSelfStock"));
    // Looked up again, because the fixture's own handle still refers to the block that was removed
    // and not to the new one.
    const auto made = real.service->FindBlock(L"CUSTOM_BLOCK_ID_3");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetProperty(L"Title"), L"自定义板块");
    EXPECT_EQ(made->GetProperty(L"板块分类"), L"自定义板块");
    EXPECT_EQ(made->GetName(), L"我的自选");
    const auto inserts = real.instructions->Named(L"InsertCustomStock");
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(inserts[0].params.at(L"BlockID"), L"CUSTOM_BLOCK_ID_3");
    const std::wstring text = inserts[0].params.at(L"Stock");
    EXPECT_EQ(text.find(L'\n'), std::wstring::npos) << "one line";
    // Parsing once gives an object equal to the instrument's own JSON, so the parameter holds the
    // object itself and not a JSON string with more text inside.
    const Json::Value object = ParseJsonText(text);
    ASSERT_TRUE(object.isObject());
    EXPECT_EQ(object, stocks[0].ToJson());
    EXPECT_EQ(StockOf(object), stocks[0]);

    // Without a selection the block is still prepared, nothing is inserted.
    MiniListOnPage none(L"CUSTOM_BLOCK_ID_5");
    // The stale name shows that preparing also rewrites a block that exists, and that it does not
    // depend on a selection.
    made->SetName(L"旧名");
    EXPECT_TRUE(Run(none, L"Qlist_AddToSelfStock"));
    EXPECT_EQ(made->GetName(), L"我的自选");
    EXPECT_EQ(real.instructions->Named(L"InsertCustomStock").size(), 1u);
}

TEST_F(MiniListCommandTest, TheInstructionsCarryInstrumentObjects)
{
    MiniListOnPage list(L"CUSTOM_BLOCK_ID_3");
    list.wrap.List().SelectStock(stocks[1]);
    EXPECT_TRUE(Run(list, L"Qlist_AddToSelfBlock"));
    EXPECT_TRUE(Run(list, L"Qlist_加入预警"));
    EXPECT_TRUE(Run(list, L"Qlist_BatchOperation"));
    EXPECT_TRUE(Run(list, L"期权询价"));

    const auto blocks = real.instructions->Named(L"AddToSelfBlock");
    ASSERT_EQ(blocks.size(), 1u);
    const Json::Value stocksParam = ParseJsonText(blocks[0].params.at(L"Stocks"));
    ASSERT_TRUE(stocksParam.isArray());
    ASSERT_EQ(stocksParam.size(), 1u);
    EXPECT_EQ(StockOf(stocksParam[0]), stocks[1]);

    const auto alerts = real.instructions->Named(L"AddAlert");
    ASSERT_EQ(alerts.size(), 1u);
    const Json::Value data = ParseJsonText(alerts[0].params.at(L"Data"));
    EXPECT_EQ(StockOf(data[L"Stock"]), stocks[1]);

    // The rows shown down to the first empty one, and every instrument in display order.
    const auto batches = real.instructions->Named(L"BatchOperation");
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].params.at(L"BlockID"), L"CUSTOM_BLOCK_ID_3");
    // At a height of 300 the list has five rows and the block has three instruments, so the first
    // empty row is index 3 and both parameters carry the same three.
    for (const wchar_t* key : { L"NowScreenStocks", L"NowReportAllStocks" }) {
        const Json::Value array = ParseJsonText(batches[0].params.at(key));
        ASSERT_TRUE(array.isArray()) << std::string(key, key + 3);
        std::vector<STKPTR> carried;
        for (const Json::Value& element : array) carried.push_back(StockOf(element));
        EXPECT_EQ(carried, stocks);
    }

    const auto enquiries = real.instructions->Named(L"OptionEnquiry");
    ASSERT_EQ(enquiries.size(), 1u);
    EXPECT_EQ(enquiries[0].params.at(L"Stock"), L"(2000,rb2705)");

    // An identity the wrapper does not know is refused, and so is a row that has the delete text
    // under Name but no Identity; the block keeps its three instruments.
    EXPECT_FALSE(Run(list, L"Qlist_Other"));
    EXPECT_FALSE(list.wrap.OnMenuCommand({ { L"Name", L"Qlist_删除" } }));
    EXPECT_EQ(own->GetStocks().size(), 3u);
}

TEST_F(MiniListCommandTest, WithoutASelectionOnlyTheBatchOperationRuns)
{
    MiniListOnPage list(L"CUSTOM_BLOCK_ID_3");
    ASSERT_LT(list.wrap.List().GetSelectedStock().MarketID, 0);
    for (const wchar_t* identity : { L"Qlist_AddToSelfBlock", L"Qlist_加入预警", L"期权询价", L"Qlist_BatchOperation" })
        EXPECT_TRUE(Run(list, identity));
    ASSERT_EQ(real.instructions->executed.size(), 1u);
    EXPECT_EQ(real.instructions->executed[0].name, L"BatchOperation");

    // Without the instruction service nothing runs, and the commands are still done.
    TheWorld().stage.stage.registry->UnregisterAPI(real.instructions);
    list.wrap.List().SelectStock(stocks[0]);
    for (const wchar_t* identity : { L"Qlist_AddToSelfStock", L"Qlist_AddToSelfBlock", L"Qlist_加入预警", L"Qlist_BatchOperation" })
        EXPECT_TRUE(Run(list, identity));
    // Registered again because the scope's destructor unregisters it along with the rest.
    TheWorld().stage.stage.registry->RegisterAPI(real.instructions);
    EXPECT_EQ(real.instructions->executed.size(), 1u);
}

}  // namespace mini_list_menu_test
