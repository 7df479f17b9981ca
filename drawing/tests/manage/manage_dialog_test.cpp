// The drawing manager dialog, headless, over a manager with drawings in two chart lists: its rows
// and anchor texts, the grid's set-up, the four filters, ticks kept across filters, delete with
// its two questions, the hidden buttons' commands, export and import through the file dialog,
// its look and drag, and its opening from the manager's word.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ModalScript.h"
#include "drawing/component/InstructProvider.h"
#include "drawing/toolbar/DrawManageDlg.h"
#include "gridctrl/GridCtrl.h"
#include "manager/ExchangeFixture.h"
#include "platform/afx/afxctrls.h"
#include "platform/codec.h"
#include "platform/windlg.h"
#include "sdk/files/JsonFile.h"
#include "sdk/util/DpiScale.h"

namespace {

using namespace drawingtest;
using Veko::LineKit::CDrawManageDlg;
using Veko::LineKit::DrawManageRow;
using Veko::LineKit::EntityHidden;
using Veko::LineKit::EntityLocked;
using Veko::LineKit::FormatAnchorText;
namespace hl = platform::headless;

using D = CDrawManageDlg;

// Files four drawings in two chart lists (two angle lines under rebar's key, one of them hidden,
// and an angle line and a 线段 under copper's) and drives the dialog over them as a user would. A
// test that needs the window calls Open, then sends clicks, choices or commands; those helpers
// pump the message queue, so the outcome can be read at once from the rows, the grid, the manager
// and the store. Row numbers are positions in the shown list, so they are asked anew with RowOf
// once a filter or a delete has changed it. Answers to message boxes and file dialogs are platform
// state outside the dialog and have to be scripted before the command that asks.
class ManageDialog : public ExchangeStage {
protected:
    void SetUp() override
    {
        // The base goes first: it fetches the manager and sets the two page records, and Draw
        // below files its drawings through that manager.
        ExchangeStage::SetUp();
        platform::ClearDialogAnswers();
        rebarLine = Draw(RebarKey, { { 2024, 1, 5, 3512.5 }, { 2024, 1, 8, 3520 } });
        rebarHidden = Draw(RebarKey);
        // Hidden and without anchors: the one match for the 隐藏 filter, and the row whose anchor
        // text is empty.
        rebarHidden->SetStateBits(EntityHidden, true);
        copperLine = Draw(CopperKey, { { 2024, 2, 1, 70120 } });
        // A drawing of a type no factory makes: a second type for the type filter.
        segment = std::make_shared<Veko::LineKit::EntGeneral>(L"线段");
        // Filed by hand, because Draw makes nothing but 角度线. It sits under copper's key and so
        // shares copper's code, name and period.
        manager->AddEntity(CopperKey, segment);
    }
    void TearDown() override
    {
        // The dialog is destroyed before the pump, so messages left over from its closing are
        // handled here and not in the next test; answers a test left unused are dropped last.
        dialog.reset();
        hl::PumpUntilIdle();
        platform::ClearDialogAnswers();
    }

