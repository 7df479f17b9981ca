// The combined window's context menu on a real pop-up menu of the platform: the layers (list,
// inner windows, the window's own items), the ids and item data by the rows, the one settings
// item, the back item on top; the menu commands and the big-deal setting.
#include "combo_world.h"
#include "charts/infopanels/DlgBigDealCfg.h"
#include "platform/headless.h"
#include "platform/winmenu.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace combo_menu_test {

using namespace combo_world;
using Rows = Veko::Interface::ContentWindowI::MenuRows;

// Builds the context menu on a real pop-up menu and compares two results: the items read back from
// it and the rows that BuildMenu returns. A row's index fixes its id, FirstId plus the index, so
// row 2 has id 102 wherever its item stands; the window's own items carry the index as item data
// too. A chosen row goes back through OnMenuCommand, to the inner windows first. Page makes the
// window, Script sets beforehand what the kit's windows offer, and SetComboBigDealDialog puts a
// test's function in place of the big-deal dialog.
inline constexpr std::int32_t FirstId = 100;

// An item information panel that answers "GetBigDealValue" and records what it is told.
class BigDealPanel : public Veko::Kernel::ContentWindow {
public:
    explicit BigDealPanel(std::wstring value) : m_value(std::move(value)) { SetType(L"ItemInfo"); }
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap& params) override
    {
        // Recorded before the answer, so a query counts as a command as well: asking and then
        // telling gives two entries.
        commands.push_back({ command, params });
        return std::make_shared<std::wstring>(command == L"GetBigDealValue" ? m_value : L"");
    }
    std::vector<std::pair<std::wstring, TextMap>> commands;

private:
    std::wstring m_value;
};

// One menu item as the test reads it back.
struct Item {
    std::wstring text;  // "-" for a separator
    UINT id { 0 };
    ULONG_PTR data { 0 };
    bool checked { false };
    // Compares the four members at once, so an expected list checks text, id, data and check mark,
    // and a member left out there stands for its default.
    bool operator==(const Item&) const = default;
};

// HeldClock is the first base, so the clock is held before ComboTest is set up and let go after it
// is torn down.
class ComboMenuTest : private platform::headless::HeldClock, public ComboTest {
protected:
    ComboMenuTest() : menu(::CreatePopupMenu()) {}
    ~ComboMenuTest() override
    {
        ::DestroyMenu(menu);
        // Takes the test's dialog function out again: it refers to locals of the test body, which
        // a later test must not reach.
        SetComboBigDealDialog({});
    }

    std::vector<Item> Items() const
    {
        std::vector<Item> items;
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            wchar_t text[256] = {};
            // Made anew for each item, because the call writes the text's length over cch; cbSize
            // has to be set before it.
            MENUITEMINFOW info {};
            info.cbSize = sizeof(info);
            info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA | MIIM_STATE | MIIM_STRING;
            info.dwTypeData = text;
            info.cch = 256;
            ::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
            if (info.fType & MFT_SEPARATOR) items.push_back({ L"-" });
            else items.push_back({ text, info.wID, info.dwItemData, (info.fState & MFS_CHECKED) != 0 });
        }
        return items;
    }
    std::vector<std::wstring> Texts() const
    {
        std::vector<std::wstring> texts;
        for (const Item& item : Items()) texts.push_back(item.text);
        return texts;
    }
    // Null rows give an empty list, and a row without an identity shows as a question mark, so it
    // still holds its place.
    static std::vector<std::wstring> Identities(const std::shared_ptr<Rows>& rows)
    {
        std::vector<std::wstring> identities;
        if (rows)
            for (const auto& row : *rows) identities.push_back(row.count(L"Identity") ? row.at(L"Identity") : L"?");
        return identities;
    }
    // A page window of `type` whose left-top window is `left`; no right window for "".
    CWWndCombo& Page(const std::wstring& type, const std::wstring& left, const std::wstring& right = L"ItemInfo")
    {
        CWWndCombo& window = Make(Params(type));
        window.m_pageType = type;
        TextMap inner { { L"LeftTop", left } };
        if (!right.empty()) inner[L"Right"] = right;
        EXPECT_TRUE(window.SetInnerWindows(inner));
        window.SetParent(page.GetSafeHwnd());
        return window;
    }
    void Script(const std::wstring& type, std::vector<std::wstring> items, int answer = 0)
    {
        frametest::WindowScript script;
        script.menuItems = std::move(items);
        script.menuAnswer = answer;
        world.library->Kit().SetScript(type, script);
    }

    HMENU menu;
};

