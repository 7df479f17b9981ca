// The combination panel: when its layout list is read, the list and its choices, the title
// strip, float and close, the stock it passes to its panes, its keys, and layout files that are
// not what they should be.
#include <fstream>

#include "PanelStage.h"

namespace {

using namespace paneltest;
using namespace vktframe;

int ListCount(CComboPanelDlg& dialog) { return dialog.LayoutList().GetCount(); }

// The control fills a CString, and the copy lets the tests compare with wide literals.
std::wstring ListLine(CComboPanelDlg& dialog, int index)
{
    CString text;
    dialog.LayoutList().GetLBText(index, text);
    return std::wstring(text.GetString());
}

// A hidden panel must cost nothing until it is seen. The list state tells the two phases apart:
// AtFirstShow until Show(true), Loaded from then on.
TEST_F(PanelTest, AHiddenPanelReadsItsListAtItsFirstShowing)
{
    WriteLayouts(ThreeLayouts);
    CWComboPanel& hidden = MakePanel(L"TRUE");
    ASSERT_TRUE(hidden.Dialog());
    EXPECT_EQ(hidden.Dialog()->ListState(), LayoutListState::AtFirstShow);
    EXPECT_EQ(ListCount(*hidden.Dialog()), 0) << "nothing read before it shows";
    EXPECT_FALSE(hidden.Dialog()->Tree().root);
    hidden.Show(true);
    hl::PumpUntilIdle();
    EXPECT_EQ(hidden.Dialog()->ListState(), LayoutListState::Loaded);
    ASSERT_EQ(ListCount(*hidden.Dialog()), 3);
    EXPECT_EQ(ListLine(*hidden.Dialog(), 1), L"二");
    // Reading the list also chooses its first line and loads that layout, which is why the k-line
    // and trend panes exist without any selection by the test.
    EXPECT_EQ(hidden.Dialog()->LayoutList().GetCurSel(), 0);
    EXPECT_EQ(PaneWindows(*hidden.Dialog()), (std::vector<std::string> { "VekoKLine#1", "VekoTrend#1" }));
    // Hiding and showing again must not append the three lines a second time.
    hidden.Show(false);
    hidden.Show(true);
    EXPECT_EQ(ListCount(*hidden.Dialog()), 3) << "read once";

    // The comparison is case-sensitive: with "true" the panel is not held back and reads its list
    // without a call to Show.
    CWComboPanel& shown = MakePanel(L"true");
    EXPECT_EQ(shown.Dialog()->ListState(), LayoutListState::Loaded) << "only \"TRUE\" waits";
    EXPECT_EQ(ListCount(*shown.Dialog()), 3);
}

TEST_F(PanelTest, ChoosingALineLoadsItsLayout)
{
    WriteLayouts(ThreeLayouts);
    CWComboPanel& panel = MakePanel();
    CComboPanelDlg& dialog = *panel.Dialog();
    // The first layout has the k-line on top, so the front frame is the one to recognise after the
    // change. Only the pointer is compared later.
    CVekoForm* const kline = dialog.Frames().front();
    dialog.LayoutList().SetCurSel(1);
    // SetCurSel does not send CBN_SELCHANGE, so the notification a user's choice would cause is
    // sent by hand.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(PanelLayoutListId, CBN_SELCHANGE),
                       static_cast<LPARAM>(dialog.LayoutList().GetSafeHwnd().value));
    hl::PumpUntilIdle();
    // The k-line is still number 1: its window has moved from the upper pane to the lower one
    // instead of being made anew.
    EXPECT_EQ(PaneWindows(dialog), (std::vector<std::string> { "VekoReport#1", "VekoKLine#1" }));
    EXPECT_EQ(dialog.Frames().back(), kline) << "the k-line's frame is carried over";
    dialog.LayoutList().SetCurSel(2);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(PanelLayoutListId, CBN_SELCHANGE),
                       static_cast<LPARAM>(dialog.LayoutList().GetSafeHwnd().value));
    hl::PumpUntilIdle();
    // Both earlier windows leave the panel here, as the third layout has a single pane and no
    // k-line.
    EXPECT_EQ(PaneWindows(dialog), std::vector<std::string> { "VekoTick#1" });
}

