// The item information window's context menu, read back from the built menu without tracking
// it: the items by where the click lies (levels, below them, the trade list), the pruned chart
// items, the quote-level popup and its check mark, the ids and data of the added rows, and the
// commands with the quote level kept in its three places.
#include <gtest/gtest.h>

#include "../../../login/tests/support/NullOptionsData.h"
#include "InfoPanelKit.h"
#include "TradeStandIn.h"
#include "charts/infopanels/CWItemInfo.h"
#include "charts/layers/ChartDrawUtils.h"
#include "platform/winmenu.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ShortcutSvcI.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace item_info_menu_test {

namespace hl = platform::headless;
using Veko::STKPTR;
using Veko::Utility::Handle;
using MenuRows = Veko::Interface::ContentWindowI::MenuRows;

// Answers yes for whatever instrument is asked about. Together with a trade engine that has an
// active account, this brings up the "期权询价" row; TheIdsFollowTheReceivedRows registers neither and
// gets no such row.
class EnquiryOptions : public logintest::NullOptionsDataSvc {
public:
    bool IsOption(const STKPTR&) override { return true; }
};

// Binds "加入自选" to another key.
class RebindingShortcuts : public Veko::Kernel::ServiceInterface, public Veko::Interface::ShortcutSvcI {
public:
    RebindingShortcuts() : ServiceInterface(L"Veko.Platform.Service.ShortcutSvc", 1) {}
    void LoadScheme(std::wstring) override {}
    void AddShortcut(const wchar_t*, std::int32_t, const std::map<std::wstring, std::wstring>&,
                     const std::map<std::wstring, std::wstring>&) override
    {
    }
    void UpdateShortcut(const Veko::Interface::ShortcutItem&) override {}
    void UpdateSearchShortcut(const Veko::Interface::ShortcutItem&) override {}
    const Veko::Interface::ShortcutList& GetSearchShortcuts() override { return none; }
    void SaveSearchShortcuts(const Veko::Interface::ShortcutList&) override {}
    const Veko::Interface::ShortcutList& GetShortcuts() override { return none; }
    void SaveShortcuts(const Veko::Interface::ShortcutList&) override {}
    bool HandleKey(std::uint32_t, std::uint32_t) override { return false; }
    std::wstring GetShortcutHelpNotification() override { return {}; }
    // Puts the menu text together from name, separator and key, but swaps the key of "加入自选" for
    // F9. With a separator of two tabs, "加入自选" and Alt+Z give "加入自选\t\tF9", while "指标管理" keeps the
    // key it came with.
    std::wstring FormatMenuText(std::wstring name, std::wstring key, std::wstring separator) override
    {
        return name + separator + (name == L"加入自选" ? L"F9" : key);
    }
    std::wstring GetShortcutText(std::wstring) override { return {}; }
    // Both list getters return a reference to this empty list, so it has to be a member; a local
    // would be gone by the time the caller reads it.
    Veko::Interface::ShortcutList none;
};

// Keeps each executed instruction in call order, so a test can check what ran, with which
// parameters, and that nothing else did.
class RecordingInstructions : public Veko::Kernel::ServiceInterface, public Veko::Interface::InstructSvcI {
public:
    RecordingInstructions() : ServiceInterface(L"Veko.Platform.Service.InstructSvc", 1) {}
    void RegisterProvider(Handle<Veko::Interface::InstructProviderI>, const Veko::Interface::InstructParams&) override {}
    void UnregisterProvider(Handle<Veko::Interface::InstructProviderI>, const Veko::Interface::InstructParams&) override {}
    void ReloadInstructs(const Veko::Interface::InstructParams&) override {}
    std::shared_ptr<Veko::Interface::InstructRecords> GetInstructList() override { return {}; }
    Handle<Veko::Interface::InstructProviderI> GetInstructProvider(const std::wstring&) override { return {}; }
    // A caller that asks first whether an instruction exists goes on to run it, and the run ends
    // up in the record.
    bool HasInstruct(const std::wstring&) override { return true; }
    void RunDeferredCall(std::uint32_t) override {}
    // A run through JSON is recorded with empty parameters. It still counts in runs.size(), but a
    // comparison of its parameters would fail.
    void ExecuteJson(const std::wstring& name, const Json::Value&, Json::Value&) override { runs.push_back({ name, {} }); }
    Json::Value Execute(const std::wstring& name, const Veko::Interface::InstructParams& params,
                        const Veko::Interface::InstructParams&) override
    {
        runs.push_back({ name, params });
        return {};
    }
    std::vector<std::pair<std::wstring, Veko::Interface::InstructParams>> runs;
};