    // The dialog, loaded and shown modeless.
    CDrawManageDlg& Open()
    {
        dialog = std::make_unique<CDrawManageDlg>();
        // The rows are loaded before the window is created, and nothing here fills the grid
        // afterwards: what a test sees after Open comes from the creation itself.
        dialog->LoadRows();
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(dialog->CreateIndirect(&CDrawManageDlg::Template(), nullptr));
        dialog->ShowWindow(SW_SHOW);
        hl::PumpUntilIdle();
        return *dialog;
    }
    // Valid only after Open; until then the dialog pointer is null.
    CGridCtrl& Grid() { return dialog->Grid(); }
    // The shown row of the drawing; -1 when it is not shown.
    int RowOf(const std::shared_ptr<Veko::LineKit::EntGeneral>& drawing) const
    {
        // Compares identities, not names, so a row is still found after its name was edited in the
        // grid. The index serves as the grid's row number too.
        const auto& shown = dialog->ShownRows();
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (shown[i].identity == drawing->GetIdentity()) return static_cast<int>(i);
        return -1;
    }
    // A click on the row's check cell.
    void Tick(int row) { ClickCell(row, 0, false); }
    // A click (or a double click) on a shown cell, as the user gives it.
    void ClickCell(int row, int column, bool twice)
    {
        // Catches the -1 of RowOf for a drawing that is filtered out. A fatal assertion leaves
        // only this helper; the calling test goes on with the failure recorded.
        ASSERT_GE(row, 0);
        RECT cell {};
        ASSERT_TRUE(Grid().GetCellRect(row, column, cell));
        // The centre of the cell in the grid's client coordinates. It is turned into screen
        // coordinates next, which the simulated mouse takes.
        POINT p { (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2 };
        ::ClientToScreen(Grid().m_hWnd, &p);
        hl::MouseMove(p.x, p.y);
        if (twice) hl::DoubleClick(p.x, p.y);
        else hl::Click(p.x, p.y);
        hl::PumpUntilIdle();
    }
    // The cast holds because column 0 is made of check cells, which the grid test verifies with
    // IsKindOf. The row has to be a shown one.
    bool Ticked(int row) { return static_cast<CGridCellCheck*>(Grid().GetCell(row, 0))->GetCheck() != FALSE; }
    // The box's entry chosen as the user does, with its notice.
    void Choose(int box, const std::wstring& entry)
    {
        auto* const combo = static_cast<CComboBox*>(dialog->GetDlgItem(box));
        ASSERT_TRUE(combo);
        // Searches from the top for the whole entry, so a text that is only the beginning of
        // another entry doesn't match it.
        const int index = combo->FindStringExact(-1, entry.c_str());
        ASSERT_GE(index, 0) << platform::WideToUtf8(entry);
        combo->SetCurSel(index);
        // SetCurSel changes the selection without notifying the parent. Without this hand-made
        // CBN_SELCHANGE the dialog would not learn of the choice and no filter would run.
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(box, CBN_SELCHANGE), static_cast<LPARAM>(combo->m_hWnd.value));
        hl::PumpUntilIdle();
    }
    std::vector<std::wstring> Entries(int box)
    {
        auto* const combo = static_cast<CComboBox*>(dialog->GetDlgItem(box));
        std::vector<std::wstring> entries;
        for (int i = 0; i < combo->GetCount(); ++i) {
            CString text;
            combo->GetLBText(i, text);
            entries.emplace_back(text.GetString());
        }
        return entries;
    }
    void Command(int id)
    {
        // Goes straight to the dialog instead of clicking, which is how the buttons that are not
        // visible can be reached. The call returns only once the command is handled, questions
        // included, so their answers must be scripted beforehand.
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), static_cast<LPARAM>(dialog->GetDlgItem(id)->m_hWnd.value));
        hl::PumpUntilIdle();
    }
    std::vector<std::wstring> ShownIdentities() const
    {
        std::vector<std::wstring> identities;
        for (const DrawManageRow& row : dialog->ShownRows()) identities.push_back(row.identity);
        return identities;
    }
    // The stored record's state of a drawing of the key.
    int StoredState(const std::wstring& key, const std::wstring& identity) const
    {
        // Reads the record back from the store, not the drawing in memory, so a test can tell a
        // saved change from one made only to the object. -1 means no record with that identity.
        const Json::Value records = Stored(key);
        for (Json::ArrayIndex i = 0; i < records.size(); ++i)
            if (records[i][L"Identity"].asString() == identity) return records[i][L"State"].asInt();
        return -1;
    }

    // These references keep the drawings alive after the manager has dropped them, so a test can
    // still ask a deleted drawing for its identity.
    std::shared_ptr<Veko::LineKit::EntGeneral> rebarLine, rebarHidden, copperLine, segment;
    std::unique_ptr<CDrawManageDlg> dialog;
};

// Each anchor gives its price with three decimals and its day as yyyymmdd, so 3512.5 on 5 January
// 2024 becomes (3512.500,20240105). The separator ；\n\r follows the last anchor too, and no
// anchors give an empty text.
TEST_F(ManageDialog, AnchorTextsGiveEachAnchorsPriceAndDay)
{
    using Veko::Interface::UsrPoint;
    const UsrPoint first { Veko::Utility::VirDate(2024, 1, 5), 3512.5 };
    const UsrPoint second { Veko::Utility::VirDate(2024, 1, 8), 3520 };
    EXPECT_EQ(FormatAnchorText({ first, second }), L"(3512.500,20240105)；\n\r(3520.000,20240108)；\n\r");
    EXPECT_EQ(FormatAnchorText({}), L"");
}

