// The screen merge dialog: the screen rows, ticking and unticking screens into tabs, tab moves
// and renames, the confirm checks and the question, and Enter.
#include <functional>

#include "dialogs/DialogFixture.h"
#include "frame/dialogs/DlgSetName.h"
#include "frame/screens/DlgFrameChildMerge.h"
#include "platform/afx/afxcmn.h"
#include "platform/codec.h"
#include "platform/commctrl_listview.h"
#include "sdk/json/reader.h"

namespace {

using namespace frametest;
using Merge = Stepped<CDlgFrameChildMerge>;

// Text that does not parse is reported with its content, but the test goes on with whatever
// `value` then holds.
Json::Value Parse(const std::wstring& text)
{
    Json::Value value;
    EXPECT_TRUE(Json::Reader().parse(text, value)) << platform::WideToUtf8(text);
    return value;
}

// The cast holds only if the object behind the control is a `CListCtrl`, so an id of another kind
// of control is reported here.
CListCtrl& List(CDialog& dialog, int id)
{
    auto* list = dynamic_cast<CListCtrl*>(dialog.GetDlgItem(id));
    EXPECT_TRUE(list);
    return *list;
}

// The state image index sits in bits 12 to 15 of the item state: 1 is an empty box, 2 a ticked
// one. A ticked row gives 0x2000, and 0x2000 >> 12 is 2; a row with no state image gives 0 and
// counts as unticked.
bool Ticked(CListCtrl& list, int row) { return (list.GetItemState(row, LVIS_STATEIMAGEMASK) >> 12) == 2; }

// The box of a row as the list's user ticks or unticks it.
void Tick(CDialog& dialog, int id, int row, bool ticked)
{
    // Ticked writes 0x2000 and unticked 0x1000. The mask covers the state image alone, so
    // selection and focus stay as they are. The list notifies its parent during this call, so the
    // tests can read the tab rows straight after it.
    List(dialog, id).SetItemState(row, (ticked ? 2u : 1u) << 12, LVIS_STATEIMAGEMASK);
}

// Sets selection and focus together and leaves the tick alone, since the state image bits are not
// in the mask.
void Select(CDialog& dialog, int id, int row)
{
    List(dialog, id).SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// "name|source|page id|x" per tab row, x for a ticked box, "-" for an unticked one.
std::vector<std::string> TabRows(CDialog& dialog)
{
    // Reads the list control itself, not the records behind `GetTabs()`. Tests that compare both
    // notice when the shown rows and the records drift apart.
    CListCtrl& list = List(dialog, CDlgFrameChildMerge::IdTabs);
    std::vector<std::string> rows;
    for (int r = 0; r < list.GetItemCount(); ++r) {
        rows.push_back(platform::WideToUtf8(list.GetItemText(r, 0).GetString()) + "|" +
                       platform::WideToUtf8(list.GetItemText(r, 1).GetString()) + "|" +
                       std::to_string(static_cast<int>(list.GetItemData(r))) + "|" + (Ticked(list, r) ? "x" : "-"));
    }
    return rows;
}

int SelectedRow(CDialog& dialog, int id)
{
    // Gives the first selected row, or -1 when nothing is selected. `GetNextSelectedItem` returns
    // the row that the position stands for and then moves the position on.
    CListCtrl& list = List(dialog, id);
    POSITION at = list.GetFirstSelectedItemPosition();
    return at ? list.GetNextSelectedItem(at) : -1;
}

// Answers the naming dialog with `name` once its modal loop idles.
class NamingAnswer {
public:
    // The object must exist before the rename button is pressed, because that press runs the
    // naming dialog's own modal loop and returns after it ends. The spy keeps `this`, so the
    // object must stay in place until its destructor has run.
    explicit NamingAnswer(std::wstring name)
        : m_spy(hl::AddMessageSpy([this, name = std::move(name)](const hl::SpyRecord& record) {
              // A modal loop sends WM_KICKIDLE once its queue is empty, when the dialog has been
              // set up and its edit can be read and filled.
              if (m_done || record.message != WM_KICKIDLE) return;
              // The merge dialog idles too, so a window counts as the naming dialog only if it has
              // the name edit and the expected title.
              const HWND edit = ::GetDlgItem(record.hwnd, CDlgSetName::IdName);
              if (!edit || TextOf(record.hwnd) != L"重命名") return;
              // Set before the answer goes out, so an idle message that comes ahead of the posted
              // IDOK does not answer a second time.
              m_done = true;
              // The proposed name has to be read before the next line overwrites it. IDOK is
              // posted, not sent, so the dialog closes from its own loop after this callback has
              // returned.
              m_initial = TextOf(edit);
              ::SetWindowTextW(edit, name.c_str());
              ::PostMessageW(record.hwnd, WM_COMMAND, IDOK, 0);
          }))
    {
    }
    ~NamingAnswer() { hl::RemoveMessageSpy(m_spy); }
    const std::wstring& Initial() const { return m_initial; }

private:
    bool m_done { false };
    std::wstring m_initial;
    // Declared last: members are initialised in this order, so the flag and the text exist before
    // the spy that uses them is registered.
    int m_spy;
};

// Holds the screen records and runs one modal dialog through a list of steps. Steps may capture a
// test's locals by reference, because `Run` does not return until the modal loop has ended.
class MergeDialog : public DialogTest {
protected:
    MergeDialog()
    {
        // Rows 0 to 5 are a system screen, a screen with tabs, two identical screens, one with an
        // "Ext" but no tabs, and one whose members have the wrong types. Tests address screens by
        // these row numbers, so a new record belongs at the end.
        screens = Parse(LR"([
            {"Name": "分时", "Spell": "FS", "System": true, "PageID": "1"},
            {"Name": "我的", "Spell": "WD", "PageID": "2001",
             "Ext": {"EnableTab": true, "TabHeight": 22, "TabData": [ {"K线": "2003"}, {"b": "2005", "a": "2004"},
                                                                     {"坏": 7}, "not an object" ]}},
            {"Name": "同名", "PageID": "2010"},
            {"Name": "同名", "PageID": "2010"},
            {"Name": "空", "PageID": "2020", "Ext": {"EnableTab": true}},
            {"Name": 5, "Spell": [1], "System": "true", "PageID": "x"}
        ])");
    }
    // Runs the dialog with the steps, then cancels it when it is still open.
    INT_PTR Run(Merge& dialog, std::vector<std::function<void(Merge&)>> steps)
    {
        // The records have to be set before `DoModal`, since the first step already finds the list
        // filled.
        dialog.SetScreens(screens);
        dialog.steps = std::move(steps);
        // Goes last, so that a dialog which no step closed cannot keep the test waiting. If a step
        // did close it, the window is gone and `forcedClose` stays false.
        dialog.steps.push_back([this](Merge& d) {
            if (!::IsWindow(d.GetSafeHwnd())) return;
            forcedClose = true;
            d.EndDialog(IDCANCEL);
        });
        return dialog.DoModal();
    }

    // A test may replace this before it calls `Run`, which hands it to the dialog.
    Json::Value screens;
    // The run ended only because the test closed the dialog.
    bool forcedClose { false };
};

TEST_F(MergeDialog, ListsEveryScreenUntickedWithTheFirstSelected)
{
    Merge dialog;
    // Filled while the dialog is open and compared after `Run`, when its list no longer exists.
    std::vector<std::string> rows;
    Run(dialog, { [&](Merge& d) {
        CListCtrl& list = List(d, CDlgFrameChildMerge::IdScreens);
        for (int r = 0; r < list.GetItemCount(); ++r) {
            // The columns are spelling, name and kind; the item data carries the page id as a
            // number.
            rows.push_back(platform::WideToUtf8(list.GetItemText(r, 0).GetString()) + "|" +
                           platform::WideToUtf8(list.GetItemText(r, 1).GetString()) + "|" +
                           platform::WideToUtf8(list.GetItemText(r, 2).GetString()) + "|" +
                           std::to_string(static_cast<int>(list.GetItemData(r))) + (Ticked(list, r) ? "|x" : ""));
        }
        EXPECT_EQ(SelectedRow(d, CDlgFrameChildMerge::IdScreens), 0);
        EXPECT_EQ(list.GetExtendedStyle() & (LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT),
                  LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
        EXPECT_EQ(TextOf(d.GetDlgItem(CDlgFrameChildMerge::IdName)->GetSafeHwnd()), L"我的合并屏幕");
        EXPECT_EQ(d.IsDlgButtonChecked(CDlgFrameChildMerge::IdOpenAfter), BST_CHECKED);
        EXPECT_TRUE(TabRows(d).empty());
    } });
    // The last row shows the fallbacks: a number as name and an array as spelling give empty text,
    // the text "true" does not make a system screen, and page id "x" becomes 0.
    const std::vector<std::string> expected { "FS|分时|系统|1", "WD|我的|用户|2001", "|同名|用户|2010",
                                              "|同名|用户|2010",  "|空|用户|2020",    "||用户|0" };
    EXPECT_EQ(rows, expected);
}

TEST_F(MergeDialog, TickingAScreenAddsItsTabsAndUntickingTheFirstMatchingRows)
{
    Merge dialog;
    Run(dialog, { [&](Merge& d) {
        Tick(d, CDlgFrameChildMerge::IdScreens, 0, true);
        // A screen without tabs of its own gives one tab, with the screen's name as both tab name
        // and source.
        EXPECT_EQ(TabRows(d), std::vector<std::string> { "分时|分时|1|x" });
        // A merged screen's tabs in order, members by name; a non-text page id and a
        // non-object entry give no tab; an "Ext" without "TabData" gives none.
        Tick(d, CDlgFrameChildMerge::IdScreens, 1, true);
        Tick(d, CDlgFrameChildMerge::IdScreens, 4, true);
        EXPECT_EQ(TabRows(d), (std::vector<std::string> { "分时|分时|1|x", "K线|我的|2003|x", "a|我的|2004|x",
                                                          "b|我的|2005|x" }));
        EXPECT_EQ(d.GetTabs()[1], Parse(LR"({"PageID": "2003", "Name": "K线", "ChildFrameName": "我的", "Check": true})"));

        // Two screens of one name and page: unticking the second removes the first match.
        Tick(d, CDlgFrameChildMerge::IdScreens, 2, true);
        // Row 4 is the tab of screen 2. With its box cleared it can be told from the otherwise
        // equal row 5 that screen 3 adds next.
        Tick(d, CDlgFrameChildMerge::IdTabs, 4, false);
        Tick(d, CDlgFrameChildMerge::IdScreens, 3, true);
        EXPECT_EQ(TabRows(d).size(), 6u);
        Tick(d, CDlgFrameChildMerge::IdScreens, 3, false);
        // Six rows became five, and the 同名 row that is left is ticked. So the unticked row 4 went,
        // although screen 3 had added row 5.
        EXPECT_EQ(TabRows(d), (std::vector<std::string> { "分时|分时|1|x", "K线|我的|2003|x", "a|我的|2004|x",
                                                          "b|我的|2005|x", "同名|同名|2010|x" }));
        EXPECT_EQ(d.GetTabs().size(), 5u);
        EXPECT_EQ(d.GetTabs()[4][L"Check"], Json::Value(true));

        // Unticking a screen with tabs takes out all three of its rows, which leaves two of the
        // five.
        Tick(d, CDlgFrameChildMerge::IdScreens, 1, false);
        EXPECT_EQ(TabRows(d), (std::vector<std::string> { "分时|分时|1|x", "同名|同名|2010|x" }));
        // Unticking what has no row left skips it.
        Tick(d, CDlgFrameChildMerge::IdScreens, 4, false);
        // This removes the last 同名 row, though screen 3's tick had added it. The tick and untick
        // that follow show that the screen can still be added and removed afterwards.
        Tick(d, CDlgFrameChildMerge::IdScreens, 2, false);
        Tick(d, CDlgFrameChildMerge::IdScreens, 2, true);
        Tick(d, CDlgFrameChildMerge::IdScreens, 2, false);
        EXPECT_EQ(TabRows(d), std::vector<std::string> { "分时|分时|1|x" });
    } });
}

TEST_F(MergeDialog, AClickOnAScreensBoxTicksIt)
{
    Merge dialog;
    Run(dialog, { [&](Merge& d) {
                     CListCtrl& list = List(d, CDlgFrameChildMerge::IdScreens);
                     RECT row {};
                     list.GetItemRect(2, &row, LVIR_BOUNDS);
                     // Eight pixels in from the row's left edge lies on the tick box, and the
                     // middle of the height avoids the neighbouring rows.
                     const POINT box { row.left + 8, (row.top + row.bottom) / 2 };
                     // A rectangle of one pixel pins the click to that point. The outcome is
                     // checked in the next step, after the dialog's loop has run.
                     ClickIn(list.GetSafeHwnd(), { box.x, box.y, box.x + 1, box.y + 1 });
                 },
                  [&](Merge& d) {
                      EXPECT_TRUE(Ticked(List(d, CDlgFrameChildMerge::IdScreens), 2));
                      EXPECT_EQ(TabRows(d), std::vector<std::string> { "同名|同名|2010|x" });
                      // A click on a tab's box unticks the tab.
                      CListCtrl& tabs = List(d, CDlgFrameChildMerge::IdTabs);
                      RECT row {};
                      tabs.GetItemRect(0, &row, LVIR_BOUNDS);
                      hl::AdvanceClock(1000);
                      ClickIn(tabs.GetSafeHwnd(), { row.left + 8, row.top + 4, row.left + 9, row.top + 5 });
                  },
                  [&](Merge& d) {
                      EXPECT_EQ(TabRows(d), std::vector<std::string> { "同名|同名|2010|-" });
                      // An unticked tab keeps its row and its record; just "Check" turns false.
                      EXPECT_EQ(d.GetTabs()[0][L"Check"], Json::Value(false));
                  } });
}

TEST_F(MergeDialog, MovesKeepEveryTickAndSelectTheMovedRow)
{
    // `selected` is the row chosen before the command, `selectedAfter` the row expected to be
    // selected once the tab has moved.
    struct Case {
        int command;
        int selected;
        std::vector<std::string> order;
        int selectedAfter;
    };
    // Rows at the start: 分时 (x), K线 (-), a (x), b (x).
    const Case cases[] = {
        { CDlgFrameChildMerge::IdTabFirst, 2, { "a|我的|2004|x", "分时|分时|1|x", "K线|我的|2003|-", "b|我的|2005|x" }, 0 },
        { CDlgFrameChildMerge::IdTabUp, 1, { "K线|我的|2003|-", "分时|分时|1|x", "a|我的|2004|x", "b|我的|2005|x" }, 0 },
        { CDlgFrameChildMerge::IdTabUp, 0, { "分时|分时|1|x", "K线|我的|2003|-", "a|我的|2004|x", "b|我的|2005|x" }, 0 },
        { CDlgFrameChildMerge::IdTabDown, 1, { "分时|分时|1|x", "a|我的|2004|x", "K线|我的|2003|-", "b|我的|2005|x" }, 2 },
        { CDlgFrameChildMerge::IdTabDown, 3, { "分时|分时|1|x", "K线|我的|2003|-", "a|我的|2004|x", "b|我的|2005|x" }, 3 },
        { CDlgFrameChildMerge::IdTabLast, 1, { "分时|分时|1|x", "a|我的|2004|x", "b|我的|2005|x", "K线|我的|2003|-" }, 3 },
        { CDlgFrameChildMerge::IdTabFirst, 0, { "分时|分时|1|x", "K线|我的|2003|-", "a|我的|2004|x", "b|我的|2005|x" }, 0 },
    };
    // Every case gets a new dialog, because a move changes the order that the next case would
    // start from.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + " on row " + std::to_string(c.selected));
        Merge dialog;
        Run(dialog, { [&](Merge& d) {
            Tick(d, CDlgFrameChildMerge::IdScreens, 0, true);
            Tick(d, CDlgFrameChildMerge::IdScreens, 1, true);
            // One cleared box among ticked ones shows that the tick travels with its tab: moving
            // K线 up from row 1 must put the "-" in row 0.
            Tick(d, CDlgFrameChildMerge::IdTabs, 1, false);
            Select(d, CDlgFrameChildMerge::IdTabs, c.selected);
            PressButton(d, c.command);
            EXPECT_EQ(TabRows(d), c.order);
            EXPECT_EQ(SelectedRow(d, CDlgFrameChildMerge::IdTabs), c.selectedAfter);
        } });
    }
    // Moving the first tab up or first, or the last one down, changes nothing and raises no
    // message either.
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());
}