// Text, id and data of each item ("-" a separator); a submenu's items follow in brackets.
std::vector<std::wstring> MenuItems(HMENU menu)
{
    // Walks the menu by position and calls itself for a popup, whose items land directly behind
    // their parent. A popup inside a popup would get a second pair of brackets.
    std::vector<std::wstring> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[256] {};
        // Made afresh for each item: the call writes the text's length back into cch and fills in
        // the other fields, so a reused structure would carry the previous item's values into the
        // next read.
        MENUITEMINFOW info {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_DATA | MIIM_ID | MIIM_STATE | MIIM_SUBMENU;
        info.dwTypeData = text;
        // One less than the zeroed buffer, so the text stays terminated even at full length.
        info.cch = 255;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        if (info.fType & MFT_SEPARATOR) {
            items.push_back(L"-");
            continue;
        }
        std::wstring item = std::wstring(text) + L"@" + std::to_wstring(info.wID) + L"#" + std::to_wstring(info.dwItemData);
        // The mark comes after the data, as in "五档行情@107#7*", so cutting at '@' in Texts drops it
        // along with the id.
        if (info.fState & MFS_CHECKED) item += L"*";
        items.push_back(item);
        if (info.hSubMenu) {
            for (const std::wstring& sub : MenuItems(info.hSubMenu)) items.push_back(L"[" + sub + L"]");
        }
    }
    return items;
}

// Cuts each item at its first '@'. A separator has none, so find gives npos and "-" comes through
// whole. Popup items keep their opening bracket, as in "[一档行情".
std::vector<std::wstring> Texts(HMENU menu)
{
    std::vector<std::wstring> texts;
    for (const std::wstring& item : MenuItems(menu)) texts.push_back(item.substr(0, item.find(L'@')));
    return texts;
}

// Sets up a placed item window with one contract, rb2701, and an empty popup menu that each test
// fills and reads. The quote level of the UI property manager outlives a single test, so it is put
// back to 0 at both ends.
class ItemInfoMenu : public testing::Test {
protected:
    ItemInfoMenu()
    {
        stage.quotes->Add(rb, 110, 0);
        stage.quotes->items[rb].PriceRate = 1;
        // Ten levels are what makes the "行情档位" popup appear; AFiveLevelContractHasNoQuoteLevels
        // lowers this to 5 and loses it.
        stage.quotes->items[rb].AskBidCount = 10;
        stage.registry->RegisterAPI(instructions);
        Json::Value persistent(Json::objectValue);
        // The contract has to be in the persistent unit before the window is built, because the
        // window is given only the names of its units.
        persistent[L"ActiveStock"] = rb.ToText();
        const std::wstring persistentName = stage.AddUnit(persistent);
        const std::wstring transientName = stage.AddUnit();
        window = Handle<CWItemInfo>(new CWItemInfo(
            { { L"PageHwnd", std::to_wstring(static_cast<std::uint32_t>(stage.host.hwnd.value)) },
              { L"PersistentDataID", persistentName },
              { L"TransientDataID", transientName } }));
        window->SetParent(stage.host.hwnd);
        window->Show(true);
        window->Move(0, 0, 300, 280);
        // The panel is fetched after the pump, when the messages queued by the parameters have
        // been handled and its areas are laid out. Reading the areas earlier could give rectangles
        // that are still empty.
        window->DoCommand(L"NewParam", {});
        hl::PumpUntilIdle();
        panel = window->ItemPanel();
        menu = CreatePopupMenu();
        GetUIPropertyMgr()->settings.quoteLevel = 0;
    }
    ~ItemInfoMenu() override
    {
        // Popups attached to the menu are destroyed with it, so the quote-level popup needs no
        // call of its own.
        DestroyMenu(menu);
        window->PreDestroy({});
        // Handles what is still queued while the stage and the window handle exist; the members
        // are destroyed only after this body.
        hl::PumpUntilIdle();
        GetUIPropertyMgr()->settings.quoteLevel = 0;
    }
    // A right click at (x, y) of the host's client area.
    std::shared_ptr<MenuRows> Click(const RECT& area, const MenuRows& received = {})
    {
        // The centre of the area is the click. An empty rectangle would still yield a point, just
        // not one inside the intended area, which is why the first test asserts that the levels
        // area is not empty.
        POINT at { (area.left + area.right) / 2, (area.top + area.bottom) / 2 };
        ClientToScreen(stage.host.hwnd, &at);
        // 100 is the id of row 0, and a row's id is 100 plus its index. The received rows take the
        // first indexes, so with five of them the first added row is index 5 and id 105. BuildMenu
        // expects screen coordinates, hence the conversion above.
        return window->BuildMenu(menu, 100, at.x, at.y, received);
    }
    // Fills the menu the way a page would before the window adds its own rows. An empty text makes
    // a separator.
    void PageItems(std::initializer_list<const wchar_t*> texts)
    {
        // The page's ids count from 1 and separators use none up, so they stay well below the 100
        // from which the window numbers its rows.
        UINT id = 1;
        for (const wchar_t* text : texts) {
            if (*text) AppendMenuW(menu, MF_STRING, id++, text);
            else AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        }
    }
    // The strip between the levels and the trade list. The area is cut off at the list's top so
    // that its centre cannot fall on the list, which has a different menu.
    RECT Below() const
    {
        RECT below = panel->belowLevelsArea;
        below.bottom = panel->listTop;
        return below;
    }