TEST_F(ManageDialog, RowsFollowTheListsInKeyOrderAndTheDrawingsInIdentityOrder)
{
    // No window is created here: LoadRows and the row lists work on a dialog object alone.
    CDrawManageDlg loaded;
    ASSERT_TRUE(loaded.LoadRows());
    const auto& rows = loaded.AllRows();
    ASSERT_EQ(rows.size(), 4u);
    // Copper's key sorts before rebar's; within a list the identities' order.
    const bool lineFirst = copperLine->GetIdentity() < segment->GetIdentity();
    // Which of the two copper drawings has the smaller identity is worked out while the test runs.
    // Copper's key puts them in rows 0 and 1 either way, and rebar's pair in rows 2 and 3.
    EXPECT_EQ(rows[lineFirst ? 0 : 1].identity, copperLine->GetIdentity());
    EXPECT_EQ(rows[2].identity, std::min(rebarLine->GetIdentity(), rebarHidden->GetIdentity()));
    for (const DrawManageRow& row : rows) {
        EXPECT_FALSE(row.ticked);
        // A drawing that was given no name is listed under its identity.
        EXPECT_EQ(row.name, row.identity);
    }
    const DrawManageRow& copper = rows[lineFirst ? 0 : 1];
    EXPECT_EQ(copper.type, L"角度线");
    // Code, instrument name and period come from the list's page record, while the type comes from
    // the drawing.
    EXPECT_EQ(copper.code, L"cu2706");
    EXPECT_EQ(copper.instrumentName, L"沪铜2706");
    EXPECT_EQ(copper.period, L"60分钟");
    // Three decimals although copper's page record has a precision of 1: the anchor text doesn't
    // follow the page's precision.
    EXPECT_EQ(copper.anchorText, L"(70120.000,20240201)；\n\r");
    const DrawManageRow& hidden = rows[2].identity == rebarHidden->GetIdentity() ? rows[2] : rows[3];
    EXPECT_FALSE(hidden.visible);
    EXPECT_EQ(hidden.anchorText, L"");
    EXPECT_EQ(loaded.ShownRows().size(), 4u);

    // With all four drawings removed LoadRows answers false, the counterpart of the true asserted
    // above.
    CDrawManageDlg empty;
    for (const auto& drawing : { rebarLine, rebarHidden, copperLine, segment })
        manager->RemoveEntityById(drawing->GetIdentity());
    EXPECT_FALSE(empty.LoadRows());
}