// The expected positions follow from the width of 420 that MakePanel gives the panel. The close
// button spans 390 to 420, the float button ends 5 before it and spans 345 to 385, and the list
// stands at the left.
TEST_F(PanelTest, ThePanesLieBelowTheTitleStrip)
{
    WriteLayouts(ThreeLayouts);
    CWComboPanel& panel = MakePanel();
    CComboPanelDlg& dialog = *panel.Dialog();
    const RECT title = dialog.TitleRect();
    EXPECT_EQ(title.bottom - title.top, 25);
    EXPECT_EQ(title.right, 420);
    EXPECT_EQ(dialog.ClientArea().top, 25);
    // The tree is laid out in the dialog's coordinates from ClientArea, so its topmost pane starts
    // at 25 and not at 0.
    EXPECT_EQ(dialog.Tree().root->child1->y, 25);
    RECT button {};
    // GetWindowRect answers in screen coordinates, so each rectangle is converted before it is
    // compared with positions in the strip.
    dialog.CloseButton().GetWindowRect(&button);
    dialog.ScreenToClient(&button);
    EXPECT_EQ(button.right, 420);
    EXPECT_EQ(button.right - button.left, 30);
    EXPECT_EQ(button.bottom - button.top, 24);
    RECT floating {};
    dialog.FloatButton().GetWindowRect(&floating);
    dialog.ScreenToClient(&floating);
    EXPECT_EQ(floating.right, button.left - 5);
    EXPECT_EQ(floating.right - floating.left, 40);
    RECT list {};
    dialog.LayoutList().GetWindowRect(&list);
    dialog.ScreenToClient(&list);
    EXPECT_EQ(list.left, 2);
    EXPECT_EQ(list.right - list.left, 90);
    // The height of a combo box depends on its font, so the test takes the height it finds and
    // checks only the centring.
    EXPECT_EQ(list.top, (25 - (list.bottom - list.top)) / 2) << "centred in the strip at its own height";
}

// The float state belongs to the process, not to a panel. The fixture resets it in its
// constructor, otherwise the first caption would depend on the tests that ran before.
TEST_F(PanelTest, FloatTogglesForTheWholeProcessAndCloseHidesTheCell)
{
    WriteLayouts(ThreeLayouts);
    CComboPanelDlg& first = *MakePanel().Dialog();
    CComboPanelDlg& second = *MakePanel().Dialog();
    // Sends what a click on the button would send to its parent: the id in the low word,
    // BN_CLICKED in the high word and the button's window as lParam.
    const auto press = [](CComboPanelDlg& dialog, UINT id) {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), static_cast<LPARAM>(dialog.GetDlgItem(id)->GetSafeHwnd().value));
    };
    const auto text = [](CComboPanelDlg& dialog) {
        CString shown;
        dialog.FloatButton().GetWindowText(shown);
        return std::wstring(shown.GetString());
    };
    EXPECT_EQ(text(first), L"浮动");
    press(first, PanelFloatButtonId);
    EXPECT_EQ(text(first), L"停靠");
    // The second panel was never floated itself, yet its button docks, because the first panel's
    // press turned the shared state.
    press(second, PanelFloatButtonId);
    EXPECT_EQ(text(second), L"浮动");
    press(first, PanelCloseButtonId);
    // The order matters as much as the names: float, dock, then close, which hides the frame and
    // does not destroy the panel.
    std::vector<std::wstring> run;
    for (const auto& call : instructions->executed) {
        run.push_back(call.name);
        EXPECT_EQ(call.params.at(L"FrameCW"), L"CWComboPanel");
    }
    EXPECT_EQ(run, (std::vector<std::wstring> { L"PopupFrameCW", L"PushInFrameCW", L"HideFrameCW" }));
}

