// The hidden-contract manager played by a user on the headless screen, over the real quote data
// and the process's store: the lists it opens with, removing entries, a block or everything,
// the question of "确定" and what "确定" and "取消" leave in the store and its file.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <tuple>
#include <vector>

#include "HeadlessEnvironment.h"
#include "dialogs/DlgHideContractMgr.h"
#include "platform/commctrl_listview.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "support/HiddenContractStage.h"
#include "support/ModalScript.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace hide_contract_manager_test {

namespace hl = platform::headless;
using logintest::Do;
using logintest::ModalStep;
using Veko::STKPTR;
using zrfunc::CDlgHideContractMgr;
using zrfunc::GetHiddenContractStore;

// Plays a user's session in the hidden-contract manager as a list of steps that run inside the
// dialog's modal loop. The fixture fills a stage with contracts and blocks, each test hides some
// of them in the process's store, and Run opens the dialog and feeds it clicks and checks. The
// dialog edits working copies, so the steps look at its lists while the checks after Run look at
// the store, its file and the posted announcement. Answers to the save question have to be queued
// before Run, since the question comes up while the modal loop is still running.
std::vector<std::wstring> BlockNames(CListBox& list)
{
    std::vector<std::wstring> texts;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetText(i, text);
        texts.push_back(text.GetString());
    }
    return texts;
}

std::vector<std::wstring> EntryNames(CListCtrl& list)
{
    std::vector<std::wstring> texts;
    for (int i = 0; i < list.GetItemCount(); ++i) texts.push_back(list.GetItemText(i, 0).GetString());
    return texts;
}

// Keeps only the code of each key, so lists compare by code and order and a differing market goes
// unnoticed.
std::vector<std::wstring> Codes(const std::vector<STKPTR>& list)
{
    std::vector<std::wstring> codes;
    for (const STKPTR& key : list) codes.push_back(key.VKCode);
    return codes;
}

class HideContractManagerTest : public testing::Test {
protected:
    // Contracts get a code, a display name and a product code; the dialog's rows are checked by
    // display name, the store by code.
    HideContractManagerTest()
    {
        rb2410 = stage.Contract(10, L"rb2410", L"螺纹钢2410", L"rb");
        ag2412 = stage.Contract(10, L"ag2412", L"白银2412", L"ag");
        cu2411 = stage.Contract(10, L"cu2411", L"沪铜2411", L"cu");
        stage.Block(L"SYSBLK_SHFE", L"上期所");
        stage.Block(L"Special_1000", L"主力合约");
        platform::ClearDialogAnswers();
        // The test plays the user; nobody else answers.
        hl::SetUnattended(false);
    }
    // The answers and the unattended flag belong to the process, not to the fixture, so they are
    // put back for the tests that follow.
    ~HideContractManagerTest() override
    {
        platform::ClearDialogAnswers();
        hl::SetUnattended(true);
    }

    // Puts a wait for the visible window in front of the caller's steps, so no click looks for a
    // control before it is on screen. The script gets 30 seconds.
    INT_PTR Run(std::deque<ModalStep> steps)
    {
        steps.push_front(logintest::WaitFor([this] { return ::IsWindowVisible(dialog.GetSafeHwnd()) != FALSE; }));
        return logintest::RunModalScript(dialog, std::move(steps), std::chrono::seconds(30));
    }
    // Works only while the dialog's window exists, because the result of GetDlgItem is used
    // unchecked; call it from inside a step.
    HWND Item(int id) { return dialog.GetDlgItem(id)->GetSafeHwnd(); }
    ModalStep Click(int id)
    {
        // The position is looked up when the step runs. The step list is built before the dialog
        // is created, when there is no control to measure.
        return [this, id] {
            const POINT p = logintest::CentreOf(Item(id));
            hl::Click(p.x, p.y);
            return true;
        };
    }
    // A click on the block of that name.
    ModalStep ClickBlock(std::wstring name)
    {
        // The name is captured by value because the step runs after ClickBlock has returned.
        return [this, name] {
            CListBox& list = dialog.BlockList();
            const int index = list.FindStringExact(-1, name.c_str());
            EXPECT_GE(index, 0) << platform::WideToUtf8(name);
            // A missing block has already failed the expectation above; leaving here keeps index
            // -1 away from GetItemRect and lets the script go on.
            if (index < 0) return true;
            RECT r {};
            list.GetItemRect(index, &r);
            // The row's rectangle is in the list's client coordinates, while the simulated click
            // takes screen coordinates, hence the conversion.
            POINT p { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
            ::ClientToScreen(list.GetSafeHwnd(), &p);
            hl::Click(p.x, p.y);
            return true;
        };
    }
    // Exactly these entries selected.
    ModalStep SelectEntries(std::vector<int> indexes)
    {
        return Do([this, indexes] {
            CListCtrl& list = dialog.EntryList();
            // Clears every row first, because the dialog opens with row 0 selected and that row
            // would otherwise be removed too.
            for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_SELECTED);
            for (int i : indexes) list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
        });
    }
    // Counts the posts of message 10000887 with a null payload in the stage's log. Other
    // operations, ids or payloads do not count.
    int AnnouncementCount()
    {
        int count = 0;
        for (const auto& record : stage.columns.stage.kit.normal->log) {
            if (record.operation == "Post" && record.msgId == 10000887u && record.payload.isNull()) ++count;
        }
        return count;
    }