TEST_F(ManageDialog, TheGridShowsEveryRowInItsEightColumnsScaledByTheScreen)
{
    struct Case {
        int dpi;
        int widths[8];
        int height;
    };
    // The sizes at 96 dpi are the base; others are scaled by dpi / 96 with the fraction dropped.
    // At 144 dpi the 135 column gives 202.5 and so 202, and the height of 25 gives 37.5 and so 37.
    const Case cases[] = { { 96, { 25, 140, 135, 65, 400, 90, 130, 62 }, 25 },
                           { 144, { 37, 210, 202, 97, 600, 135, 195, 93 }, 37 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        // Set before Open, because the sizes are checked on a freshly opened grid. The dialog is
        // closed at the end of each round so that the next one opens at its own dpi.
        hl::SetScreenDpi(c.dpi);
        Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
        Open();
        CGridCtrl& grid = Grid();
        ASSERT_EQ(grid.GetColumnCount(), 8);
        ASSERT_EQ(grid.GetRowCount(), 4);
        for (int col = 0; col < 8; ++col) EXPECT_EQ(grid.GetColumnWidth(col), c.widths[col]) << col;
        for (int row = 0; row < 4; ++row) {
            EXPECT_EQ(grid.GetRowHeight(row), c.height);
            EXPECT_TRUE(grid.GetCell(row, 0)->IsKindOf(RUNTIME_CLASS(CGridCellCheck)));
            EXPECT_EQ(grid.GetItemFormat(row, 0), static_cast<UINT>(DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_END_ELLIPSIS));
            for (int col = 1; col < 8; ++col)
                EXPECT_EQ(grid.GetItemFormat(row, col), static_cast<UINT>(DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS));
        }
        EXPECT_EQ(grid.GetGridBkColor(), RGB(255, 255, 255));
        EXPECT_EQ(grid.GetDefaultCell()->GetBackClr(), RGB(0xE6, 0xE6, 0xE6));
        dialog.reset();
    }
    // Back to 96 for the rest of this test and for those after it, as TearDown doesn't touch the
    // dpi.
    hl::SetScreenDpi(96);
    Veko::Utility::SetScreenDpiReaderForTesting(nullptr);

    Open();
    const int row = RowOf(rebarLine);
    ASSERT_GE(row, 0);
    // The first two entries only keep the indices in step with the columns: column 0 is the check
    // cell, and column 1 holds the identity, compared on its own.
    const wchar_t* const expected[] = { L"", L"", L"角度线", L"显示", L"(3512.500,20240105)；\n\r(3520.000,20240108)；\n\r",
                                        L"rb2705", L"螺纹钢2705", L"日线" };
    EXPECT_EQ(Grid().GetItemText(row, 1), rebarLine->GetIdentity());
    for (int col = 2; col < 8; ++col) EXPECT_EQ(Grid().GetItemText(row, col), expected[col]) << col;
    EXPECT_EQ(Grid().GetItemText(RowOf(rebarHidden), 3), L"隐藏");
    EXPECT_FALSE(Ticked(row));

    CString title;
    dialog->GetWindowText(title);
    EXPECT_EQ(std::wstring(title.GetString()), L"画线管理");
    // The four boxes: the title first and chosen, then the column's values in order.
    EXPECT_EQ(Entries(D::IDC_TYPE_FILTER), (std::vector<std::wstring> { L"画线类型", L"线段", L"角度线" }));
    // A value is listed once however many rows have it: three shown rows and a hidden one give two
    // entries below the title.
    EXPECT_EQ(Entries(D::IDC_STATE_FILTER), (std::vector<std::wstring> { L"状态", L"显示", L"隐藏" }));
    EXPECT_EQ(Entries(D::IDC_CODE_FILTER), (std::vector<std::wstring> { L"代码", L"cu2706", L"rb2705" }));
    EXPECT_EQ(Entries(D::IDC_NAME_FILTER), (std::vector<std::wstring> { L"名称", L"沪铜2706", L"螺纹钢2705" }));
    for (int box : { D::IDC_TYPE_FILTER, D::IDC_STATE_FILTER, D::IDC_CODE_FILTER, D::IDC_NAME_FILTER })
        EXPECT_EQ(static_cast<CComboBox*>(dialog->GetDlgItem(box))->GetCurSel(), 0);
    // Six buttons are there but never shown.
    for (int id : { D::IDC_EXPORT, D::IDC_IMPORT, D::IDC_HIDE, D::IDC_SHOW, D::IDC_LOCK, D::IDC_UNLOCK }) {
        ASSERT_TRUE(dialog->GetDlgItem(id)) << id;
        EXPECT_FALSE(::IsWindowVisible(dialog->GetDlgItem(id)->m_hWnd)) << id;
    }
    // These have to be visible, which also proves that the dialog itself is shown. Otherwise the
    // six buttons above would count as not visible merely because their parent was not.
    for (int id : { int(IDCANCEL), int(D::IDC_TICK_ALL), int(D::IDC_DELETE) })
        EXPECT_TRUE(::IsWindowVisible(dialog->GetDlgItem(id)->m_hWnd)) << id;
}

// One filter holds at a time. Choosing in a box replaces the filter of the box used before instead
// of narrowing it further.
TEST_F(ManageDialog, EachFilterShowsTheRowsOfItsValueAndItsTitleShowsAllAgain)
{
    Open();
    Choose(D::IDC_STATE_FILTER, L"隐藏");
    EXPECT_EQ(ShownIdentities(), std::vector<std::wstring> { rebarHidden->GetIdentity() });
    EXPECT_EQ(Grid().GetRowCount(), 1);
    EXPECT_EQ(Grid().GetItemText(0, 3), L"隐藏");

    // Another box puts the others back on their titles.
    Choose(D::IDC_CODE_FILTER, L"cu2706");
    EXPECT_EQ(static_cast<CComboBox*>(dialog->GetDlgItem(D::IDC_STATE_FILTER))->GetCurSel(), 0);
    // Both copper drawings show, though neither is hidden: had the 隐藏 choice still counted, the
    // list would be empty.
    EXPECT_EQ(ShownIdentities().size(), 2u);
    Choose(D::IDC_NAME_FILTER, L"螺纹钢2705");
    EXPECT_EQ(ShownIdentities().size(), 2u);
    EXPECT_EQ(Grid().GetItemText(0, 5), L"rb2705");
    Choose(D::IDC_TYPE_FILTER, L"线段");
    EXPECT_EQ(ShownIdentities(), std::vector<std::wstring> { segment->GetIdentity() });

    // The title of a box means no filter, even when the filter in force, here 线段, was set in
    // another box.
    Choose(D::IDC_STATE_FILTER, L"状态");
    EXPECT_EQ(ShownIdentities().size(), 4u);
    EXPECT_EQ(Grid().GetRowCount(), 4);
}

TEST_F(ManageDialog, ARowTickedUnderOneFilterIsDeletedUnderAnother)
{
    Open();
    Tick(RowOf(rebarLine));
    Choose(D::IDC_TYPE_FILTER, L"线段");
    // The ticked row has left the grid, so from here on its tick lives only in the dialog's own
    // rows.
    EXPECT_EQ(RowOf(rebarLine), -1);
    Tick(RowOf(segment));
    // A single answer, matched by the single box asserted below: a confirmed delete shows no
    // further message.
    platform::ScriptDialogAnswers({ { IDYES } });
    Command(D::IDC_DELETE);

    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"确认是否要删除？");
    EXPECT_EQ(boxes[0].caption, L"警告");
    // The masks keep the button set and the icon and drop other bits, such as the default button.
    EXPECT_EQ(boxes[0].type & (MB_TYPEMASK | MB_ICONMASK), static_cast<UINT>(MB_YESNO | MB_ICONINFORMATION));
    EXPECT_TRUE(manager->FindChartKeyOf(rebarLine->GetIdentity()).empty());
    EXPECT_TRUE(manager->FindChartKeyOf(segment->GetIdentity()).empty());
    // Each list held two drawings and lost the ticked one, so the delete reached the store as well
    // as the manager, and in both lists.
    EXPECT_EQ(Stored(RebarKey).size(), 1u);
    EXPECT_EQ(Stored(CopperKey).size(), 1u);
    // The rest shows, under the type box's title again, and the boxes know only what is left.
    EXPECT_EQ(ShownIdentities().size(), 2u);
    EXPECT_EQ(dialog->AllRows().size(), 2u);
    EXPECT_EQ(Grid().GetRowCount(), 2);
    EXPECT_EQ(Entries(D::IDC_TYPE_FILTER), (std::vector<std::wstring> { L"画线类型", L"角度线" }));
    for (int row = 0; row < 2; ++row) EXPECT_FALSE(Ticked(row));
}

