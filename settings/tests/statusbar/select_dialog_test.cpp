// The instrument selection dialog: the user market's blocks without separators and nameless
// leaves, a block's instruments that the tables hold, a double click that picks its row, the
// keyboard search that picks an instrument or leaves the dialog open, and Cancel.
#include "support/QuoteTablesFake.h"
#include "support/SettingsStage.h"
#include "settings/select/DlgSelect.h"
#include "settings/shell/SettingsTemplates.h"

namespace settingstest {
namespace {

using frametest::TreeNode;
using Veko::STKPTR;
using zrconfig::CDlgSelect;

// The fixture never names it in the tables, so a block can contain it while the list must leave it
// out.
const STKPTR Unknown(2000, L"zz9999");

// Null when no window has that title, or when it is not an MFC object of this class; a step that
// gets null reports false instead of touching the dialog.
CDlgSelect* OpenSelect()
{
    const HWND window = hl::FindWindowByText(L"添加");
    return window ? dynamic_cast<CDlgSelect*>(CWnd::FromHandlePermanent(window)) : nullptr;
}

// Every item of the tree, indented by level.
void ListItems(CTreeCtrl& tree, HTREEITEM parent, const std::wstring& indent, std::vector<std::wstring>& rows)
{
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item)) {
        rows.push_back(indent + std::wstring(tree.GetItemText(item).GetString()));
        ListItems(tree, item, indent + L"  ", rows);
    }
}

// Depth first: an item's own text is compared before its children, and these before its next
// sibling, so the first match from the top wins. A null handle means no match.
HTREEITEM FindItem(CTreeCtrl& tree, HTREEITEM parent, const std::wstring& text)
{
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item)) {
        if (std::wstring(tree.GetItemText(item).GetString()) == text) return item;
        if (const HTREEITEM inner = FindItem(tree, item, text)) return inner;
    }
    return HTREEITEM();
}

std::vector<std::wstring> Rows(CListCtrl& list)
{
    std::vector<std::wstring> rows;
    for (int i = 0; i < list.GetItemCount(); ++i) rows.push_back(list.GetItemText(i, 0).GetString());
    return rows;
}

// The dialog is run alone, with the fake tables in the stage's registry as its only source of
// blocks and names. Tests read the controls inside a step, while the windows exist, and check
// Result() after DoModal has returned.
class SelectDialogTest : public testing::Test {
protected:
    SelectDialogTest()
    {
        zrconfig::RegisterSettingsTemplates();
        tables->Name(Rb, L"螺纹2705");
        tables->Name(Au, L"黄金2702");
        tables->Name(Cu, L"沪铜2701");
        // Unknown stands second so that list rows and block positions differ: row 1 is Au, while
        // position 1 of the block is Unknown. A row number used as a block position would pick the
        // wrong instrument.
        tables->Block(L"SHFE", { Rb, Unknown, Au, Cu });
        tables->Block(L"UNKNOWN", { Unknown });
        // Of the five children of the first branch only two may appear: "--", the nameless leaf
        // and "Splitter" are to be dropped, the first two although they carry a block id.
        tables->marketTree = {
            TreeNode(L"期货", L"", { TreeNode(L"上海期货交易所", L"SHFE"), TreeNode(L"--", L"SEP"), TreeNode(L"", L"NONAME"),
                                     TreeNode(L"Splitter", L""), TreeNode(L"无行情", L"UNKNOWN") }),
            TreeNode(L"自选", L"SHFE"),
        };
        stage.registry->RegisterAPI(tables);
    }

    // The dialog run with `steps` from inside its loop; its end.
    int Run(CDlgSelect& dialog, const std::vector<std::function<bool(CDlgSelect&)>>& steps)
    {
        StepDriver driver;
        // DoModal blocks until the dialog ends, so the steps are queued and the driver started
        // before it. One of the steps has to end the dialog.
        for (const auto& step : steps)
            driver.Add([step] {
                CDlgSelect* shown = OpenSelect();
                return shown && step(*shown);
            });
        driver.Start();
        const INT_PTR end = dialog.DoModal();
        EXPECT_TRUE(driver.Done());
        return static_cast<int>(end);
    }

    // The tree notifies the dialog of the new selection before SelectItem returns, so a caller can
    // read the list right after this.
    static bool Select(CDlgSelect& d, const wchar_t* leaf)
    {
        const HTREEITEM item = FindItem(d.Tree(), TVI_ROOT, leaf);
        EXPECT_TRUE(item) << platform::WideToUtf8(leaf);
        return item && d.Tree().SelectItem(item);
    }

    // Declared before the tables, so it is built first and destroyed after them.
    SettingsStage stage { "select_dialog" };
    Handle<QuoteTablesFake> tables { new QuoteTablesFake };
};