    // Declared before the window so that it is destroyed after it; the window is built on the
    // stage's host, services and data units.
    infopaneltest::PanelStage stage;
    // The test keeps its own handle, so the recorded runs can be read after the registry has been
    // given the object.
    Handle<RecordingInstructions> instructions { new RecordingInstructions };
    const STKPTR rb { 2000, L"rb2701" };
    Handle<CWItemInfo> window;
    // Borrowed from the window and not deleted here; use it only while the window lives.
    CItemInfoGraph* panel { nullptr };
    HMENU menu {};
};

// The enquiry row goes in front of the page's items with a separator behind it, while the quote
// levels and the settings go after them.
TEST_F(ItemInfoMenu, TheLevelsGiveEnquiryQuoteLevelsAndSettings)
{
    Handle<Veko::TradeStandIn::TradeEngine> engine(new Veko::TradeStandIn::TradeEngine);
    Json::Value account(Json::objectValue);
    account[L"EAccountID"] = L"A1";
    engine->SetActiveAccount(account);
    stage.registry->RegisterAPI(engine);
    stage.registry->RegisterAPI(Handle<EnquiryOptions>(new EnquiryOptions));
    ASSERT_FALSE(IsRectEmpty(&panel->levelsArea));
    // Level 2 is the five-level row: it gets the check mark in the popup, and the window takes the
    // value over as its own quoteLevel.
    GetUIPropertyMgr()->settings.quoteLevel = 2;
    PageItems({ L"刷新" });
    const MenuRows received(5, { { L"Identity", L"page" } });
    const auto rows = Click(panel->levelsArea, received);
    ASSERT_TRUE(rows);
    // The first added row: id 105, data 5.
    EXPECT_EQ(MenuItems(menu), (std::vector<std::wstring> { L"期权询价@105#5", L"-", L"刷新@1#0", L"行情档位@109#9",
                                                            L"[一档行情@106#6]", L"[五档行情@107#7*]", L"[十档行情@108#8]",
                                                            L"参数设置@110#10" }));
    // Five received rows, the enquiry, three levels, the popup's parent and the settings make 11.
    // An item's data is its index here, so "行情档位" with data 9 is rows->at(9).
    ASSERT_EQ(rows->size(), 11u);
    EXPECT_EQ(rows->at(4).at(L"Identity"), L"page");
    EXPECT_EQ(rows->at(5).at(L"Identity"), L"期权询价");
    EXPECT_EQ(rows->at(9).at(L"Identity"), L"行情档位");
    EXPECT_EQ(rows->at(10).at(L"Identity"), L"参数设置");
    // This flag decides later whether "参数设置" is carried out; see
    // CommandsKeepTheQuoteLevelAndRunTheirInstructions.
    EXPECT_TRUE(window->menuOverPanel);
    EXPECT_EQ(window->quoteLevel, 2);
}