TEST_F(ManageDialog, DeleteAsksFirstAndNothingButYesDeletes)
{
    Open();
    // Nothing ticked: the warning alone.
    platform::ScriptDialogAnswers({ { IDOK } });
    Command(D::IDC_DELETE);
    auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"请选择需要删除数据！");
    EXPECT_EQ(boxes[0].caption, L"警告");
    EXPECT_EQ(boxes[0].type & (MB_TYPEMASK | MB_ICONMASK), static_cast<UINT>(MB_OK | MB_ICONINFORMATION));

    // No, and the unattended default answer, keep every drawing and row.
    Tick(RowOf(copperLine));
    struct Case {
        const char* name;
        bool scripted;
    };
    for (const Case& c : { Case { "No", true }, Case { "the default answer", false } }) {
        SCOPED_TRACE(c.name);
        // Clearing also empties the record of shown boxes, so each round counts its own single
        // question and not those of earlier rounds.
        platform::ClearDialogAnswers();
        if (c.scripted) platform::ScriptDialogAnswers({ { IDNO } });
        Command(D::IDC_DELETE);
        boxes = platform::ShownMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, L"确认是否要删除？");
        // In the second round nothing is scripted, and the unattended answer comes out as No as
        // well: a delete needs an explicit Yes.
        EXPECT_EQ(boxes[0].result, IDNO);
        EXPECT_EQ(manager->FindChartKeyOf(copperLine->GetIdentity()), CopperKey);
        EXPECT_EQ(Stored(CopperKey).size(), 2u);
        EXPECT_EQ(ShownIdentities().size(), 4u);
        // The tick outlives the refusal, which is why one tick before the loop serves both rounds.
        EXPECT_TRUE(Ticked(RowOf(copperLine)));
    }
}