TEST_F(ComboMenuTest, AReportPageEndsWithTheInnerRowsAndTheSettingsItemAlone)
{
    Units(L"{}");
    Script(L"ReportChart", { L"排序", L"自选" });
    CWWndCombo& window = Page(L"VekoReport", L"ReportChart", L"");
    const auto rows = window.BuildMenu(menu, FirstId, 5, 6, {});
    // The inner window's items keep data 0, while the settings item, row 2, has id 100 + 2 and
    // data 2. A report page gets no back item and no separators.
    EXPECT_EQ(Items(), (std::vector<Item> { { L"排序", 100, 0 }, { L"自选", 101, 0 }, { L"参数设置", 102, 2 } }));
    EXPECT_EQ(Identities(rows), (std::vector<std::wstring> { L"排序", L"自选", L"参数设置" }));
    const auto asked = CallsOf(CallsOfWindow(window.m_leftTopWindow), L"BuildMenu");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].numbers, (std::vector<long> { FirstId, 5, 6, 0 })) << "the first id and the two values handed on";
}

TEST_F(ComboMenuTest, AChartPageWithoutThePanelItemsHasTheBackItemFirstAndOneSeparatorBeforeTheSettings)
{
    Units(L"{}");
    CWWndCombo& window = Page(L"VekoKLine", L"KLineChart");
    window.m_addInfoMenuItems = false;
    const auto rows = window.BuildMenu(menu, FirstId, 0, 0, {});
    // The back item is put on top but its row comes last, hence id 101 above id 100. The first
    // dash follows the back item, the second stands before the settings item.
    EXPECT_EQ(Items(), (std::vector<Item> { { L"后退(&ESC)", 101, 1 }, { L"-" }, { L"-" }, { L"参数设置", 100, 0 } }));
    EXPECT_EQ(Identities(rows), (std::vector<std::wstring> { L"参数设置", L"后退" }));
}

TEST_F(ComboMenuTest, ThePanelItemsFollowTheInnerOnesAndOnlyTheWindowsOwnSettingsItemStaysLast)
{
    Units(L"{}");
    Script(L"KLineChart", { L"参数设置", L"画线" });
    Script(L"ItemInfo", { L"参数设置" });
    CWWndCombo& window = Page(L"VekoKLine", L"KLineChart");
    // This row takes index 0 without a menu item, so the chart starts at id 101. The chart's
    // settings item, 101, and the panel's, 103, are taken out of the menu but their rows stay,
    // which leaves the items with the ids 102, 104, 105, 106 and 107.
    const Rows given { { { L"Identity", L"frame" } } };
    const auto rows = window.BuildMenu(menu, FirstId, 0, 0, given);
    EXPECT_EQ(Items(), (std::vector<Item> { { L"后退(&ESC)", 107, 7 },
                                            { L"-" },
                                            { L"画线", 102, 0 },
                                            { L"-" },
                                            { L"信息窗口 \t\tCtrl+L", 104, 4, true },
                                            { L"大单提取", 105, 5, false },
                                            { L"-" },
                                            { L"参数设置", 106, 6 } }));
    EXPECT_EQ(Identities(rows), (std::vector<std::wstring> { L"frame", L"参数设置", L"画线", L"参数设置", L"显隐信息窗口",
                                                             L"大单提取", L"参数设置", L"后退" }))
        << "ids follow the rows, also those whose items went";

    // A hidden panel's item is unchecked.
    ::DestroyMenu(menu);
    menu = ::CreatePopupMenu();
    // Changed after the window was made: the check mark follows the data at the time of building.
    persistent->SetData(Parse(L"{\"ItemInfoVisible\": false}"));
    window.BuildMenu(menu, FirstId, 0, 0, {});
    EXPECT_FALSE(Items()[4].checked);
}