// The popup's children are numbered before their parent: they take 105 to 107 and the parent 108,
// although the parent is what the menu shows first. Whoever maps ids back to rows must not go by
// the visible order.
TEST_F(ItemInfoMenu, TheIdsFollowTheReceivedRows)
{
    const MenuRows received(5, { { L"Identity", L"page" } });
    const auto rows = Click(panel->levelsArea, received);
    ASSERT_TRUE(rows);
    // No enquiry: the quote levels come first.
    const std::vector<std::wstring> items = MenuItems(menu);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front(), L"行情档位@108#8");
    EXPECT_EQ(items[1], L"[一档行情@105#5]") << "with a component level of 0 nothing is checked";
    EXPECT_EQ(items[2], L"[五档行情@106#6]");
    EXPECT_EQ(rows->at(5).at(L"Identity"), L"一档行情");
}

// The number of levels is read when asked for, so changing it after the window was placed is
// enough. No empty popup and no separator is left behind.
TEST_F(ItemInfoMenu, AFiveLevelContractHasNoQuoteLevels)
{
    stage.quotes->items[rb].AskBidCount = 5;
    EXPECT_FALSE(window->SupportsQuoteLevel());
    Click(panel->levelsArea);
    EXPECT_EQ(Texts(menu), (std::vector<std::wstring> { L"参数设置" }));
}

// Over the trade list none of the page's items survive, not even "刷新", which stays for a click
// below the levels.
TEST_F(ItemInfoMenu, TheTradeListGivesSeeAllOnlyOnItsTab)
{
    PageItems({ L"刷新", L"", L"加入自选\t\tAlt+Z" });
    ASSERT_EQ(panel->bottomTab, L"笔");
    Click(panel->listArea);
    EXPECT_EQ(Texts(menu), (std::vector<std::wstring> { L"查看全部", L"参数设置" }));

    // Emptied so that the second reading holds only what the second click built.
    DeleteAllMenuItems(menu);
    // Set directly instead of through the tab control, so the tab's name is the only thing that
    // differs from the first click.
    panel->bottomTab = L"委";
    Click(panel->listArea);
    EXPECT_EQ(Texts(menu), (std::vector<std::wstring> { L"参数设置" }));
}

// Seven page entries shrink to two. Once "加入自选" is gone the separator would stand first in the
// menu, so it goes as well.
TEST_F(ItemInfoMenu, ChartItemsArePrunedBelowTheLevels)
{
    PageItems({ L"加入自选\t\tAlt+Z", L"", L"视图组合", L"刷新", L"指标管理\t\tCtrl+F", L"历史回忆", L"商品叠加\t\tCtrl+X" });
    Click(Below());
    EXPECT_EQ(Texts(menu), (std::vector<std::wstring> { L"刷新", L"商品叠加\t\tCtrl+X", L"参数设置" }));

    // The key bound now names the item.
    stage.registry->RegisterAPI(Handle<RebindingShortcuts>(new RebindingShortcuts));
    DeleteAllMenuItems(menu);
    // Matching is on the whole text, key included. With F9 bound, the row ending in F9 is removed
    // and the one with Alt+Z no longer matches.
    PageItems({ L"加入自选\t\tAlt+Z", L"加入自选\t\tF9" });
    Click(Below());
    EXPECT_EQ(Texts(menu), (std::vector<std::wstring> { L"加入自选\t\tAlt+Z", L"参数设置" }));
}

// A null menu and a hidden panel both give no rows. In the hidden case the menu must stay
// untouched too: not even "参数设置" is added.
TEST_F(ItemInfoMenu, NothingWithoutAMenuOrAVisiblePanel)
{
    EXPECT_FALSE(window->BuildMenu(HMENU(), 100, 0, 0, {}));
    panel->SetVisible(false);
    EXPECT_FALSE(Click(panel->levelsArea));
    EXPECT_EQ(GetMenuItemCount(menu), 0);
}