TEST_F(MergeDialog, TabOperationsNeedASelectedTab)
{
    for (const int command : { CDlgFrameChildMerge::IdTabFirst, CDlgFrameChildMerge::IdTabUp, CDlgFrameChildMerge::IdTabDown,
                               CDlgFrameChildMerge::IdTabLast, CDlgFrameChildMerge::IdTabRename }) {
        // The answer has to be scripted before `Run`, because the message box opens inside the
        // button press. Clearing first keeps the previous command's answer out of this pass.
        platform::ClearDialogAnswers();
        platform::ScriptDialogAnswers({ { IDOK } });
        Merge dialog;
        Run(dialog, { [&](Merge& d) {
            // Screen 1 brings three tabs, none of them selected, so there is something to act on
            // but no target.
            Tick(d, CDlgFrameChildMerge::IdScreens, 1, true);
            PressButton(d, command);
            EXPECT_EQ(TabRows(d).size(), 3u);
        } });
        EXPECT_EQ(ExpectOnePrompt(L"请选中页签列表记录再操作！") & MB_ICONMASK, MB_ICONINFORMATION);
    }
}

TEST_F(MergeDialog, ARenamedTabGoesIntoTheNewScreenUnderItsNewName)
{
    // Answers the question that the merge button asks; the naming dialog is answered by `answer`
    // instead.
    platform::ScriptDialogAnswers({ { IDYES } });
    NamingAnswer answer(L"新名");
    Merge dialog;
    const INT_PTR result = Run(dialog, { [&](Merge& d) {
        Tick(d, CDlgFrameChildMerge::IdScreens, 1, true);
        Select(d, CDlgFrameChildMerge::IdTabs, 1);
        PressButton(d, CDlgFrameChildMerge::IdTabRename);
        // Can be checked at once, since the button press returns after the naming dialog has
        // closed.
        EXPECT_EQ(TabRows(d)[1], "新名|我的|2004|x");
        EXPECT_EQ(d.GetTabs()[1][L"Name"], Json::Value(L"新名"));
        PressButton(d, CDlgFrameChildMerge::IdMerge);
    } });
    EXPECT_EQ(answer.Initial(), L"a");
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetNewName(), L"我的合并屏幕");
    EXPECT_TRUE(dialog.GetOpenAfter());
    // The chosen tabs carry page id and name alone; the "ChildFrameName" and "Check" members of
    // the `GetTabs()` records are left out.
    EXPECT_EQ(dialog.GetChosenTabs(), Parse(LR"([{"PageID": "2003", "Name": "K线"}, {"PageID": "2004", "Name": "新名"},
                                                 {"PageID": "2005", "Name": "b"}])"));
    // The screen's own record keeps the page's name.
    EXPECT_EQ(screens[1][L"Ext"][L"TabData"][1u][L"a"], Json::Value(L"2004"));
}