TEST_F(SelectDialogTest, TheTreeShowsTheBlocksAndTheListTheInstrumentsTheTablesHold)
{
    CDlgSelect dialog;
    std::vector<std::wstring> tree, shvRows, unknownRows, branchRows;
    int selected = -1;
    EXPECT_EQ(Run(dialog, { [&](CDlgSelect& d) {
                  ListItems(d.Tree(), TVI_ROOT, L"", tree);
                  // A filled list comes first on purpose: the empty rows read after the next
                  // selection then show that the old ones were cleared.
                  Select(d, L"上海期货交易所");
                  shvRows = Rows(d.List());
                  // No step selects a row, so 0 here means that the dialog itself selected the
                  // first one; -1 would mean none.
                  selected = d.List().GetNextItem(-1, LVNI_SELECTED);
                  Select(d, L"无行情");
                  unknownRows = Rows(d.List());
                  d.Tree().SelectItem(FindItem(d.Tree(), TVI_ROOT, L"期货"));
                  branchRows = Rows(d.List());
                  d.SendMessage(WM_COMMAND, IDCANCEL);
                  return true;
              } }),
              IDCANCEL);
    EXPECT_EQ(tree, (std::vector<std::wstring> { L"期货", L"  上海期货交易所", L"  无行情", L"自选" }));
    EXPECT_EQ(shvRows, (std::vector<std::wstring> { L"螺纹2705", L"黄金2702", L"沪铜2701" })) << "zz9999 is not in the tables";
    EXPECT_EQ(selected, 0);
    EXPECT_TRUE(unknownRows.empty());
    EXPECT_TRUE(branchRows.empty());
    EXPECT_EQ(dialog.Result().MarketID, -1) << "cancelled: no instrument";
    EXPECT_TRUE(dialog.Result().VKCode.empty());
}

TEST_F(SelectDialogTest, ADoubleClickOnARowPicksItsInstrument)
{
    CDlgSelect dialog;
    bool stayed = false;
    // Double-clicks 10 pixels in from a row's left edge at its middle height, moved down by
    // `below`. A row from 20 to 38 gives y 29, and with 200 added 229.
    const auto click = [](CDlgSelect& d, int row, int below) {
        RECT item {};
        // LVM_GETITEMRECT reads the wanted part of the item from `left` before it fills the
        // rectangle.
        item.left = LVIR_BOUNDS;
        d.List().SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(row < 0 ? 0 : row), reinterpret_cast<LPARAM>(&item));
        POINT at { item.left + 10, (item.top + item.bottom) / 2 + below };
        ::ClientToScreen(d.List().GetSafeHwnd(), &at);
        hl::DoubleClick(at.x, at.y);
    };
    EXPECT_EQ(Run(dialog, {
                  [&](CDlgSelect& d) {
                      Select(d, L"上海期货交易所");
                      click(d, 0, 200);  // below the rows
                      return true;
                  },
                  [&](CDlgSelect& d) {
                      // Reached only if the double click on the empty area left the dialog open.
                      stayed = true;
                      click(d, 1, 0);
                      return true;
                  },
              }),
              IDOK);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(dialog.Result(), Au);
    EXPECT_EQ(dialog.Picked(), (std::vector<STKPTR> { Au }));
}

TEST_F(SelectDialogTest, TheKeyboardSearchPicksAnInstrumentOnlyOfItsKind)
{
    Handle<ScriptedSearch> search(new ScriptedSearch);
    stage.registry->RegisterAPI(search);
    // One answer for each character offered to the search, in order: "c" gets nothing, "u" a
    // function of type 3, "1" the instrument Cu of type 1. A Backspace offered as well would use
    // up the first answer and shift the others.
    search->picks = { {}, { { L"Search_Type", L"3" }, { L"Name", L"F10" } }, { { L"Search_Type", L"1" }, { L"Stock", Cu.ToText() } } };
    CDlgSelect dialog;
    std::vector<int> open;
    // Posted, not sent: a posted character passes through the dialog's message loop and its
    // pretranslation, which a sent one would bypass.
    const auto type = [](CDlgSelect& d, wchar_t c) {
        d.Tree().SetFocus();
        ::PostMessageW(d.Tree().GetSafeHwnd(), WM_CHAR, c, 0);
        return true;
    };
    // The numbers are pushed at the start of the steps that follow "c" and "u", so 1 and 2
    // together show that the dialog survived both answers.
    EXPECT_EQ(Run(dialog, {
                  [&](CDlgSelect& d) { return type(d, L'\b'); },
                  [&](CDlgSelect& d) { return type(d, L'c'); },
                  [&](CDlgSelect& d) { return open.push_back(1), type(d, L'u'); },
                  [&](CDlgSelect& d) { return open.push_back(2), type(d, L'1'); },
              }),
              IDOK);
    EXPECT_EQ(open, (std::vector<int> { 1, 2 })) << "an empty answer and a function leave it open";
    EXPECT_EQ(search->typed, (std::vector<wchar_t> { L'c', L'u', L'1' })) << "Backspace is not offered";
    EXPECT_EQ(dialog.Result(), Cu);
    stage.registry->UnregisterAPI(search);
}

TEST_F(SelectDialogTest, WithoutTheQuoteTablesTheDialogIsEmptyAndStillCloses)
{
    stage.registry->UnregisterAPI(tables);
    CDlgSelect dialog;
    // Starts at -1 so that the expected 0 can only come from the step having counted the tree.
    int items = -1;
    EXPECT_EQ(Run(dialog, { [&](CDlgSelect& d) {
                  items = static_cast<int>(d.Tree().GetCount());
                  d.SendMessage(WM_COMMAND, IDOK);
                  return true;
              } }),
              IDOK);
    EXPECT_EQ(items, 0);
    EXPECT_EQ(dialog.Result().MarketID, -1) << "OK before a pick: no instrument";
}

}  // namespace
}  // namespace settingstest