    // Members are destroyed in reverse order, so the dialog goes before the stage that holds the
    // data it reads.
    zrfunctest::HiddenContractStage stage;
    STKPTR rb2410, ag2412, cu2411;
    CDlgHideContractMgr dialog;
};

TEST_F(HideContractManagerTest, NothingHiddenShowsEmptyListsAndOkAsksNothing)
{
    const INT_PTR result = Run({
        Do([&] {
            EXPECT_EQ(dialog.BlockList().GetCount(), 0);
            EXPECT_EQ(dialog.EntryList().GetItemCount(), 0);
            const DWORD style = static_cast<DWORD>(::GetWindowLongW(Item(CDlgHideContractMgr::IdEntries), GWL_STYLE));
            EXPECT_EQ(style & LVS_TYPEMASK, LVS_LIST);
            // Without the single-selection style several rows can be selected at once, which
            // SelectEntries({ 0, 2 }) relies on.
            EXPECT_EQ(style & LVS_SINGLESEL, 0u);
        }),
        Click(IDOK),
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());
    EXPECT_FALSE(dialog.IsModified());
    // OK announces once even when nothing was edited; only the question is skipped.
    EXPECT_EQ(AnnouncementCount(), 1);
    EXPECT_TRUE(GetHiddenContractStore()->GetHiddenList().empty());
}

TEST_F(HideContractManagerTest, RemovingTwoOfThreeContractsKeepsTheThird)
{
    auto store = GetHiddenContractStore();
    // Four keys go in but zz0001 was never staged, so the store holds four while the dialog lists
    // three.
    for (const STKPTR& key : { rb2410, STKPTR(10, L"zz0001"), ag2412, cu2411 }) store->Hide(L"SYSBLK_SHFE", key);
    // A block the data service does not know is not offered.
    store->Hide(L"SYSBLK_GONE", ag2412);
    platform::ScriptDialogAnswers({ { IDOK } });
    const INT_PTR result = Run({
        Do([&] {
            EXPECT_EQ(BlockNames(dialog.BlockList()), std::vector<std::wstring> { L"上期所" });
            EXPECT_EQ(dialog.BlockList().GetCurSel(), 0);
            // The contract the data service does not know is not shown.
            EXPECT_EQ(EntryNames(dialog.EntryList()),
                      (std::vector<std::wstring> { L"螺纹钢2410", L"白银2412", L"沪铜2411" }));
            EXPECT_EQ(dialog.EntryList().GetItemState(0, LVIS_SELECTED), LVIS_SELECTED);
        }),
        SelectEntries({ 0, 2 }),
        Click(CDlgHideContractMgr::IdRemoveSelected),
        Do([&] {
            EXPECT_EQ(EntryNames(dialog.EntryList()), std::vector<std::wstring> { L"白银2412" });
            EXPECT_TRUE(dialog.IsModified());
            // Nothing reaches the store before "确定".
            EXPECT_EQ(GetHiddenContractStore()->GetHiddenContracts(L"SYSBLK_SHFE").size(), 4u);
        }),
        Click(IDOK),
    });
    ASSERT_EQ(result, IDOK);
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"您对隐藏品种进行了修改，是否保存？");
    EXPECT_EQ(boxes[0].caption, L"提示");
    // MB_TYPEMASK cuts away icon and default-button bits, leaving the button set to compare.
    EXPECT_EQ(boxes[0].type & MB_TYPEMASK, static_cast<UINT>(MB_OKCANCEL));
    // Of the four keys the user removed rb2410 and cu2411. The unknown zz0001 is gone as well,
    // since saving a block writes back only what the dialog could show.
    EXPECT_EQ(Codes(store->GetHiddenContracts(L"SYSBLK_SHFE")), std::vector<std::wstring> { L"ag2412" });
    // A block that was never offered keeps its entries through the save.
    EXPECT_EQ(Codes(store->GetHiddenContracts(L"SYSBLK_GONE")), std::vector<std::wstring> { L"ag2412" });
    EXPECT_EQ(stage.File()[L"SYSBLK_SHFE"].size(), 1u);
    EXPECT_EQ(AnnouncementCount(), 1);
}