// A NoDefaultMenu row, whether from the chart, the panel or the frame, stops the building after
// it: the items so far stay, the mark's own included, and neither the back nor the settings item
// is added.
TEST_F(ComboMenuTest, NoDefaultMenuLeavesTheMenuAsTheInnerWindowBuiltIt)
{
    Units(L"{}");
    Script(L"KLineChart", { L"画线", L"NoDefaultMenu" });
    Script(L"ItemInfo", { L"盘口" });
    CWWndCombo& window = Page(L"VekoKLine", L"KLineChart");
    const auto rows = window.BuildMenu(menu, FirstId, 0, 0, {});
    EXPECT_EQ(Texts(), (std::vector<std::wstring> { L"画线", L"NoDefaultMenu" }));
    EXPECT_EQ(Identities(rows), (std::vector<std::wstring> { L"画线", L"NoDefaultMenu" }));
    EXPECT_TRUE(CallsOf(CallsOfWindow(window.m_rightWindow), L"BuildMenu").empty()) << "the panel is not asked";

    // Marked by the panel, after the chart's rows.
    ::DestroyMenu(menu);
    menu = ::CreatePopupMenu();
    Script(L"KLineChart", { L"画线" });
    Script(L"ItemInfo", { L"NoDefaultMenu" });
    CWWndCombo& other = Page(L"VekoKLine", L"KLineChart");
    other.BuildMenu(menu, FirstId, 0, 0, {});
    EXPECT_EQ(Texts(), (std::vector<std::wstring> { L"画线", L"NoDefaultMenu" }));

    // Handed in by the frame, to a page without a main window.
    ::DestroyMenu(menu);
    menu = ::CreatePopupMenu();
    CWWndCombo& bare = Make(Params(L"VekoKLine"));
    bare.m_leftTopWindow = ContentWindowHandle();
    bare.m_rightWindow = ContentWindowHandle();
    const auto handed = bare.BuildMenu(menu, FirstId, 0, 0, { { { L"Identity", L"NoDefaultMenu" } } });
    EXPECT_EQ(Identities(handed), std::vector<std::wstring> { L"NoDefaultMenu" });
    EXPECT_EQ(::GetMenuItemCount(menu), 0);
}

TEST_F(ComboMenuTest, ASimpleCellOffersThePanelItemsOnlyWhileMaximised)
{
    Units(L"{}");
    CWWndCombo& window = Page(L"VekoTrend", L"TrendChart");
    window.m_simple = true;
    window.BuildMenu(menu, FirstId, 0, 0, {});
    EXPECT_EQ(Texts(), (std::vector<std::wstring> { L"后退(&ESC)", L"-", L"-", L"参数设置" }))
        << "the page window answers 30112 with not maximised; the separator stays";
}

TEST_F(ComboMenuTest, TheBigDealItemIsCheckedByThePanelsThreshold)
{
    // The panel answers in text. A number above 0 checks the item; 0, an empty answer and a word
    // do not.
    const struct {
        const wchar_t* value;
        bool checked;
    } cases[] = { { L"50", true }, { L"0", false }, { L"", false }, { L"many", false } };
    Units(L"{}");
    for (const auto& one : cases) {
        SCOPED_TRACE(platform::WideToUtf8(one.value));
        CWWndCombo& window = Page(L"VekoKLine", L"KLineChart", L"");
        window.m_rightWindow = ContentWindowHandle(new BigDealPanel(one.value));
        ::DestroyMenu(menu);
        menu = ::CreatePopupMenu();
        window.BuildMenu(menu, FirstId, 0, 0, {});
        const auto items = Items();
        // Back, dash, dash, panel item, big deal, dash, settings: with no row from the chart the
        // big-deal item is the fifth, index 4.
        ASSERT_EQ(items.size(), 7u);
        EXPECT_EQ(items[4].text, L"大单提取");
        EXPECT_EQ(items[4].checked, one.checked);
    }
}