// Calls the two clean-up helpers directly on a menu with one overlong text and one separator.
TEST_F(ItemInfoMenu, LongAndEmptyItemsAreHandled)
{
    const std::wstring longText(300, L'长');
    AppendMenuW(menu, MF_STRING, 1, longText.c_str());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    CWInfoPanelBase::RemoveMenuItemsByText(longText, menu);
    EXPECT_EQ(GetMenuItemCount(menu), 2) << "only the first 255 characters are read";
    // The 255 characters read from the 300 long item equal this prefix, so the item is removed
    // although its full text is longer.
    CWInfoPanelBase::RemoveMenuItemsByText(longText.substr(0, 255), menu);
    EXPECT_EQ(GetMenuItemCount(menu), 1);
    // A separator left on its own counts as empty and goes too.
    CWInfoPanelBase::RemoveEmptyMenuItems(menu);
    EXPECT_EQ(GetMenuItemCount(menu), 0);
    // Has no expectation of its own: a null menu just has to be survived.
    CWInfoPanelBase::RemoveEmptyMenuItems(HMENU());
}

TEST_F(ItemInfoMenu, CommandsKeepTheQuoteLevelAndRunTheirInstructions)
{
    // Drops the calls made while the window was set up, so a matching notice below can come only
    // from the command.
    stage.normal->calls.clear();
    EXPECT_EQ(window->OnMenuCommand({ { L"Identity", L"五档行情" } }, 0), 1);
    EXPECT_EQ(window->quoteLevel, 2);
    EXPECT_EQ(GetUIPropertyMgr()->settings.quoteLevel, 2);
    EXPECT_EQ(stage.options->tree[L"行情配置"][L"行情档位"].asInt(), 2);
    bool posted = false;
    // Looks for the notice anywhere among the calls, since the command may post others around it.
    // The same id is what the item panel listens to for its quote level.
    for (const auto& call : stage.normal->calls)
        posted = posted || (call.msgId == 10000866 && call.payload[L"QuoteLevel"].asInt() == 2);
    EXPECT_TRUE(posted);

    // "参数设置" runs once after a menu over the panel.
    Click(panel->levelsArea);
    EXPECT_EQ(window->OnMenuCommand({ { L"Identity", L"参数设置" } }, 0), 1);
    // The first run used up the flag set by the click, so the second one answers 0 and starts
    // nothing.
    EXPECT_EQ(window->OnMenuCommand({ { L"Identity", L"参数设置" } }, 0), 0);
    // Answers 0 and yet runs an instruction, so the return value does not tell whether anything
    // ran.
    EXPECT_EQ(window->OnMenuCommand({ { L"Identity", L"查看全部" } }, 0), 0);
    EXPECT_EQ(window->OnMenuCommand({ { L"Identity", L"期权询价" } }, 0), 0);
    // Parameters without "Identity" have to be tolerated.
    EXPECT_EQ(window->OnMenuCommand({}, 0), 0);
    // Exactly two runs: the second "参数设置", the enquiry and the empty command left no trace.
    ASSERT_EQ(instructions->runs.size(), 2u);
    EXPECT_EQ(instructions->runs[0].first, L"PopupSettingDlg");
    EXPECT_EQ(instructions->runs[0].second, (Veko::Interface::InstructParams { { L"MainTab", L"1" }, { L"SubTab", L"4" } }));
    EXPECT_EQ(instructions->runs[1].first, L"ChangeCurCW");
    EXPECT_EQ(instructions->runs[1].second.at(L"NewType"), L"VekoTransactionDetail");

    // The page's own rows for the two tabs.
    EXPECT_EQ(window->OnMenuCommand({ { L"Identity", L"分价表" } }, 0), 0);
    EXPECT_EQ(panel->tab->GetActiveTabSheet(), 2);
    EXPECT_EQ(window->OnMenuCommand({ { L"Identity", L"分时成交明细" } }, 0), 0);
    EXPECT_EQ(panel->bottomTab, L"笔");
}

}  // namespace item_info_menu_test
