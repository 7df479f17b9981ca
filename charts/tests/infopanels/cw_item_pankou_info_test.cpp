// The "ItemPanKouInfo" content window and its order-book panel: made by the provider, nothing
// drawn before an item record, the notices it registers, every element message answered 0,
// the quote-level notice, the functions that move it, and its context menu with its commands.
#include <gtest/gtest.h>

#include "InfoPanelKit.h"
#include "charts/component/ChartWindowMakers.h"
#include "charts/component/ZRGraphCW.h"
#include "charts/infopanels/CWItemPanKouInfo.h"
#include "charts/infopanels/ItemPanKouInfoGraph.h"
#include "platform/winmenu.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/JsonGetters.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace cw_item_pankou_info_test {

namespace hl = platform::headless;
using Veko::STKPTR;
using Veko::Utility::Handle;
using MenuRows = Veko::Interface::ContentWindowI::MenuRows;

// An instruct service that runs nothing: both Execute and ExecuteJson append the instruction's
// name to runs, so a test reads there what the window asked for and in which order.
class RecordingInstructions : public Veko::Kernel::ServiceInterface, public Veko::Interface::InstructSvcI {
public:
    RecordingInstructions() : ServiceInterface(L"Veko.Platform.Service.InstructSvc", 1) {}
    void RegisterProvider(Handle<Veko::Interface::InstructProviderI>, const Veko::Interface::InstructParams&) override {}
    void UnregisterProvider(Handle<Veko::Interface::InstructProviderI>, const Veko::Interface::InstructParams&) override {}
    void ReloadInstructs(const Veko::Interface::InstructParams&) override {}
    std::shared_ptr<Veko::Interface::InstructRecords> GetInstructList() override { return {}; }
    Handle<Veko::Interface::InstructProviderI> GetInstructProvider(const std::wstring&) override { return {}; }
    // Answers true for whatever name is asked, so a caller that checks before executing still
    // reaches the recording calls.
    bool HasInstruct(const std::wstring&) override { return true; }
    void RunDeferredCall(std::uint32_t) override {}
    void ExecuteJson(const std::wstring& name, const Json::Value&, Json::Value&) override { runs.push_back(name); }
    Json::Value Execute(const std::wstring& name, const Veko::Interface::InstructParams&,
                        const Veko::Interface::InstructParams&) override
    {
        runs.push_back(name);
        return {};
    }
    std::vector<std::wstring> runs;
};

// Text of each item ("-" a separator, "*" checked); a submenu's items follow in brackets.
std::vector<std::wstring> MenuTexts(HMENU menu)
{
    // Walks the menu by position and calls itself for submenus. A popup with one checked entry B
    // gives "A", "[B*]"; a second nesting level would give "[[C]]".
    std::vector<std::wstring> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[256] {};
        // Made anew for each item, because GetMenuItemInfoW writes the text length back into cch;
        // a struct carried over would cut the next text to the length of the last one.
        MENUITEMINFOW info {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_STATE | MIIM_SUBMENU;
        info.dwTypeData = text;
        // One less than the buffer, which is zeroed, so a terminator is left even for a text that
        // fills the space.
        info.cch = 255;
        // TRUE makes i a position instead of a command id. Separators and submenu captions need
        // not have an id of their own, so a lookup by id could miss them or find the wrong one.
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        // A separator ends its turn here, since it has neither a text nor a submenu to read.
        if (info.fType & MFT_SEPARATOR) {
            items.push_back(L"-");
            continue;
        }
        items.push_back(std::wstring(text) + ((info.fState & MFS_CHECKED) ? L"*" : L""));
        if (info.hSubMenu)
            for (const std::wstring& sub : MenuTexts(info.hSubMenu)) items.push_back(L"[" + sub + L"]");
    }
    return items;
}

