// Which page the settings dialog opens on: the instruction's "MainTab" and "SubTab", else the
// active content window's type (or the common root when the option says the quote menus show
// no chart pages); the tree it builds; and its window published for the common page.
#include "support/SettingsStage.h"
#include "settings/shell/ZRConfigInstruct.h"

namespace settingstest {
namespace {

using zrconfig::CDlgMain;

// The starting values lie outside the expected ones, so a field the step never filled shows up as
// a failure and does not pass for page 0.
struct Opened {
    int category { -2 };
    int page { -2 };
    std::wstring selected;  // the tree's selected item
    std::wstring selectedRoot;
    int containerCategory { -1 };
    int containerPage { -1 };
};

class OpeningPage : public testing::Test {
protected:
    // Runs the instruction, takes what the dialog shows first and cancels it.
    Opened Open(const std::wstring& instruction, const InstructParams& params)
    {
        // Filled by the step through a reference, which is sound because Execute returns after the
        // dialog has closed and this variable is still in scope.
        Opened opened;
        StepDriver driver;
        driver.Add([&] {
            CDlgMain* dialog = OpenSettings();
            if (!dialog) return false;
            opened.category = dialog->CurrentCategory();
            opened.page = dialog->CurrentPage();
            CCustomTreeCtrl2& tree = dialog->Tree();
            if (const HTREEITEM item = tree.GetSelectedItem()) {
                opened.selected = tree.GetItemText(item).GetString();
                // A selected root has no parent, so selectedRoot stays empty then; both texts are
                // filled when a page is selected.
                if (const HTREEITEM root = tree.GetParentItem(item)) opened.selectedRoot = tree.GetItemText(root).GetString();
            }
            if (auto* container = dynamic_cast<zrconfig::CSettingsContainer*>(dialog->CurrentContainer())) {
                opened.containerCategory = container->Category();
                opened.containerPage = container->CurrentPageId();
            }
            // Cancel keeps one case from storing anything that the next would find.
            PressButton(*dialog, IDCANCEL);
            return true;
        });
        driver.Start();
        provider.Execute(instruction, params, {});
        EXPECT_TRUE(driver.Done());
        return opened;
    }

