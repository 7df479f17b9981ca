// The cycle manager against the global options and the shortcut service: what a click on
// "删除" and "全部删除" take out, that only OK stores, and the link underline under the mouse.
#include "DialogFixture.h"
#include "frame/dialogs/DlgCycleMgr.h"
#include "platform/afx/afxgdi.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace cycle_manager_test {

namespace {

using namespace frametest;
using Veko::Interface::ShortcutItem;
using Veko::Interface::ShortcutList;

// Runs the cycle manager as a real modal dialog over recording services. The fixture seeds the
// option tree's Menu with cycles and the shortcut service with search entries. Each test queues
// steps that run inside DoModal, where they click cells, press buttons and read the list; after
// DoModal returns, the test checks the tree and the recorded saves. The services outlive each
// dialog, so a second dialog in the same test starts from whatever the first one stored.
Json::Value Cycle(const wchar_t* name, const wchar_t* hotKey)
{
    Json::Value cycle(Json::objectValue);
    cycle[L"Name"] = name;
    cycle[L"UID"] = std::wstring(L"uid-") + name;
    cycle[L"cycleType"] = L"143";
    cycle[L"num"] = 7;
    // A null hotKey leaves the member out instead of storing an empty text, and the list shows
    // such a cycle with an empty second column.
    if (hotKey) cycle[L"HotKey"] = hotKey;
    return cycle;
}

ShortcutItem Search(const wchar_t* text, const wchar_t* name)
{
    ShortcutItem item;
    item.Text = text;
    item.NameShow = name;
    item.Instruct = L"ChangeCycle";
    return item;
}

// Brings the entries down to their texts in stored order, so a comparison catches a changed order
// as well as a missing entry.
std::vector<std::wstring> Texts(const ShortcutList& items)
{
    std::vector<std::wstring> texts;
    for (const ShortcutItem& item : items) texts.push_back(item.Text);
    return texts;
}

// Reads one column from the control itself, top to bottom, so the tests compare what is displayed
// and not the dialog's own data.
std::vector<std::wstring> Rows(CListCtrl& list, int column)
{
    std::vector<std::wstring> rows;
    for (int i = 0; i < list.GetItemCount(); ++i) rows.push_back(list.GetItemText(i, column).GetString());
    return rows;
}

using Manager = Stepped<CDlgCycleMgr>;

class CycleManager : public DialogTest {
protected:
    CycleManager()
    {
        // A setting outside Menu, there to show that storing the cycles leaves the rest of the
        // tree alone.
        options->tree[L"行情配置"][L"其他"] = 1;
        options->tree[L"Menu"].append(Cycle(L"7分钟", L"77"));
        options->tree[L"Menu"].append(Cycle(L"9分钟", L"77"));
        options->tree[L"Menu"].append(Cycle(L"2小时", nullptr));
        options->tree[L"Menu"].append(Cycle(L"3日", L"3D"));
        // The entries tell matching by text from matching by name: two share the text 3D but only
        // one is named after a cycle, one belongs to no cycle, and one has no text.
        shortcuts->search = { Search(L"77", L"7分钟"), Search(L"3D", L"3日"), Search(L"600000", L"浦发银行"),
                              Search(L"", L"无代码"), Search(L"3D", L"别的功能") };
    }

    // Clicks the cell of the list.
    static void ClickCell(Manager& m, int row, int column)
    {
        // For column 0, LVIR_BOUNDS gives the whole row in Win32. With widths of 120, 40 and 60
        // its centre is x 110, which is still in the first column.
        CRect cell;
        ASSERT_TRUE(m.List().GetSubItemRect(row, column, LVIR_BOUNDS, cell));
        ClickIn(m.List().GetSafeHwnd(), cell);
        // The click is only queued until here; without the pump the caller would read the list as
        // it was before.
        hl::PumpUntilIdle();
    }