// Fixture with one contract, rb2701 of market 2000, known to the quote record and to a system
// block. Tests open windows through Open, which keeps them in windows so that the destructor can
// shut them down.
class CWItemPanKou : public testing::Test {
protected:
    CWItemPanKou()
    {
        stage.quotes->Add(rb, 110, 0);
        stage.quotes->items[rb].PriceRate = 1;
        stage.quotes->items[rb].VolShowUnit = 1;
        // Ten levels make the contract offer the quote-level menu; a later test sets 5 here and
        // SupportsQuoteLevel turns false.
        stage.quotes->items[rb].AskBidCount = 10;
        stage.quotes->quotes[rb].Levels[0].BidPrice = 3500;
        stage.quotes->quotes[rb].Levels[0].AskPrice = 3501;
        stage.registry->RegisterAPI(instructions);
        // The system block of the contract. Block mending and ChangeStock are expected to arrive
        // at SHFE through this entry; a contract without one gets the default instrument instead.
        stage.advance->stockBlocks[rb] = L"SHFE";
        // The persistent unit names the contract the window is to show; the transient unit starts
        // without data. The window gets just their names, through Params, and the tests read and
        // rewrite the units under the same names.
        Json::Value persistent(Json::objectValue);
        persistent[L"ActiveStock"] = rb.ToText();
        persistentName = stage.AddUnit(persistent);
        transientName = stage.AddUnit();
        // The property manager is reached through a global function, so its level outlives a test.
        // It is set to 0 here and again in the destructor to keep one test's value out of the
        // next.
        GetUIPropertyMgr()->settings.quoteLevel = 0;
    }
    ~CWItemPanKou() override
    {
        if (menu) DestroyMenu(menu);
        // PreDestroy comes first and the message queue is drained after it, while the stage and
        // the window handles still exist; the members are destroyed only after this body ends.
        for (const auto& window : windows) window->PreDestroy({});
        hl::PumpUntilIdle();
        GetUIPropertyMgr()->settings.quoteLevel = 0;
    }
    Veko::Interface::ContentWindowParams Params() const
    {
        // The host window travels as decimal text of its handle value cut to 32 bits, and the two
        // data units travel by name.
        return { { L"PageHwnd", std::to_wstring(static_cast<std::uint32_t>(stage.host.hwnd.value)) },
                 { L"PersistentDataID", persistentName },
                 { L"TransientDataID", transientName } };
    }
    // Creates a window on the host and places it. With bound set it also sends NewParam and drains
    // the queue, so the panel holds its record on return; with false the test sees the state
    // before any record.
    CWItemPanKouInfo& Open(bool bound = true)
    {
        windows.emplace_back(new CWItemPanKouInfo(Params()));
        // Refers to the window object, not to the handle in the vector, so a later Open that makes
        // the vector grow does not invalidate it.
        CWItemPanKouInfo& window = *windows.back();
        window.SetParent(stage.host.hwnd);
        window.Show(true);
        // Left, top, width and height: the element covers 10,20 to 310,440 in the host, while the
        // panel's own coordinates run from 0 to 420 downwards.
        window.Move(10, 20, 300, 420);
        if (bound) {
            window.DoCommand(L"NewParam", {});
            hl::PumpUntilIdle();
        }
        return window;
    }
    // A right click in the middle of `area` (the panel's own coordinates).
    std::shared_ptr<MenuRows> Click(CWItemPanKouInfo& window, RECT area, const MenuRows& received = {})
    {
        // The area counts from the panel's corner, so the element's corner is added. With the
        // element at 10,20, an area of 0,0,300,100 gives the client point 160,70, which
        // ClientToScreen then turns into the screen point BuildMenu is given.
        const RECT element = *window.OrderBookPanel()->GetRect();
        POINT at { element.left + (area.left + area.right) / 2, element.top + (area.top + area.bottom) / 2 };
        ClientToScreen(stage.host.hwnd, &at);
        // A menu the test has prepared is used as it is, and items are added to it. The fixture
        // owns it, so a test that wants a fresh one must destroy the old one and clear the field.
        if (!menu) menu = CreatePopupMenu();
        return window.BuildMenu(menu, 100, at.x, at.y, received);
    }
    // Takes any JSON value, so a test can store text or a number out of range. It writes the
    // option tree alone and sends no notice; the window sees the value when it next builds its
    // menu.
    void StoreQuoteLevel(const Json::Value& level)
    {
        stage.options->tree[L"行情配置"][L"行情档位"] = level;
    }