TEST_F(ManageDialog, TickAllTicksEveryShownRowAndASecondClickUnticksThem)
{
    Open();
    Tick(RowOf(segment));
    Choose(D::IDC_TYPE_FILTER, L"角度线");
    ASSERT_EQ(Grid().GetRowCount(), 3);
    // One shown row is ticked beforehand, so the three start out mixed. The command has to tick
    // them all; flipping each row would untick this one.
    Tick(0);
    Command(D::IDC_TICK_ALL);
    for (int row = 0; row < 3; ++row) EXPECT_TRUE(Ticked(row)) << row;
    for (const DrawManageRow& row : dialog->ShownRows()) EXPECT_TRUE(row.ticked);
    Command(D::IDC_TICK_ALL);
    for (int row = 0; row < 3; ++row) EXPECT_FALSE(Ticked(row)) << row;
    for (const DrawManageRow& row : dialog->AllRows())
        EXPECT_EQ(row.ticked, row.identity == segment->GetIdentity()) << "the row not shown keeps its tick";
}

TEST_F(ManageDialog, TextsTypedIntoTheGridChangeTheRowsAndNeverTheDrawings)
{
    Open();
    // The double click on the name cell opens its editor. End puts the caret behind the identity,
    // so AB is appended to it, and Return commits the text.
    ClickCell(RowOf(copperLine), 1, true);
    ASSERT_TRUE(Grid().GetEditorWindow());
    hl::PressKey(VK_END);
    hl::TypeText(L"AB");
    hl::PressKey(VK_RETURN);
    hl::PumpUntilIdle();
    // Long enough to show a cut on the way from the grid to the row and back into the refilled
    // grid.
    const std::wstring longName(10000, L'名');
    Grid().SetItemText(RowOf(rebarLine), 1, longName);
    Grid().SetItemText(RowOf(rebarLine), 3, L"隐藏");

    // The title is already chosen, but the notice still runs the filter step. The rows are read
    // only after it, and by then hold the grid's texts, the state text 隐藏 having become visible =
    // false.
    Choose(D::IDC_STATE_FILTER, L"状态");

    // Keyed by identity, since the edited names no longer tell which drawing a row belongs to.
    std::map<std::wstring, DrawManageRow> rows;
    for (const DrawManageRow& r : dialog->AllRows()) rows[r.identity] = r;
    EXPECT_EQ(rows[copperLine->GetIdentity()].name, copperLine->GetIdentity() + L"AB");
    EXPECT_EQ(rows[rebarLine->GetIdentity()].name, longName);
    EXPECT_FALSE(rows[rebarLine->GetIdentity()].visible);
    EXPECT_EQ(copperLine->GetName(), copperLine->GetIdentity());
    EXPECT_EQ(rebarLine->GetName(), rebarLine->GetIdentity());
    EXPECT_FALSE(rebarLine->HasState(EntityHidden));
    // The store too keeps the drawing unhidden: an edit in the state column changes the list and
    // nothing behind it.
    EXPECT_EQ(StoredState(RebarKey, rebarLine->GetIdentity()), 0);
    EXPECT_EQ(Grid().GetItemText(RowOf(rebarLine), 1), longName);
}

TEST_F(ManageDialog, TheHiddenButtonsCommandsHideShowLockAndUnlockTheTickedDrawings)
{
    Open();
    struct Case {
        int command;
        int bits;
        const wchar_t* shown;
    };
    // The cases run in this order on the same drawings, each starting from the state the last one
    // left: show has to clear the hidden bit, or the lock case would find both bits set. Locking
    // leaves the state text at 显示.
    const Case cases[] = { { D::IDC_HIDE, EntityHidden, L"隐藏" },
                           { D::IDC_SHOW, 0, L"显示" },
                           { D::IDC_LOCK, EntityLocked, L"显示" },
                           { D::IDC_UNLOCK, 0, L"显示" } };
    // Ticked once for the four commands: the ticks must outlast each command, or the next would
    // find nothing to act on.
    Tick(RowOf(rebarLine));
    Tick(RowOf(copperLine));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Command(c.command);
        for (const auto& [key, drawing] : { std::pair { RebarKey, rebarLine }, std::pair { CopperKey, copperLine } }) {
            EXPECT_EQ(drawing->GetState(), c.bits);
            EXPECT_EQ(StoredState(key, drawing->GetIdentity()), c.bits);
            EXPECT_EQ(Grid().GetItemText(RowOf(drawing), 3), c.shown);
        }
        // The unticked drawings keep their state.
        EXPECT_EQ(rebarHidden->GetState(), EntityHidden);
        EXPECT_EQ(segment->GetState(), 0);
    }
    // A hidden row is listed under 隐藏 after a hide.
    Command(D::IDC_HIDE);
    Choose(D::IDC_STATE_FILTER, L"隐藏");
    // The two ticked drawings and the one hidden since SetUp.
    EXPECT_EQ(ShownIdentities().size(), 3u);
}