    Handle<OptionTreeSvc> options { stage.Add<OptionTreeSvc>() };
    Handle<RecordingShortcutSvc> shortcuts { stage.Add<RecordingShortcutSvc>() };
};

TEST_F(CycleManager, ListsTheCyclesWithTheirHotKeysAndADeleteLink)
{
    Manager manager;
    manager.steps.push_back([](Manager& m) {
        CListCtrl& list = m.List();
        EXPECT_EQ(Rows(list, 0), (std::vector<std::wstring> { L"7分钟", L"9分钟", L"2小时", L"3日" }));
        EXPECT_EQ(Rows(list, 1), (std::vector<std::wstring> { L"77", L"77", L"", L"3D" }));
        EXPECT_EQ(Rows(list, 2), std::vector<std::wstring>(4, L"删除"));
        EXPECT_EQ(list.GetColumnWidth(0), 120);
        EXPECT_EQ(list.GetColumnWidth(1), 40);
        EXPECT_EQ(list.GetColumnWidth(2), 60);
        EXPECT_TRUE(list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);
        EXPECT_TRUE(list.GetExtendedStyle() & LVS_EX_GRIDLINES);
        CString caption;
        m.GetWindowText(caption);
        EXPECT_STREQ(caption.GetString(), L"周期管理");
        // A step has to end the dialog, or DoModal would not return.
        m.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(manager.DoModal(), IDCANCEL);
}

TEST_F(CycleManager, DeleteInTheSecondRowOfASharedHotKeyRemovesTheFirstCycleAndOkStores)
{
    // A deep copy, as the tree itself is what the dialog would change.
    const Json::Value before = options->tree;
    Manager manager;
    manager.steps.push_back([](Manager& m) {
        // The name and hot-key columns and the space below the rows do nothing.
        ClickCell(m, 1, 0);
        ClickCell(m, 1, 1);
        CRect last;
        m.List().GetItemRect(3, &last, LVIR_BOUNDS);
        // Two row heights below the fourth and last row is empty list space, so the click hits no
        // item.
        last.OffsetRect(0, last.Height() * 2);
        ClickIn(m.List().GetSafeHwnd(), last);
        hl::PumpUntilIdle();
        EXPECT_EQ(m.List().GetItemCount(), 4);

        ClickCell(m, 1, 2);
        EXPECT_EQ(Rows(m.List(), 0), (std::vector<std::wstring> { L"9分钟", L"2小时", L"3日" }));
        EXPECT_EQ(m.RemovedHotKeys(), (std::set<std::wstring> { L"77" }));
        m.EndDialog(IDOK);
    });
    manager.DoModal();
    // EndDialog alone stores nothing: OK is the button's.
    EXPECT_EQ(options->tree, before);
    EXPECT_TRUE(shortcuts->searchSaves.empty());

    // Nothing was stored by the first dialog, so this one lists all four cycles again and the same
    // click finds the same row.
    Manager second;
    second.steps.push_back([](Manager& m) {
        ClickCell(m, 1, 2);
        // The button's command runs the dialog's OK handling, which the EndDialog call above went
        // round.
        PressButton(m, IDOK);
    });
    EXPECT_EQ(second.DoModal(), IDOK);
    const Json::Value& menu = options->tree[L"Menu"];
    ASSERT_EQ(menu.size(), 3u);
    EXPECT_EQ(menu[0u][L"Name"], Json::Value(L"9分钟"));
    EXPECT_EQ(menu[0u][L"UID"], Json::Value(L"uid-9分钟")) << "the other members travel along";
    EXPECT_EQ(options->tree[L"行情配置"][L"其他"], Json::Value(1));
    ASSERT_EQ(shortcuts->searchSaves.size(), 1u);
    // Of the five entries only the one with the text 77 is gone, and the others keep their order.
    EXPECT_EQ(Texts(shortcuts->searchSaves[0]), (std::vector<std::wstring> { L"3D", L"600000", L"", L"3D" }));
}

TEST_F(CycleManager, DeleteAllWithCancelChangesNothingAndWithOkEmptiesMenuAndDropsTheirShortcuts)
{
    const Json::Value before = options->tree;
    Manager cancelled;
    cancelled.steps.push_back([](Manager& m) {
        PressButton(m, CDlgCycleMgr::IdDeleteAll);
        // The rows go at once, while the tree and the shortcuts wait for OK; that is why Cancel
        // can still drop the change.
        EXPECT_EQ(m.List().GetItemCount(), 0);
        PressButton(m, IDCANCEL);
    });
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(options->tree, before);
    EXPECT_EQ(options->saves, 0);
    EXPECT_TRUE(shortcuts->searchSaves.empty());

    Manager confirmed;
    confirmed.steps.push_back([](Manager& m) {
        PressButton(m, CDlgCycleMgr::IdDeleteAll);
        PressButton(m, IDOK);
    });
    EXPECT_EQ(confirmed.DoModal(), IDOK);
    // Menu stays in the tree as an empty array and is not removed.
    EXPECT_EQ(options->tree[L"Menu"], Json::Value(Json::arrayValue));
    // The four cycles bring the hot keys 77, 77, none and 3D. That takes out the first, second and
    // last of the five entries. The cycle without a hot key must not count as one with an empty
    // text, or the entry without text would go too.
    ASSERT_EQ(shortcuts->searchSaves.size(), 1u);
    // Every shortcut of those texts goes, whatever it was for; the one without text stays.
    EXPECT_EQ(Texts(shortcuts->searchSaves[0]), (std::vector<std::wstring> { L"600000", L"" }));
    EXPECT_EQ(shortcuts->searchSaves[0][0].NameShow, L"浦发银行");
}

TEST_F(CycleManager, WithoutTheServicesTheListIsEmptyOrTheShortcutsAreLeftAlone)
{
    // The fixture's services are taken off the stage one after the other, so each half of the test
    // runs with exactly one of them.
    stage.Remove(shortcuts);
    Manager withoutShortcuts;
    withoutShortcuts.steps.push_back([](Manager& m) {
        ClickCell(m, 3, 2);
        PressButton(m, IDOK);
    });
    EXPECT_EQ(withoutShortcuts.DoModal(), IDOK);
    // The menu is stored although there is no service to take the shortcuts.
    EXPECT_EQ(options->tree[L"Menu"].size(), 3u);

    stage.Remove(options);
    const auto restored = stage.Add<RecordingShortcutSvc>();
    restored->search = { Search(L"77", L"7分钟") };
    Manager withoutOptions;
    withoutOptions.steps.push_back([](Manager& m) {
        EXPECT_EQ(m.List().GetItemCount(), 0);
        PressButton(m, IDOK);
    });
    EXPECT_EQ(withoutOptions.DoModal(), IDOK);
    ASSERT_EQ(restored->searchSaves.size(), 1u);
    // OK still saves the search list, but no cycle was removed, so 77 stays in it.
    EXPECT_EQ(Texts(restored->searchSaves[0]), (std::vector<std::wstring> { L"77" }));
}

TEST_F(CycleManager, AMenuThatIsNoArrayListsNothingAndIsLeftAsItWas)
{
    for (const Json::Value& stored : { Json::Value(L"7分钟"), Json::Value(Json::objectValue), Json::Value(3) }) {
        options->tree[L"Menu"] = stored;
        // The service counts saves across all rounds of the loop, so each round compares with its
        // own start.
        const int saves = options->saves;
        Manager manager;
        manager.steps.push_back([](Manager& m) {
            EXPECT_EQ(m.List().GetItemCount(), 0);
            PressButton(m, CDlgCycleMgr::IdDeleteAll);
            PressButton(m, IDOK);
        });
        EXPECT_EQ(manager.DoModal(), IDOK);
        // Delete all followed by OK would turn a real list into an empty array; here the stored
        // text, object or number must survive unchanged.
        EXPECT_EQ(options->tree[L"Menu"], stored);
        EXPECT_EQ(options->saves, saves);
    }
}

TEST_F(CycleManager, TheDeleteLinkIsUnderlinedUnderTheMouseAndErasedElsewhere)
{
    Manager manager;
    manager.steps.push_back([](Manager& m) {
        CListCtrl& list = m.List();
        CRect label;
        list.GetItemRect(1, &label, LVIR_LABEL);
        CRect cell;
        list.GetSubItemRect(1, 2, LVIR_BOUNDS, cell);
        // Reads the list's own client pixels, so the test sees the line as drawn and needs no
        // access to the dialog's hover state.
        const auto pixel = [&](int x, int y) {
            CClientDC dc(&list);
            return dc.GetPixel(x, y);
        };
        POINT at = ScreenCentre(list.GetSafeHwnd(), cell);
        hl::MouseMove(at.x, at.y);
        // This pump passes each message through AfxPreTranslateMessage before dispatching it, as a
        // running modal loop would.
        PumpTranslated();
        // The link's column starts at 120 + 40 = 160 and is 60 wide, so x 160 is its first pixel,
        // 190 its middle and 220 just past its end. A rectangle's bottom is exclusive, so bottom -
        // 1 is the row's last line of pixels.
        EXPECT_EQ(pixel(190, label.bottom - 1), RGB(25, 104, 176));
        EXPECT_EQ(pixel(160, label.bottom - 1), RGB(25, 104, 176));
        EXPECT_NE(pixel(220, label.bottom - 1), RGB(25, 104, 176)) << "the line ends before x 220";

        CRect name;
        list.GetSubItemRect(1, 0, LVIR_BOUNDS, name);
        at = ScreenCentre(list.GetSafeHwnd(), name);
        hl::MouseMove(at.x, at.y);
        PumpTranslated();
        // The same pixel as before: moving to another cell of the same row is enough to take the
        // line away.
        EXPECT_NE(pixel(190, label.bottom - 1), RGB(25, 104, 176));
        m.EndDialog(IDCANCEL);
    });
    manager.DoModal();
}

}  // namespace

}  // namespace cycle_manager_test