    // Declared first and therefore destroyed last: the window handles below are released while the
    // host, the registry and the data units still exist.
    infopaneltest::PanelStage stage;
    Handle<RecordingInstructions> instructions { new RecordingInstructions };
    const STKPTR rb { 2000, L"rb2701" };
    std::wstring persistentName, transientName;
    std::vector<Handle<CWItemPanKouInfo>> windows;
    HMENU menu {};
};

TEST_F(CWItemPanKou, TheProviderMakesItForItemPanKouInfo)
{
    EXPECT_EQ(zrgraph::GetChartWindowMakers().panKouInfo, &zrgraph::MakeItemPanKouInfoWindow);
    const Handle<zrgraph::CZRGraphCW> provider(new zrgraph::CZRGraphCW);
    Veko::Interface::ContentWindowParams params = Params();
    const auto made = provider->CreateContentWindow(L"ItemPanKouInfo", params);
    // Gives null when the provider made nothing or another class, and the assertion then stops the
    // test before the pointer is used.
    auto* window = dynamic_cast<CWItemPanKouInfo*>(made.get());
    ASSERT_NE(window, nullptr);
    // Adds the provider's window to the fixture's list, so the destructor runs PreDestroy on it as
    // it does for windows made by Open.
    windows.emplace_back(window);
    EXPECT_EQ(window->GetType(), L"ItemPanKouInfo");
    EXPECT_NE(window->OrderBookPanel(), nullptr);
}

TEST_F(CWItemPanKou, ItRegistersItsNoticesTheThemeNoticeAmongThem)
{
    // Opened without NewParam: the notices have to be registered before there is any item record.
    Open(false);
    // A set, because the question is whether an id was registered at all; repeated registrations
    // of one id count once.
    std::set<std::uint32_t> registered;
    for (const auto& call : stage.normal->calls)
        if (call.operation == "Register") registered.insert(call.msgId);
    for (const std::uint32_t id : { 10000804u, 10000705u, 10000704u, 10000866u, 10000881u, 10000882u })
        EXPECT_TRUE(registered.count(id)) << id;
    EXPECT_FALSE(registered.count(10000883u)) << "the item window's big-deal notice";

    // The theme notice measures the sections' texts again.
    CItemPanKouInfoGraph& panel = *windows.back()->OrderBookPanel();
    for (const std::uint32_t id : { 10000705u, 10000704u }) {
        // Cleared first, so that a width above 0 can come only from a new measurement made for
        // this notice.
        panel.sections->labelSize = SIZE {};
        // The notice carries its body as a pointer in LPARAM: a JSON array whose first entry is an
        // object, here without fields.
        auto* array = new Json::Value(Json::arrayValue);
        array->append(Json::Value(Json::objectValue));
        panel.OnMsg(ItemInfoCentreNoticeMsg, nullptr, id, reinterpret_cast<LPARAM>(array));
        EXPECT_GT(panel.sections->labelSize.cx, 0) << id;
    }
}