TEST_F(ManageDialog, ExportAndImportGoThroughTheFileDialogAndSayWhetherTheyWorked)
{
    Open();
    Tick(RowOf(rebarLine));
    Tick(RowOf(copperLine));
    const std::wstring path = File("chosen.dt");
    // Answers are used in the order of asking: first the file dialog with its path, then the box
    // that reports the result. Only the latter is among the shown message boxes, hence one and not
    // two.
    platform::ScriptDialogAnswers({ { IDOK, path }, { IDOK } });
    Command(D::IDC_EXPORT);
    auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"导出 " + path + L" OK.");
    const Json::Value file = Veko::Utility::ReadJsonFile(path, {});
    // One file takes the ticked drawings of both chart lists, each with an Id of its own.
    ASSERT_EQ(file.size(), 2u);
    EXPECT_NE(file[0][L"Id"].asString(), file[1][L"Id"].asString());

    platform::ClearDialogAnswers();
    platform::ScriptDialogAnswers({ { IDOK, path }, { IDOK } });
    Command(D::IDC_IMPORT);
    boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"导入 " + path + L" OK.");
    // The import adds to what is there: each list had two drawings, got one from the file and now
    // has three. The originals are neither replaced nor matched with their copies.
    EXPECT_EQ(Count(RebarKey), 3u);
    EXPECT_EQ(Count(CopperKey), 3u);
    EXPECT_EQ(dialog->AllRows().size(), 4u) << "the rows are not loaded again";

    // A file that is not written, or brings nothing, is a failure; a cancelled choice says nothing.
    // A name longer than the file system takes.
    const std::wstring unwritable = stage.userFolder.wstring() + L"/" + std::wstring(100, L'长') + L".dt";
    const std::wstring malformed = File("bad.dt");
    {
        // The inner scope closes the stream, so the text is on disk before the import reads it. It
        // is valid JSON, but a single object where an export writes an array.
        std::ofstream out { std::filesystem::path(malformed) };
        out << "{\"Id\": 1}";
    }
    struct Case {
        int command;
        std::wstring path;
        std::wstring said;
    };
    // The export fails on its file name: 100 characters of three bytes each in UTF-8 make 300
    // bytes, past the 255 that common file systems allow, though the count of characters alone
    // would fit.
    const Case cases[] = { { D::IDC_EXPORT, unwritable, L"导出 " + unwritable + L" 失败。" },
                           { D::IDC_IMPORT, malformed, L"导入 " + malformed + L" 失败。" } };
    for (const Case& c : cases) {
        platform::ClearDialogAnswers();
        platform::ScriptDialogAnswers({ { IDOK, c.path }, { IDOK } });
        Command(c.command);
        boxes = platform::ShownMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.said);
    }
    platform::ClearDialogAnswers();
    // Only the file dialog is answered, as a cancelled choice ends the command before there is a
    // result to report.
    platform::ScriptDialogAnswers({ { IDCANCEL } });
    Command(D::IDC_IMPORT);
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());
    EXPECT_EQ(Count(RebarKey), 3u);
}