TEST_F(ComboMenuTest, TheBigDealDialogsChangeGoesToThePanelOrIsPostedWhenAlwaysOn)
{
    Units(L"{}");
    CWWndCombo& window = Page(L"VekoKLine", L"KLineChart", L"");
    // The handle below keeps the panel alive; this pointer just reads its record and must not be
    // used once m_rightWindow is replaced further down.
    auto* panel = new BigDealPanel(L"50");
    window.m_rightWindow = ContentWindowHandle(panel);
    std::vector<std::pair<HWND, std::int32_t>> shown;
    // Threshold, always on, changed. The function below reads this variable by reference, so a
    // later assignment sets the dialog's next answer.
    std::optional<ComboBigDealChoice> answer = ComboBigDealChoice { 80, false, true };
    SetComboBigDealDialog([&](HWND parent, std::int32_t threshold) {
        shown.push_back({ parent, threshold });
        return answer;
    });
    const TextMap bigDeal { { L"Identity", L"大单提取" } };

    EXPECT_EQ(window.OnMenuCommand(bigDeal, 0), 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, page.GetSafeHwnd());
    EXPECT_EQ(shown[0].second, 50);
    ASSERT_EQ(panel->commands.size(), 2u);
    EXPECT_EQ(panel->commands[1].first, L"BigDealChanged");
    EXPECT_EQ(panel->commands[1].second, (TextMap { { L"Value", L"80" } }));
    EXPECT_TRUE(Posts(10000883).empty());

    answer = ComboBigDealChoice { 90, true, true };
    // The second way to the dialog, by a function named in JSON. With always on the change is
    // posted, and the panel's last command stays the query.
    window.Do(Parse(L"{\"Function\": \"BigDeal\"}"));
    EXPECT_EQ(Posts(10000883).size(), 1u);
    EXPECT_EQ(panel->commands.back().first, L"GetBigDealValue") << "always on: not told";

    // Cancelled, or OK without a change: nothing.
    for (const std::optional<ComboBigDealChoice>& none : { std::optional<ComboBigDealChoice>(),
                                                           std::optional<ComboBigDealChoice>(ComboBigDealChoice { 5, false, false }) }) {
        answer = none;
        panel->commands.clear();
        window.ShowBigDealDialog();
        // The one command is the query for the threshold that opens the dialog; no change follows
        // it.
        EXPECT_EQ(panel->commands.size(), 1u);
    }
    EXPECT_EQ(Posts(10000883).size(), 1u);

    // A threshold that is no number opens the dialog at 0.
    window.m_rightWindow = ContentWindowHandle(new BigDealPanel(L"many"));
    shown.clear();
    window.ShowBigDealDialog();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].second, 0);

    // Without an information panel no dialog.
    window.m_rightWindow = ContentWindowHandle(new BigDealPanel(L"50"));
    window.m_rightWindow->SetType(L"ItemPanKouInfo");
    shown.clear();
    EXPECT_EQ(window.OnMenuCommand(bigDeal, 0), 1);
    EXPECT_TRUE(shown.empty());
}