TEST_F(CWItemPanKou, NothingIsDrawnBeforeTheRecordThenTheSectionsAndStrips)
{
    CWItemPanKouInfo& window = Open(false);
    CItemPanKouInfoGraph& panel = *window.OrderBookPanel();
    EXPECT_FALSE(panel.readyFlag);
    EXPECT_FALSE(panel.Paint(stage.host.record.dc, nullptr)) << "no product information yet";
    // The row height is there before the record, so the layout does not have to wait for a
    // contract to have a usable row.
    EXPECT_GT(panel.rowHeight, 4);

    window.DoCommand(L"NewParam", {});
    hl::PumpUntilIdle();
    ASSERT_TRUE(panel.readyFlag);
    EXPECT_EQ(panel.stock, rb);
    EXPECT_EQ(panel.sections->item.VKCode, L"rb2701") << "the section stack draws the same record";
    EXPECT_TRUE(panel.Paint(stage.host.record.dc, nullptr));
    // The levels' rectangle is the panel's own, the one below runs to its bottom.
    const RECT levels = panel.LevelsArea();
    const RECT below = panel.BelowLevelsArea();
    EXPECT_EQ(levels.left, 0);
    EXPECT_EQ(levels.top, 0);
    EXPECT_GT(levels.bottom, 0);
    EXPECT_EQ(below.top, levels.bottom);
    // 420 is the height given to Move. The area is in the panel's own coordinates, so the
    // element's top of 20 is not added; in the host it would be 440.
    EXPECT_EQ(below.bottom, 420);
    EXPECT_GT(panel.sectionsBottom, levels.bottom) << "the quote fields follow the levels";
    EXPECT_FALSE(panel.HotAreas().empty());
    // The section stack never paints onto the host itself, even when the agent's tick asks it.
    EXPECT_FALSE(panel.sections->Paint(stage.host.record.dc, nullptr));
    // Nothing is checked after this call; the test asks no more than that the section stack can be
    // told to repaint and return.
    panel.sections->Repaint();
}

TEST_F(CWItemPanKou, EveryMessageAnswersZeroAndSeriesAndThemeBroadcastsChangeNothing)
{
    CWItemPanKouInfo& window = Open();
    CItemPanKouInfoGraph& panel = *window.OrderBookPanel();
    // Both counters are noted before the messages, because opening the window may already have
    // raised them; the checks below compare with these values instead of with 0.
    const int relayouts = panel.relayouts;
    const int refreshes = panel.quoteRefreshes;
    for (const UINT message : { IISeriesDataMsg, UIPropertiesReloadedMsg, 10045u, 1028u, 12345u })
        EXPECT_EQ(panel.OnMsg(message, nullptr, 0, 0), 0) << message;
    EXPECT_EQ(panel.relayouts, relayouts);
    EXPECT_EQ(panel.quoteRefreshes, refreshes);

    // A quote update of its contract is taken; the string entry goes either way.
    const auto container = GetContainer();
    // A quote update names its contract by the id of a string in the container, passed as LPARAM,
    // so the entry has to exist before the message is sent.
    const std::int32_t id = container->AddString(rb.ToText());
    EXPECT_EQ(panel.OnMsg(IIQuoteUpdateMsg, nullptr, 0, id), 0);
    EXPECT_EQ(panel.quoteRefreshes, refreshes + 1);
    EXPECT_TRUE(container->GetString(id).empty());
    const std::int32_t other = container->AddString(L"(2000,rb2705)");
    panel.OnMsg(IIQuoteUpdateMsg, nullptr, 0, other);
    // Still one above the start: that one came from rb2701, and the update for rb2705 added
    // nothing.
    EXPECT_EQ(panel.quoteRefreshes, refreshes + 1) << "another contract";

    // Saving writes nothing: the window keeps its data itself.
    Json::Value stored(Json::objectValue);
    // A contract other than the shown one is stored on purpose. If SaveParam wrote the panel's
    // rb2701 back, the comparison below would fail; the last check shows that the panel does not
    // adopt rb2705 either.
    stored[L"ActiveStock"] = L"(2000,rb2705)";
    stage.Unit(persistentName)->SetData(stored);
    EXPECT_EQ(window.DoCommand(L"SaveParam", {}), nullptr);
    EXPECT_EQ(stage.Unit(persistentName)->GetData(), stored);
    EXPECT_EQ(panel.stock, rb);
}