TEST_F(PanelTest, AStockReachesThePanesThatTakeOneAfterThePost)
{
    WriteLayouts(R"({"LayoutCfgs": [{"LayoutDesc": "一", "LayoutCfg": {"WinInfo": {"mode": 1},)"
                 R"( "WinChild1": {"WinInfo": {"percent": 0.5, "contentWins": [{"moduleName": "StockTaker"}]}},)"
                 R"( "WinChild2": {"WinInfo": {"contentWins": [{"moduleName": "VekoKLine"}]}}}}]})");
    CWComboPanel& panel = MakePanel();
    // The provider makes only StockTaker windows, so one entry means that the upper pane asked it
    // and the k-line pane went elsewhere.
    ASSERT_EQ(takers->made.size(), 1u);
    // The provider keeps a handle of its own, so the window can still be examined after the
    // panel's PreDestroy at the end.
    StockTaker& taker = *takers->made.front();

    const Json::Value answer = panel.Do(Parse(L"{\"Function\": \"ActiveStock\"}"));
    EXPECT_TRUE(answer.isString() && answer.asString().empty());

    // ChangeStock answers with the request itself, even if its stock is not passed on.
    const Json::Value none = Parse(L"{\"Function\": \"ChangeStock\", \"ActiveStock\": {\"MarketID\": -1, \"VKCode\": \"x\"}}");
    EXPECT_EQ(Text(panel.Do(none)), Text(none));
    hl::PumpUntilIdle();
    EXPECT_TRUE(taker.given.empty()) << "a negative market passes nothing on";

    const Json::Value request = Parse(L"{\"Function\": \"ChangeStock\", \"ActiveStock\": {\"MarketID\": 2000, \"VKCode\": "
                                      L"\"rb2705\", \"Market\": 3, \"Serial\": 9}, \"ActiveBlock\": \"主力\"}");
    panel.Do(request);
    // The stock travels by a posted message, so the caller of Do gets its answer before any pane
    // reacts. The pump below delivers it.
    EXPECT_TRUE(taker.given.empty()) << "not inside the call";
    hl::PumpUntilIdle();
    ASSERT_EQ(taker.given.size(), 1u);
    // Only market id and code show in the text. The Market and Serial members of the request do
    // not.
    EXPECT_EQ(taker.given[0].stock, L"(2000,rb2705)");
    EXPECT_EQ(taker.given[0].block, L"主力");

    // The text form "(2000,rb2710)" is what a stock prints as, but as input only an object counts.
    // The count stays at 1.
    panel.Do(Parse(L"{\"Function\": \"ChangeStock\", \"ActiveStock\": \"(2000,rb2710)\"}"));
    hl::PumpUntilIdle();
    EXPECT_EQ(taker.given.size(), 1u) << "a stock that is no object is none";

    // Posted after PreDestroy let the owner go: dropped.
    panel.Do(request);
    // The order is the point: the message is already queued when the owner goes, and it is
    // delivered only by the pump after that. DropPanels calls PreDestroy on this panel once more
    // when the test ends.
    panel.PreDestroy({});
    hl::PumpUntilIdle();
    EXPECT_EQ(taker.given.size(), 1u);
}

// A plain dialog turns Escape into cancel and Enter into OK, and either would close it. A panel is
// a pane of the frame and has to stay visible.
TEST_F(PanelTest, EscapeAndEnterPassThroughThePanel)
{
    WriteLayouts(ThreeLayouts);
    CComboPanelDlg& dialog = *MakePanel().Dialog();
    for (const WPARAM key : { WPARAM(VK_ESCAPE), WPARAM(VK_RETURN) }) {
        MSG msg {};
        msg.hwnd = dialog.GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        // FALSE leaves the message to normal dispatch, so the key is not swallowed on the way.
        // SendMessage then delivers it directly.
        EXPECT_FALSE(dialog.PreTranslateMessage(&msg));
        dialog.SendMessage(WM_KEYDOWN, key, 0);
        hl::PumpUntilIdle();
        EXPECT_TRUE(dialog.IsWindowVisible());
    }
}