TEST_F(HideContractManagerTest, RemovingAProductNameRemovesEveryCodeOfIt)
{
    auto store = GetHiddenContractStore();
    // The product 螺纹钢 is stored under two codes, RB and rb, which gives two rows with the same
    // name.
    store->SetHidden({ { L"SYSBLK_SHFE", { cu2411 } } }, { { L"白银", L"ag" }, { L"螺纹钢", L"RB" }, { L"螺纹钢", L"rb" } });
    platform::ScriptDialogAnswers({ { IDOK } });
    const INT_PTR result = Run({
        Do([&] {
            EXPECT_EQ(BlockNames(dialog.BlockList()), (std::vector<std::wstring> { L"主力合约", L"上期所" }));
            EXPECT_EQ(EntryNames(dialog.EntryList()), (std::vector<std::wstring> { L"白银", L"螺纹钢", L"螺纹钢" }));
        }),
        SelectEntries({ 2 }),
        Click(CDlgHideContractMgr::IdRemoveSelected),
        Do([&] {
            // Only the selected row leaves the list, three rows becoming two, although the removal
            // works by name.
            EXPECT_EQ(EntryNames(dialog.EntryList()), (std::vector<std::wstring> { L"白银", L"螺纹钢" }));
            // The working set has lost both RB and rb, so a 螺纹钢 row is still on screen with
            // nothing behind it.
            EXPECT_EQ(dialog.WorkingProducts(), (zrfunc::HiddenContractStore::ProductSet { { L"白银", L"ag" } }));
        }),
        ClickBlock(L"上期所"),
        Do([&] { EXPECT_EQ(EntryNames(dialog.EntryList()), std::vector<std::wstring> { L"沪铜2411" }); }),
        Click(IDOK),
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(store->GetAll(), (zrfunc::HiddenContractStore::ProductSet { { L"白银", L"ag" } }));
    // Checks the saved set by its effect: ag2412 is filtered out through the product 白银, while
    // rb2410 passes because no 螺纹钢 code is left.
    std::vector<STKPTR> shown { rb2410, ag2412 };
    store->FilterHidden(L"Special_1000", shown);
    EXPECT_EQ(Codes(shown), std::vector<std::wstring> { L"rb2410" });
}

TEST_F(HideContractManagerTest, CancelOnTheQuestionKeepsTheDialogAndItsEdits)
{
    auto store = GetHiddenContractStore();
    store->Hide(L"SYSBLK_SHFE", rb2410);
    store->Hide(L"Special_1000", ag2412);
    // Only one answer is queued, for the single press of OK; the dialog is later left through its
    // own cancel button.
    platform::ScriptDialogAnswers({ { IDCANCEL } });
    const INT_PTR result = Run({
        Click(CDlgHideContractMgr::IdRemoveBlock),
        Do([&] {
            // 主力合约 is listed first and selected on opening, so removing the block without a click
            // takes that one. No entries are shown until another block is chosen.
            EXPECT_EQ(BlockNames(dialog.BlockList()), std::vector<std::wstring> { L"上期所" });
            EXPECT_EQ(dialog.EntryList().GetItemCount(), 0);
            EXPECT_TRUE(dialog.WorkingProducts().empty());
        }),
        Click(IDOK),
        logintest::WaitFor([] { return platform::ShownMessageBoxes().size() == 1; }),
        Do([&] {
            EXPECT_TRUE(::IsWindowVisible(dialog.GetSafeHwnd()));
            // The removed block has not come back, so refusing the question discards neither the
            // edits nor the dialog.
            EXPECT_EQ(BlockNames(dialog.BlockList()), std::vector<std::wstring> { L"上期所" });
        }),
        Click(CDlgHideContractMgr::IdRemoveAll),
        Do([&] {
            EXPECT_EQ(dialog.BlockList().GetCount(), 0);
            EXPECT_TRUE(dialog.WorkingContracts().empty());
        }),
        Click(IDCANCEL),
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(AnnouncementCount(), 0);
    // Both hidden entries survive, although the working copies had been emptied by the time the
    // dialog was cancelled.
    EXPECT_EQ(store->GetAll().size(), 1u);
    EXPECT_EQ(store->GetHiddenContracts(L"SYSBLK_SHFE").size(), 1u);
}

TEST_F(HideContractManagerTest, RowsAndColumnGrowWithTheScreensDpi)
{
    GetHiddenContractStore()->Hide(L"SYSBLK_SHFE", rb2410);
    // Sizes scale by dpi / 96: at 144 a row of 16 becomes 16 * 144 / 96 = 24 and a column of 120
    // becomes 180.
    for (const auto& [dpi, height, width] : { std::tuple { 96, 16, 120 }, std::tuple { 144, 24, 180 } }) {
        hl::SetScreenDpi(dpi);
        // A new dialog is opened for each DPI, and the fixture's own dialog stays unused.
        CDlgHideContractMgr scaled;
        logintest::RunModalScript(scaled, {
            logintest::WaitFor([&] { return ::IsWindowVisible(scaled.GetSafeHwnd()) != FALSE; }),
            Do([&, height = height, width = width] {
                EXPECT_EQ(scaled.BlockList().GetItemHeight(0), height);
                EXPECT_EQ(scaled.EntryList().GetColumnWidth(0), width);
                EXPECT_EQ(scaled.EntryList().GetTextColor(), RGB(0, 0, 0));
            }),
            Do([&] { ::PostMessageW(scaled.GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0); }),
        }, std::chrono::seconds(30));
    }
    // The DPI is shared by the whole process, so it returns to 96 for later tests.
    hl::SetScreenDpi(96);
}

TEST_F(HideContractManagerTest, WithoutTheQuoteDataOkKeepsTheStore)
{
    auto store = GetHiddenContractStore();
    store->Hide(L"SYSBLK_SHFE", rb2410);
    store->Hide(L"Special_1000", ag2412);
    // With the quote service unregistered no block or contract can be resolved, so the lists open
    // empty although the store holds two entries.
    stage.columns.stage.registry->UnregisterAPI(stage.columns.quotes.service);
    platform::ScriptDialogAnswers({ { IDOK } });
    const INT_PTR result = Run({
        Do([&] {
            EXPECT_EQ(dialog.BlockList().GetCount(), 0);
            EXPECT_EQ(dialog.EntryList().GetItemCount(), 0);
        }),
        Click(CDlgHideContractMgr::IdRemoveAll),
        Click(IDOK),
    });
    // Registered again before the checks, so the stage is complete when it is torn down.
    stage.columns.stage.registry->RegisterAPI(stage.columns.quotes.service);
    EXPECT_EQ(result, IDOK);
    // Empty lists must not be taken for a user who removed everything: both entries are still
    // there after "remove all" and OK.
    EXPECT_EQ(Codes(store->GetHiddenContracts(L"SYSBLK_SHFE")), std::vector<std::wstring> { L"rb2410" });
    EXPECT_EQ(store->GetAll().size(), 1u);
}

}  // namespace hide_contract_manager_test