TEST_F(CWItemPanKou, TheWindowDataIsFollowedAgainWithItsBlockMended)
{
    CWItemPanKouInfo& window = Open();
    CItemPanKouInfoGraph& panel = *window.OrderBookPanel();
    const STKPTR other { 2000, L"rb2705" };
    stage.quotes->Add(other, 110, 0);
    stage.advance->stockBlocks[other] = L"SHFE";
    // Puts rb2701 into a second block besides its system block. This membership is why the row
    // with 自选1 keeps its block, while DCE, which has no such entry, is replaced by SHFE.
    stage.advance->members.insert({ rb, L"自选1" });
    struct Case {
        // A JSON value and not a string, so that one row can store the number 2701 where a
        // contract's text belongs.
        Json::Value stock;
        const wchar_t* block;
        WPARAM skipPersistent;
        const wchar_t* expectedBlock;
        int applied;
        STKPTR expected;
    };
    // The rows share one window and build on each other. The row for rb2705 stands last because it
    // moves the panel, and the rows before it expect rb2701 to be still shown.
    const Case cases[] = {
        // The shown contract is applied again; an empty block or one without the contract
        // becomes the contract's system block, one that holds it stays.
        { rb.ToText(), L"", 0, L"SHFE", 1, rb },
        { rb.ToText(), L"DCE", 0, L"SHFE", 1, rb },
        { rb.ToText(), L"自选1", 0, L"自选1", 1, rb },
        // Told to skip the persistent data (and no transient step): nothing.
        { rb.ToText(), L"", 1, L"", 0, rb },
        // An invalid contract, or one that is no text, is ignored and the block stays.
        { L"(-1,)", L"DCE", 0, L"DCE", 0, rb },
        { 2701, L"DCE", 0, L"DCE", 0, rb },
        { L"(2000,rb2705)", L"", 0, L"SHFE", 1, other },
    };
    for (const Case& c : cases) {
        Json::Value data(Json::objectValue);
        data[L"ActiveStock"] = c.stock;
        data[L"ActiveBlock"] = c.block;
        // Changes the data without telling the window; the panel reads it on message 1027 below,
        // with WPARAM deciding whether the persistent data is skipped.
        stage.Unit(persistentName)->SetData(data);
        const int applied = panel.itemApplications;
        EXPECT_EQ(panel.OnMsg(1027, nullptr, c.skipPersistent, 0), 0);
        const Json::Value after = stage.Unit(persistentName)->GetData();
        EXPECT_EQ(JsonGetWString(after, L"ActiveBlock", std::wstring()), c.expectedBlock) << c.stock.toStyledString();
        // Mending touches the block alone: the stored contract stays as written, even when it is
        // invalid or a number.
        EXPECT_EQ(after[L"ActiveStock"], c.stock);
        EXPECT_EQ(panel.itemApplications, applied + c.applied) << c.stock.toStyledString();
        EXPECT_EQ(panel.stock, c.expected);
    }
}

TEST_F(CWItemPanKou, TheIntradayResetOfItsMarketForgetsThePriceCells)
{
    CWItemPanKouInfo& window = Open();
    CItemPanKouInfoGraph& panel = *window.OrderBookPanel();
    // Hot areas come from painting, so a paint has to run first to give the reset something to
    // forget.
    ASSERT_TRUE(panel.Paint(stage.host.record.dc, nullptr));
    ASSERT_FALSE(panel.HotAreas().empty());
    // The hover is set by hand on both the panel and its section stack, with a name that really is
    // a hot area, because the reset has to clear both copies.
    panel.hoverName = panel.sections->hoverName = panel.HotAreas().begin()->first;
    // WPARAM carries the market. 1000 is not the market of (2000,rb2701), so the areas stay; the
    // same message with 2000 clears them.
    panel.OnMsg(30001, nullptr, 1000, 0);
    EXPECT_FALSE(panel.HotAreas().empty()) << "another market";
    panel.OnMsg(30001, nullptr, 2000, 0);
    EXPECT_TRUE(panel.HotAreas().empty());
    EXPECT_TRUE(panel.hoverName.empty());
    EXPECT_TRUE(panel.sections->hoverName.empty());
    EXPECT_TRUE(panel.Paint(stage.host.record.dc, nullptr));
    EXPECT_FALSE(panel.HotAreas().empty()) << "laid out again by the next paint";
}