TEST_F(ComboMenuTest, MenuCommandsGoToTheInnerWindowsFirstThenToTheWindowsOwnItems)
{
    Units(L"{}");
    CWWndCombo& window = Page(L"VekoKLine", L"KLineChart");
    // The settings command passes this type on as its Type parameter.
    window.SetType(L"VekoKLine");
    EXPECT_EQ(window.OnMenuCommand({ { L"Identity", L"显隐信息窗口" } }, 3), 1);
    EXPECT_EQ(window.OnMenuCommand({ { L"Identity", L"后退" } }, 3), 1);
    EXPECT_EQ(window.OnMenuCommand({ { L"Identity", L"参数设置" } }, 3), 1);
    EXPECT_EQ(window.OnMenuCommand({ { L"Identity", L"别的" } }, 3), 0);
    EXPECT_EQ(window.OnMenuCommand({}, 3), 0) << "a row without an identity";
    std::vector<std::wstring> names;
    for (const auto& executed : world.instructions->executed) names.push_back(executed.name);
    EXPECT_EQ(names, (std::vector<std::wstring> { L"ShowItemInfo", L"UndoCW", L"PopupSettingDlg" }));
    EXPECT_EQ(world.instructions->Named(L"PopupSettingDlg")[0].params, (Veko::Interface::InstructParams { { L"Type", L"VekoKLine" } }));
    EXPECT_EQ(Posts(10000879).size(), 1u);
    const auto offered = CallsOf(CallsOfWindow(window.m_leftTopWindow), L"OnMenuCommand");
    // Five commands, five offers: the rows that the window handles itself also go to the main
    // window first, which does not take them here.
    ASSERT_EQ(offered.size(), 5u);
    EXPECT_EQ(offered[0].numbers, std::vector<long> { 3 });

    // An inner window that takes the row ends it.
    Script(L"KLineChart", {}, 1);
    CWWndCombo& taking = Page(L"VekoKLine", L"KLineChart");
    world.instructions->executed.clear();
    // The chart answers 1, so the back row runs no instruction and the panel is not asked.
    EXPECT_EQ(taking.OnMenuCommand({ { L"Identity", L"后退" } }, 0), 1);
    EXPECT_TRUE(world.instructions->executed.empty());
    EXPECT_TRUE(CallsOf(CallsOfWindow(taking.m_rightWindow), L"OnMenuCommand").empty());
}

// The user on the library's own "大单提取" dialog, played from a timer inside its modal loop.
void PlayComboBigDealUser(HWND, UINT, UINT_PTR id, DWORD)
{
    const HWND dialog = platform::headless::FindWindowByText(L"大单提取");
    // The timer may run before the dialog is there; it then stays alive to try again.
    if (!dialog) return;
    KillTimer(HWND(), id);
    SetDlgItemTextW(dialog, zrgraph::BigDealStandardEdit, L"80");
    // The same message that a click on OK sends. The handle goes through an unsigned type, so
    // widening it cannot extend its sign.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 static_cast<LPARAM>(static_cast<std::uint32_t>(GetDlgItem(dialog, IDOK))));
}

TEST_F(ComboMenuTest, WithoutAnotherDialogTheLibrarysBigDealDialogRunsAndItsAnswerReachesThePanel)
{
    Units(L"{}");
    CWWndCombo& window = Page(L"VekoKLine", L"KLineChart", L"");
    auto* panel = new BigDealPanel(L"50");
    window.m_rightWindow = ContentWindowHandle(panel);
    // Set up before the call, because ShowBigDealDialog does not return until the dialog is
    // closed.
    SetTimer(HWND(), 0, 1, &PlayComboBigDealUser);
    // The clock is held and does not move by itself, so it is advanced past the timer's 1 ms here;
    // the timer is then due once the dialog's loop runs.
    platform::headless::AdvanceClock(20);
    window.ShowBigDealDialog();
    ASSERT_EQ(panel->commands.size(), 2u) << "asked, then told";
    EXPECT_EQ(panel->commands[1].first, L"BigDealChanged");
    EXPECT_EQ(panel->commands[1].second, (TextMap { { L"Value", L"80" } }));
    EXPECT_FALSE(platform::headless::FindWindowByText(L"大单提取")) << "the dialog is gone";
}

}  // namespace combo_menu_test