    SettingsStage stage { "opening" };
    zrconfig::ZRConfigInstruct provider;
};

TEST_F(OpeningPage, FollowsTheRequestElseTheActiveWindow)
{
    struct Case {
        const char* name;
        std::wstring active;
        InstructParams params;
        std::wstring root, selected;
        int containerCategory, containerPage;
    };
    // Without parameters the active window's type decides. With both tabs given they win over it,
    // and bad values fall back one by one: category 5, or one too large for an int, becomes 0 and
    // keeps page 2, while page 9 or "abc" becomes page 0 of its category. One tab without the
    // other is ignored, so the window decides again.
    const Case cases[] = {
        { "a K-line chart", L"VekoKLine", {}, L"功能", L"K线图", 1, 1 },
        { "a time-sharing chart", L"VekoTrend", {}, L"功能", L"分时图", 1, 2 },
        { "the order book", L"ItemPanKouInfo", {}, L"功能", L"信息窗口", 1, 4 },
        { "an option T-quote", L"VekoOptionTReport", {}, L"功能", L"报价窗口", 1, 5 },
        { "the status bar", L"ZRStatusBar", {}, L"公共参数", L"状态栏设置", 0, 3 },
        { "another window", L"VekoBasicInfo", {}, L"公共参数", L"系统设置", 0, 0 },
        { "no window", L"", {}, L"公共参数", L"系统设置", 0, 0 },
        { "the shortcut page asked for", L"VekoKLine", { { L"MainTab", L"0" }, { L"SubTab", L"2" } }, L"公共参数", L"快捷键设置", 0, 2 },
        { "an unknown category", L"VekoKLine", { { L"MainTab", L"5" }, { L"SubTab", L"2" } }, L"公共参数", L"快捷键设置", 0, 2 },
        { "a category past int", L"", { { L"MainTab", L"99999999999" }, { L"SubTab", L"2" } }, L"公共参数", L"快捷键设置", 0, 2 },
        { "an unknown page", L"", { { L"MainTab", L"1" }, { L"SubTab", L"9" } }, L"功能", L"公共参数", 1, 0 },
        { "a page that is no number", L"VekoKLine", { { L"MainTab", L"0" }, { L"SubTab", L"abc" } }, L"公共参数", L"系统设置", 0, 0 },
        { "the main tab alone", L"VekoKLine", { { L"MainTab", L"0" } }, L"功能", L"K线图", 1, 1 },
        { "the sub tab alone", L"VekoTrend", { { L"SubTab", L"3" } }, L"功能", L"分时图", 1, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in each round, because the cases share one stage and would otherwise inherit the
        // type of the case before.
        stage.SetActiveType(c.active);
        const Opened opened = Open(L"PopupSettingDlg", c.params);
        EXPECT_EQ(opened.selectedRoot, c.root);
        EXPECT_EQ(opened.selected, c.selected);
        EXPECT_EQ(opened.containerCategory, c.containerCategory);
        EXPECT_EQ(opened.containerPage, c.containerPage);
    }
}

TEST_F(OpeningPage, WithoutChartPagesInTheQuoteMenusTheWindowPicksOnlyTheRoot)
{
    stage.WriteUserOptions(R"({"行情配置": {"行情右键属性是否显示K线和分时": false}})");
    stage.SetActiveType(L"VekoKLine");
    Opened opened = Open(L"PopupSettingDlg", {});
    // The table above gives 功能 and K线图 for this window; with the option off, it gives the other
    // root and that root's first page.
    EXPECT_EQ(opened.selectedRoot, L"公共参数");
    EXPECT_EQ(opened.selected, L"系统设置");
    EXPECT_EQ(opened.containerPage, 0);

    stage.SetActiveType(L"VekoReport");
    opened = Open(L"PopupSettingDlg", {});
    // Both texts are checked because 公共参数 is the name of a root and also of the first page under
    // 功能.
    EXPECT_EQ(opened.selectedRoot, L"功能");
    EXPECT_EQ(opened.selected, L"公共参数");
}

TEST_F(OpeningPage, TheShortcutInstructionAlwaysAsksForTheShortcutPage)
{
    // The shortcut instruction passes its request on as "PopupSettingDlg" through the instruction
    // service, which needs a registered provider to carry it out. The fixture's own provider
    // receives just the first call.
    stage.instructions->RegisterProvider(Handle<Veko::Interface::InstructProviderI>(new zrconfig::ZRConfigInstruct), {});
    stage.SetActiveType(L"VekoKLine");
    // The tabs given here are overridden: 1 and 4 are forwarded as 0 and 2, while
    // "DefaultShortCut" goes through unchanged.
    const Opened opened = Open(L"PopupShortCutCfgDlg", { { L"MainTab", L"1" }, { L"SubTab", L"4" }, { L"DefaultShortCut", L"备用方案" } });
    EXPECT_EQ(opened.selected, L"快捷键设置");
    EXPECT_EQ(opened.containerPage, 2);
    const auto forwarded = stage.instructions->Named(L"PopupSettingDlg");
    ASSERT_EQ(forwarded.size(), 1u);
    EXPECT_EQ(forwarded[0].params,
              (InstructParams { { L"MainTab", L"0" }, { L"SubTab", L"2" }, { L"DefaultShortCut", L"备用方案" } }));
    // A plain "PopupSettingDlg" run records 212 alone, as the next test shows, so 214 belongs to
    // the shortcut instruction and comes before the forwarded one.
    EXPECT_EQ(stage.behaviour->events, (std::vector<std::int32_t> { 214, 212 }));
}

TEST_F(OpeningPage, TheTreeListsBothRootsWithTheirPagesAndTheWindowIsPublished)
{
    std::vector<std::wstring> rows;
    HWND published {};
    StepDriver driver;
    driver.Add([&] {
        CDlgMain* dialog = OpenSettings();
        if (!dialog) return false;
        CCustomTreeCtrl2& tree = dialog->Tree();
        // Walks the roots and then the children of each, noting text and item data, with two
        // spaces before a child. The data starts again at 0 under each root, so a page is known by
        // its root and its own number together.
        for (HTREEITEM root = tree.GetRootItem(); root; root = tree.GetNextSiblingItem(root)) {
            rows.push_back(std::wstring(tree.GetItemText(root).GetString()) + L":" + std::to_wstring(tree.GetItemData(root)));
            for (HTREEITEM child = tree.GetChildItem(root); child; child = tree.GetNextSiblingItem(child))
                rows.push_back(L"  " + std::wstring(tree.GetItemText(child).GetString()) + L":" +
                               std::to_wstring(tree.GetItemData(child)));
        }
        // The window is published as an integer. Going through an unsigned 32-bit value turns it
        // back into a handle without spreading a sign bit.
        published = HWND(static_cast<std::uint32_t>(
            stage.container->GetJPathValue(zrconfig::SettingsWindowAddress, Json::Value()).asInt()));
        EXPECT_EQ(published, dialog->GetSafeHwnd());
        PressButton(*dialog, IDCANCEL);
        return true;
    });
    driver.Start();
    provider.Execute(L"PopupSettingDlg", {}, {});
    EXPECT_EQ(rows, (std::vector<std::wstring> { L"公共参数:0", L"  系统设置:0", L"  颜色设置:1", L"  快捷键设置:2",
                                                 L"  状态栏设置:3", L"  指标电邮设置:4", L"功能:1", L"  公共参数:0", L"  K线图:1", L"  分时图:2",
                                                 L"  闪电图:3", L"  信息窗口:4", L"  报价窗口:5" }));
    EXPECT_TRUE(published);
    // The handle was kept beyond the run to show that the window itself is destroyed and not
    // merely hidden.
    EXPECT_FALSE(::IsWindow(published)) << "the dialog is gone after its run";
    EXPECT_EQ(stage.behaviour->events, (std::vector<std::int32_t> { 212 }));
}

TEST_F(OpeningPage, TreeSelectionSwitchesBetweenTheContainersAndPages)
{
    std::vector<std::string> seen;
    StepDriver driver;
    driver.Add([&] {
        CDlgMain* dialog = OpenSettings();
        if (!dialog) return false;
        const auto show = [&](int category, int page) {
            dialog->Tree().SelectItem(dialog->TreeItem(category, page));
            auto* container = dynamic_cast<zrconfig::CSettingsContainer*>(dialog->CurrentContainer());
            // A failure here leaves the show lambda alone, so the outer step still reaches Cancel
            // and the dialog closes.
            ASSERT_TRUE(container);
            seen.push_back(std::to_string(container->Category()) + "/" + std::to_string(container->CurrentPageId()));
            EXPECT_TRUE(container->GetStyle() & WS_VISIBLE);
            // Looks at the page's own style bit, which says whether this window was shown,
            // whatever the state of its parents.
            EXPECT_TRUE(container->PageOfId(page)->GetStyle() & WS_VISIBLE);
        };
        // The order matters: each call changes the container, and the third returns to category 1
        // on another page. Page 4, shown first, must then be hidden inside its container, and the
        // category 0 container must be hidden as a whole.
        show(1, 4);
        show(0, 3);
        show(1, 2);
        EXPECT_FALSE(dialog->SystemContainer().GetStyle() & WS_VISIBLE);
        EXPECT_FALSE(dialog->FunctionContainer().PageOfId(4)->GetStyle() & WS_VISIBLE);
        // A root picks its first page.
        dialog->Tree().SelectItem(dialog->Tree().GetRootItem());
        // Read from the dialog after the first root was selected: the root stands for its first
        // page, so this gives "0/0".
        seen.push_back(std::to_string(dialog->CurrentCategory()) + "/" + std::to_string(dialog->CurrentPage()));
        PressButton(*dialog, IDCANCEL);
        return true;
    });
    driver.Start();
    provider.Execute(L"PopupSettingDlg", {}, {});
    EXPECT_EQ(seen, (std::vector<std::string> { "1/4", "0/3", "1/2", "0/0" }));
}

}  // namespace
}  // namespace settingstest