TEST_F(CWItemPanKou, TheQuoteLevelNoticeRelaysOut)
{
    CWItemPanKouInfo& window = Open();
    CItemPanKouInfoGraph& panel = *window.OrderBookPanel();
    struct Case {
        Json::Value level;
        int expected;
    };
    // The order matters: text follows 2 and a missing field follows 3, so the expected 0 shows
    // that a value which is no number resets the level instead of leaving the previous one.
    const Case cases[] = { { 2, 2 }, { L"two", 0 }, { 3, 3 }, { Json::Value(), 0 } };
    for (const Case& c : cases) {
        const int relayouts = panel.relayouts;
        auto* array = new Json::Value(Json::arrayValue);
        Json::Value body(Json::objectValue);
        if (!c.level.isNull()) body[L"QuoteLevel"] = c.level;
        array->append(body);
        EXPECT_EQ(panel.OnMsg(ItemInfoCentreNoticeMsg, nullptr, 10000866, reinterpret_cast<LPARAM>(array)), 0);
        EXPECT_EQ(panel.quoteLevelSetting, c.expected);
        EXPECT_EQ(panel.sections->quoteLevelSetting, c.expected);
        // One layout for each notice, counted also for those whose level falls back to 0.
        EXPECT_EQ(panel.relayouts, relayouts + 1);
    }
}

TEST_F(CWItemPanKou, FunctionsMoveThePanel)
{
    CWItemPanKouInfo& window = Open();
    CItemPanKouInfoGraph& panel = *window.OrderBookPanel();
    // The base for the whole test: the ChangeStock function raises it by one and the Linkage to
    // rb2705 by another, while the repeated Linkage adds nothing.
    const int applied = panel.itemApplications;
    Json::Value change(Json::objectValue);
    // Sent without ActivityParam, so no new contract is named, and the panel is still told once
    // the queue has been drained.
    change[L"Function"] = L"ChangeStock";
    window.Do(change);
    hl::PumpUntilIdle();
    EXPECT_EQ(panel.itemApplications, applied + 1) << "the panel is always told";

    const STKPTR other { 2000, L"rb2705" };
    // The contract is made known to the quote record before the linkage names it, so that it
    // counts as valid.
    stage.quotes->Add(other, 110, 0);
    Json::Value linkage(Json::objectValue);
    linkage[L"Function"] = L"Linkage";
    linkage[L"ActivityParam"][L"Stock"] = L"(2000,rb2705)";
    window.Do(linkage);
    EXPECT_EQ(panel.stock, other);
    EXPECT_EQ(panel.sections->stock, other);
    EXPECT_EQ(panel.itemApplications, applied + 2);

    // The shown contract again: the window writes again, the panel stays as it is.
    linkage[L"ActivityParam"][L"Block"] = L"SHFE";
    window.Do(linkage);
    EXPECT_EQ(JsonGetWString(stage.Unit(persistentName)->GetData(), L"ActiveBlock", std::wstring()), L"SHFE");
    EXPECT_EQ(panel.itemApplications, applied + 2);

    // An invalid key leaves it where it is.
    panel.SetStockKey(STKPTR(-1, L""), true);
    EXPECT_EQ(panel.stock, other);
}