TEST_F(PanelTest, TheProviderMakesThePanelAndTheLoader)
{
    WriteLayouts(ThreeLayouts);
    CWProvider provider;
    // With Hide set, the panel made here leaves its list unread, which this test does not need.
    Veko::Interface::ContentWindowParams params { { L"Hide", L"TRUE" }, { L"PersistentDataID", L"p" } };
    const auto panel = provider.CreateContentWindow(L"CWComboPanel", params);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetType(), L"CWComboPanel");
    EXPECT_EQ(panel->GetPersistentDataID(0), L"p");
    EXPECT_EQ(panel->GetLinkGroup(), 2);
    EXPECT_TRUE(dynamic_cast<Veko::Interface::StockCommunicatorI*>(panel.get()));
    const auto loader = provider.CreateContentWindow(L"CWComplexPanelLoader", params);
    ASSERT_TRUE(loader);
    EXPECT_EQ(loader->GetType(), L"CWComplexPanelLoader");
    EXPECT_TRUE(::IsWindow(loader->GetHandle()));
    // No parent was set by the test: the loader has put itself under the main window.
    EXPECT_EQ(loader->GetParent(0), main.GetSafeHwnd());
    // These two are not in the fixture's panel list, so DropPanels does not reach them and they
    // are let go here.
    panel->PreDestroy({});
    loader->PreDestroy({});
}

// The list and the panes fail separately. An entry counts as a line even if its name or layout is
// unusable, while a pane needs a layout that can be loaded. An empty object is such a layout and
// gives one pane. An object in place of the LayoutCfgs array is walked by its members.
TEST_F(PanelTest, BadLayoutFilesGiveAnEmptyOrPartListAndALogLine)
{
    struct Case {
        const char* what;
        std::string file;
        int lines;
        std::size_t panes;
    };
    const Case cases[] = {
        { "missing", "", 0, 0 },
        { "empty", " ", 0, 0 },
        { "no JSON", "{\"LayoutCfgs\": [", 0, 0 },
        { "LayoutCfgs an object", R"({"LayoutCfgs": {"a": {"LayoutDesc": "甲", "LayoutCfg": {}}}})", 1, 1 },
        { "LayoutCfgs a number", R"({"LayoutCfgs": 5})", 0, 0 },
        { "LayoutDesc a number", R"({"LayoutCfgs": [{"LayoutDesc": 5, "LayoutCfg": {}}, {"LayoutDesc": "乙"}]})", 2, 1 },
        { "LayoutCfg a string", R"({"LayoutCfgs": [{"LayoutDesc": "丙", "LayoutCfg": "x"}]})", 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty text stands for no file at all. Removing a file that is not there is no error,
        // so the first row may run before any was written. The file without content is the row
        // with a single blank.
        if (c.file.empty())
            std::filesystem::remove(install.Root() / "Cfg" / "UICfg" / "ComboPanelLayoutCfg.json");
        else
            WriteLayouts(c.file);
        // Cleared before the panel is made, since the list is read while it is being made.
        log->systemLines.clear();
        CComboPanelDlg& dialog = *MakePanel().Dialog();
        EXPECT_EQ(ListCount(dialog), c.lines);
        EXPECT_EQ(dialog.Frames().size(), c.panes);
        // A panel without panes must have left a reason in the log. Rows that do give a pane are
        // not checked for log lines.
        if (c.panes == 0) {
            EXPECT_FALSE(log->systemLines.empty());
        }
        // Picks the row with the numeric LayoutDesc: the name becomes empty text, but the line
        // stays so that list positions still match the entries.
        if (c.lines == 2) {
            EXPECT_EQ(ListLine(dialog, 0), L"");
        }
        // The panel goes before the next row replaces the file, so each row looks at a single new
        // panel.
        DropPanels();
    }
}

TEST_F(PanelTest, AFiveMegabyteFileIsReadWithoutHarm)
{
    // 5 << 20 is 5,242,880 characters in one name. The entry is otherwise valid, so it has to give
    // its line and one empty pane.
    std::string big = R"({"LayoutCfgs": [{"LayoutDesc": ")" + std::string(5 << 20, 'x') + R"(", "LayoutCfg": {}}]})";
    WriteLayouts(big);
    CComboPanelDlg& dialog = *MakePanel().Dialog();
    EXPECT_EQ(ListCount(dialog), 1);
    EXPECT_EQ(dialog.Frames().size(), 1u);
}

}  // namespace