TEST_F(MergeDialog, ConfirmRefusesWithoutTabsTicksOrName)
{
    struct Case {
        const char* label;
        std::function<void(Merge&)> prepare;
        std::wstring refusal;
    };
    // Without rows there is no ticked tab either, so the first case also shows that the rows are
    // checked before the ticks. The first two cases keep the default name, which leaves the name
    // check to the third.
    const Case cases[] = {
        { "no tab rows", [](Merge&) {}, L"请先在左侧屏幕列表选择想要勾选的屏幕！" },
        { "no ticked tab",
          [](Merge& d) {
              Tick(d, CDlgFrameChildMerge::IdScreens, 0, true);
              Tick(d, CDlgFrameChildMerge::IdTabs, 0, false);
          },
          L"请先在右侧页签列表选择想要勾选的页签！" },
        { "no name",
          [](Merge& d) {
              Tick(d, CDlgFrameChildMerge::IdScreens, 0, true);
              d.SetDlgItemText(CDlgFrameChildMerge::IdName, L"");
          },
          L"请输入合并后的新屏幕名称！" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        platform::ClearDialogAnswers();
        platform::ScriptDialogAnswers({ { IDOK } });
        Merge dialog;
        // Read in a second step, before the closing step of `Run`. The IDCANCEL result alone could
        // not show whether the refusal had left the dialog open.
        bool open = false;
        const INT_PTR result = Run(dialog, { [&](Merge& d) {
                                                c.prepare(d);
                                                PressButton(d, CDlgFrameChildMerge::IdMerge);
                                            },
                                             [&](Merge& d) { open = ::IsWindow(d.GetSafeHwnd()) != 0; } });
        EXPECT_TRUE(open);
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(ExpectOnePrompt(c.refusal) & MB_ICONMASK, MB_ICONINFORMATION);
    }
}

TEST_F(MergeDialog, TheQuestionNamesTenOfTwelveTabsAndNoStaysOpen)
{
    std::wstring data;
    // Builds {"T1": "3001"} up to {"T12": "3012"}, one object per tab. In a single object the
    // members would come in name order, with T10 ahead of T2.
    for (int i = 1; i <= 12; ++i) data += (i > 1 ? L", " : L"") + std::wstring(L"{\"T") + std::to_wstring(i) + L"\": \"" +
                                          std::to_wstring(3000 + i) + L"\"}";
    // "Ext" has no "EnableTab" here, and the tabs are still listed.
    screens = Parse(L"[{\"Name\": \"十二\", \"PageID\": \"2001\", \"Ext\": {\"TabData\": [" + data + L"]}}]");
    platform::ScriptDialogAnswers({ { IDNO } });
    Merge dialog;
    bool open = false;
    const INT_PTR result = Run(dialog, { [&](Merge& d) {
                                            Tick(d, CDlgFrameChildMerge::IdScreens, 0, true);
                                            d.SetDlgItemText(CDlgFrameChildMerge::IdName, L"合并");
                                            d.CheckDlgButton(CDlgFrameChildMerge::IdOpenAfter, BST_UNCHECKED);
                                            PressButton(d, CDlgFrameChildMerge::IdMerge);
                                        },
                                         [&](Merge& d) { open = ::IsWindow(d.GetSafeHwnd()) != 0; } });
    EXPECT_TRUE(open);
    EXPECT_EQ(result, IDCANCEL);
    std::wstring question = L"您即将创建名称为'合并'的新屏幕，共包含12个功能页签，分别是：\r\n\r\n";
    // The question states the full count of 12 but lists T1 to T10; T11 and T12 are left out
    // without a mark.
    for (int i = 1; i <= 10; ++i) question += L"  T" + std::to_wstring(i) + L"\r\n";
    question += L"\r\n点击‘是’继续创建，点击‘否’取消返回，请您选择？";
    const UINT type = ExpectOnePrompt(question);
    EXPECT_EQ(type & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_EQ(type & MB_TYPEMASK, MB_YESNO);
    // The chosen tabs are filled in before the question and stay after a No, so a caller must go
    // by the result of `DoModal`, not by whether this list is empty.
    EXPECT_EQ(dialog.GetChosenTabs().size(), 12u);
    EXPECT_FALSE(dialog.GetOpenAfter());
}

TEST_F(MergeDialog, EnterClosesWithoutMerging)
{
    Merge dialog;
    const INT_PTR result = Run(dialog, { [&](Merge& d) {
        // With a ticked tab and the default name, the merge button would get as far as the
        // question, so the absence of any message box shows that Enter did not press it.
        Tick(d, CDlgFrameChildMerge::IdScreens, 0, true);
        const HWND edit = d.GetDlgItem(CDlgFrameChildMerge::IdName)->GetSafeHwnd();
        ::SetFocus(edit);
        hl::PressKey(VK_RETURN);
    } });
    EXPECT_EQ(result, IDCANCEL);
    // The closing step also ends with IDCANCEL, so this flag is what proves that Enter closed the
    // dialog.
    EXPECT_FALSE(forcedClose);
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());
    EXPECT_TRUE(dialog.GetChosenTabs().empty());
}

TEST_F(MergeDialog, ThousandsOfTabsTickAndUntick)
{
    std::wstring data;
    // The 3000 tabs all have the name T and the same source; they differ in page id alone, from
    // 4000 to 6999.
    for (int i = 0; i < 3000; ++i) data += (i > 0 ? L", " : L"") + std::wstring(L"{\"T\": \"") + std::to_wstring(4000 + i) + L"\"}";
    screens = Parse(L"[{\"Name\": \"多\", \"PageID\": \"2001\", \"Ext\": {\"TabData\": [" + data + L"]}}]");
    Merge dialog;
    Run(dialog, { [&](Merge& d) {
        Tick(d, CDlgFrameChildMerge::IdScreens, 0, true);
        EXPECT_EQ(TabRows(d).size(), 3000u);
        Tick(d, CDlgFrameChildMerge::IdScreens, 0, false);
        EXPECT_TRUE(TabRows(d).empty());
        // The records must be emptied along with the rows.
        EXPECT_EQ(d.GetTabs().size(), 0u);
    } });
}

}  // namespace