TEST_F(CWItemPanKou, ChangeStockMakesTheBlockAgreeWithTheInstrument)
{
    // No NewParam is sent: the test is about the window's own stock and blockName and what it
    // writes to the persistent unit.
    CWItemPanKouInfo& window = Open(false);
    const STKPTR other { 2000, L"rb2705" };
    // rb2705 is added as a quote item but gets no entry in stockBlocks. It is therefore valid
    // without a system block, and the second case ends at au2702 and MARKET_2000.
    stage.quotes->Add(other, 110, 0);
    struct Case {
        const wchar_t* stock;
        const wchar_t* block;
        STKPTR expected;
        const wchar_t* expectedBlock;
    };
    // Valid and in a system block: that block; valid without one, or invalid without a block:
    // the default instrument and block.
    const Case cases[] = { { L"(2000,rb2701)", L"", rb, L"SHFE" },
                           { L"(2000,rb2705)", L"NOSUCH", STKPTR(2000, L"au2702"), L"MARKET_2000" },
                           { L"rb2701", L"", STKPTR(2000, L"au2702"), L"MARKET_2000" } };
    // The third case fails on its form: rb2701 is a known code, but without the "(2000,...)"
    // around it the text is no contract, so the default is taken instead of rb2701.
    for (const Case& c : cases) {
        Json::Value input(Json::objectValue);
        input[L"Stock"] = c.stock;
        input[L"Block"] = c.block;
        window.ChangeStock(input);
        EXPECT_EQ(window.stock, c.expected) << c.stock;
        EXPECT_EQ(window.blockName, c.expectedBlock) << c.stock;
        const Json::Value data = stage.Unit(persistentName)->GetData();
        // The unit must hold what the window settled on, not what was asked: after the input
        // "rb2701" it names au2702.
        EXPECT_EQ(JsonGetWString(data, L"ActiveStock", std::wstring()), c.expected.ToText());
        EXPECT_EQ(JsonGetWString(data, L"ActiveBlock", std::wstring()), c.expectedBlock);
    }
}

TEST_F(CWItemPanKou, TheLevelsOfferTheStoredQuoteLevel)
{
    CWItemPanKouInfo& window = Open();
    CItemPanKouInfoGraph& panel = *window.OrderBookPanel();
    StoreQuoteLevel(2);
    // Made before Click, which then works on this menu, so the test can see which of the page's
    // items survive.
    menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, L"视图组合");
    AppendMenuW(menu, MF_STRING, 2, L"刷新");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    const MenuRows received(5, { { L"Identity", L"page" } });
    const auto rows = Click(window, panel.LevelsArea(), received);
    ASSERT_TRUE(rows);
    // Stored level 2 puts the check mark on 五档行情. 视图组合 is gone, the page's other item and
    // separator stay in front, and the level submenu and 参数设置 follow.
    EXPECT_EQ(MenuTexts(menu), (std::vector<std::wstring> { L"刷新", L"-", L"行情档位", L"[一档行情]", L"[五档行情*]",
                                                            L"[十档行情]", L"参数设置" }));
    // Five rows go in and ten come out. The first level sits at index 5, straight after the
    // received count, so commands of the page keep their row numbers.
    ASSERT_EQ(rows->size(), 10u);
    EXPECT_EQ(rows->at(5).at(L"Identity"), L"一档行情");
    EXPECT_EQ(window.quoteLevel, 2);
    EXPECT_TRUE(window.menuOverPanel);
}

TEST_F(CWItemPanKou, AStoredLevelThatIsTextOrOutOfRangeChecksNothing)
{
    CWItemPanKouInfo& window = Open();
    // The text "2" is not converted to a number, and 7 and -1 lie outside the levels offered; in
    // these cases no entry is checked and quoteLevel is 0.
    for (const Json::Value& stored : { Json::Value(L"2"), Json::Value(7), Json::Value(-1) }) {
        StoreQuoteLevel(stored);
        // Click would append to the menu of the previous pass, so each pass drops it. Clearing the
        // field also keeps the destructor from destroying the same menu twice.
        if (menu) DestroyMenu(menu);
        menu = nullptr;
        Click(window, window.OrderBookPanel()->LevelsArea());
        EXPECT_EQ(MenuTexts(menu), (std::vector<std::wstring> { L"行情档位", L"[一档行情]", L"[五档行情]", L"[十档行情]",
                                                                L"参数设置" }));
        EXPECT_EQ(window.quoteLevel, 0);
    }
}