TEST_F(ManageDialog, PaintsItsFrameAndBodyAndTakesTheCaptionUnderAHeldButton)
{
    Open();
    RECT window {}, client {};
    ::GetWindowRect(dialog->m_hWnd, &window);
    ::GetClientRect(dialog->m_hWnd, &client);
    POINT origin { 0, 0 };
    ::ClientToScreen(dialog->m_hWnd, &origin);
    const platform::PixelBuffer shot = hl::CaptureWindow(dialog->m_hWnd);
    const auto at = [&](int x, int y) {
        // The capture covers the whole window, frame included, while x and y are client
        // coordinates. The distance from the window's corner to the client's origin is added to
        // get the pixel.
        const std::uint32_t argb = shot.at(origin.x - window.left + x, origin.y - window.top + y);
        // The capture packs a pixel as ARGB with red above blue, whereas a COLORREF has red in the
        // lowest byte, so the channels are taken out one by one.
        return RGB(static_cast<BYTE>(argb >> 16), static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb));
    };
    const int height = client.bottom;
    EXPECT_EQ(at(1, height / 2), CDrawManageDlg::FrameColor);
    EXPECT_EQ(at(client.right - 2, height / 2), CDrawManageDlg::FrameColor);
    EXPECT_EQ(at(client.right / 2 + 200, height - 2), CDrawManageDlg::FrameColor);
    EXPECT_EQ(at(5, height / 2), CDrawManageDlg::BodyColor);
    // The anchors' heading shows the body through its empty right end.
    RECT label {};
    ::GetWindowRect(dialog->GetDlgItem(D::IDC_ANCHOR_LABEL)->m_hWnd, &label);
    EXPECT_EQ(at(label.right - origin.x - 2, label.bottom - origin.y - 1), CDrawManageDlg::BodyColor);

    // Between the buttons and the grid nothing but the dialog: there a held left button takes
    // the caption (so the platform's move loop drags the dialog), a free one the client.
    RECT grid {};
    ::GetWindowRect(Grid().m_hWnd, &grid);
    // In screen coordinates, as WM_NCHITTEST expects, three pixels below the grid. The same point
    // is asked three times, so only the state of the button can change the answer.
    const LPARAM free = MAKELPARAM((grid.left + grid.right) / 2, grid.bottom + 3);
    EXPECT_EQ(dialog->SendMessage(WM_NCHITTEST, 0, free), HTCLIENT);
    // Held down over the grid, which runs no move loop of its own.
    hl::MouseMove(grid.left + 100, grid.top + 100);
    hl::MouseDown(grid.left + 100, grid.top + 100);
    EXPECT_EQ(dialog->SendMessage(WM_NCHITTEST, 0, free), HTCAPTION);
    hl::MouseUp(grid.left + 100, grid.top + 100);
    hl::PumpUntilIdle();
    // Released again, the point belongs to the client area: the caption answer lasts only as long
    // as the button is held.
    EXPECT_EQ(dialog->SendMessage(WM_NCHITTEST, 0, free), HTCLIENT);
}

TEST_F(ManageDialog, TheManagersWordAndTheInstructionOpenItModallyWithEveryDrawing)
{
    const Handle<RecordingChartView> view(new RecordingChartView);
    manager->SetCurrentChartView(view);
    Veko::LineKit::InstructProvider provider;
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const Case cases[] = {
        { "the word", [&] { EXPECT_FALSE(manager->SetOperator(L"画线管理")); } },
        { "the instruction", [&] { provider.Execute(L"DrawLineManage", {}, {}); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t rows = 0;
        HWND shown {};
        // Set up before the opening call, which doesn't return while the modal dialog is up. The
        // script waits until the manager's dialog has a window, then runs its step from inside the
        // modal loop.
        const int spy = logintest::PlayModalScript(
            [&](HWND window) { return manager->GetManageDialog() && window == manager->GetManageDialog()->GetSafeHwnd(); },
            { [&] {
                // Handle and row count are noted while the dialog lives. The closing command is
                // posted, not sent, so this step finishes before the dialog begins to close.
                shown = manager->GetManageDialog()->GetSafeHwnd();
                rows = static_cast<std::size_t>(manager->GetManageDialog()->Grid().GetRowCount());
                ::PostMessageW(shown, WM_COMMAND, IDCANCEL, 0);
                return true;
            } },
            std::chrono::seconds(30));
        // The script plays the user; nobody else answers.
        hl::SetUnattended(false);
        c.open();
        hl::SetUnattended(true);
        // Removed before the round ends, because the script's step refers to this round's local
        // variables.
        hl::RemoveMessageSpy(spy);
        // Proves that the script's step ran. Without it a dialog that never opened would pass the
        // last two checks, which only ask that it be gone.
        EXPECT_TRUE(shown);
        EXPECT_EQ(rows, 4u);
        EXPECT_FALSE(manager->GetManageDialog());
        EXPECT_FALSE(::IsWindow(shown));
    }
}

}  // namespace