TEST_F(CWItemPanKou, BelowTheLevelsOnlyTheViewItemGoes)
{
    CWItemPanKouInfo& window = Open();
    menu = CreatePopupMenu();
    for (const wchar_t* text : { L"视图组合", L"加入自选\t\tAlt+Z", L"历史回忆" }) AppendMenuW(menu, MF_STRING, 1, text);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    // The same right click lower down: the page's items stay apart from 视图组合, and 参数设置 is added
    // without the level submenu.
    Click(window, window.OrderBookPanel()->BelowLevelsArea());
    EXPECT_EQ(MenuTexts(menu), (std::vector<std::wstring> { L"加入自选\t\tAlt+Z", L"历史回忆", L"-", L"参数设置" }));

    // A five-level contract has no quote levels; no menu, no result.
    stage.quotes->items[rb].AskBidCount = 5;
    EXPECT_FALSE(window.SupportsQuoteLevel());
    // A null menu handle gives a null result, which a caller has to tell apart from a list of
    // rows.
    EXPECT_FALSE(window.BuildMenu(HMENU(), 100, 0, 0, {}));
}

TEST_F(CWItemPanKou, CommandsStoreTheLevelButLeaveTheComponentsOwn)
{
    CWItemPanKouInfo& window = Open();
    // Drops the calls made while the window opened, so that a level notice found below must come
    // from the command.
    stage.normal->calls.clear();
    // Starts from an empty option tree to show that the command creates the group 行情配置 by itself
    // before storing 2 in it.
    stage.options->tree = Json::Value(Json::objectValue);
    EXPECT_EQ(window.OnMenuCommand({ { L"Identity", L"五档行情" } }, 0), 1);
    EXPECT_EQ(window.quoteLevel, 2);
    EXPECT_EQ(stage.options->tree[L"行情配置"][L"行情档位"].asInt(), 2) << "the group is made when missing";
    // The level goes to the option tree and out as a notice, but the property manager's own
    // setting keeps the 0 the fixture gave it.
    EXPECT_EQ(GetUIPropertyMgr()->settings.quoteLevel, 0);
    bool posted = false;
    for (const auto& call : stage.normal->calls)
        posted = posted || (call.msgId == 10000866 && call.payload[L"QuoteLevel"].asInt() == 2);
    EXPECT_TRUE(posted);

    EXPECT_EQ(window.OnMenuCommand({ { L"Identity", L"参数设置" } }, 0), 0) << "no menu over the panel yet";
    // Building a menu over the panel is what arms 参数设置. The next command is taken and answers 1;
    // the one after it answers 0 until another menu is built.
    Click(window, window.OrderBookPanel()->LevelsArea());
    EXPECT_EQ(window.OnMenuCommand({ { L"Identity", L"参数设置" } }, 0), 1);
    EXPECT_EQ(window.OnMenuCommand({ { L"Identity", L"参数设置" } }, 0), 0);
    EXPECT_EQ(window.OnMenuCommand({ { L"Identity", L"查看全部" } }, 0), 0);
    // Parameters without an Identity are answered 0 like an unknown one.
    EXPECT_EQ(window.OnMenuCommand({}, 0), 0);
    // One entry for three 参数设置 commands: the two that were answered 0 never reached the instruct
    // service.
    EXPECT_EQ(instructions->runs, (std::vector<std::wstring> { L"PopupSettingDlg" }));
}

}  // namespace cw_item_pankou_info_test
