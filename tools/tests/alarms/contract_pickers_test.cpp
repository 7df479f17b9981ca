// The contract pickers over a quote table of the test's own blocks and user market tree: the
// tree's item values, what choosing a block lists, and what each picker hands back.
#include "../../../login/tests/support/ModalScript.h"
#include "AlarmStage.h"
#include "platform/commctrl_listview.h"
#include "platform/headless.h"
#include "sdk/component/DoI.h"
#include "support/RecordingServices.h"
#include "sdk/quote/Block.h"
#include "sdk/util/JsonConvert.h"
#include "tools/alarms/DlgAddAlertNormal.h"
#include "tools/select/ContractDialogs.h"

namespace alarmtest {

namespace {

namespace hl = platform::headless;

// The walk's events: a node ("branch"/"leaf" with its name and block), "down" or "up".
struct Walk {
    // The three pointers are not owned. String literals fit, as they outlive any walk.
    const wchar_t* event;
    const wchar_t* name;
    const wchar_t* block;
};

// An item table that also answers for blocks. The tests fill its public members before a dialog
// opens, and the ids in custom, groups and walk need not have an entry in blocks, which is how a
// block that has gone is played.
class BlockTables : public ItemTable {
public:
    std::map<std::wstring, Handle<Veko::Block>> blocks;
    std::vector<std::wstring> custom;
    std::map<std::wstring, std::vector<std::wstring>> groups;
    std::vector<Walk> walk;

    // A second call with the same id replaces the earlier block.
    void PutBlock(const std::wstring& id, const std::wstring& name, std::vector<Veko::STKPTR> stocks)
    {
        Handle<Veko::Block> block(new Veko::Block);
        block->SetProperty(L"Name", name);
        block->SetStocks(stocks);
        blocks[id] = block;
    }
    BlockHandle FindBlock(std::wstring id) override
    {
        const auto found = blocks.find(id);
        // An unknown id gives an empty handle, not an error.
        return found == blocks.end() ? BlockHandle() : found->second;
    }
    std::vector<std::wstring> GetCustomBlockIds() override { return custom; }
    std::vector<std::wstring> FindBlocks(const TextMap& filter) override
    {
        // Only the 栏目抬头 entry of the filter counts. Without it nothing is found, and a heading
        // that groups does not hold yields an empty list, because operator[] adds an empty entry
        // for it.
        const auto heading = filter.find(L"栏目抬头");
        return heading == filter.end() ? std::vector<std::wstring>() : groups[heading->second];
    }
    void SetUserMarketListener(Veko::Utility::Handle<Veko::Utility::Shared> listener) override
    {
        // The whole walk is replayed inside this call, so the listener has seen every node by the
        // time it returns. A listener that is not a DoI is sent nothing.
        auto* visitor = dynamic_cast<Veko::Interface::DoI*>(listener.get());
        if (!visitor) return;
        for (const Walk& step : walk) {
            Json::Value result;
            const std::wstring event = step.event;
            // A change of level carries no JsonData. It applies to the nodes after it, so each
            // "down" in a walk follows the branch it enters.
            if (event == L"down" || event == L"up") {
                visitor->Do(result, { { L"Function", event == L"down" ? L"OnDownLevel" : L"OnUpLevel" } });
                continue;
            }
            // Past this point any event other than "branch" goes out as a leaf.
            Json::Value node(Json::objectValue);
            node[L"Name"] = step.name;
            node[L"BlockID"] = step.block;
            visitor->Do(result, { { L"Function", event == L"branch" ? L"OnBranchNode" : L"OnLeafNode" },
                                  { L"JsonData", node.toFastString() } });
        }
    }
};

// Unknown never gets an item in the tables, so a picker can hold it as a key but has no row to
// show for it.
const Veko::STKPTR PickedRebar(2000, L"rb2705"), PickedCopper(3000, L"cu2702"), Unknown(2000, L"zz9999");

// Fixture with two known contracts, and blocks reachable in three ways: the user's own (C1, C2),
// the groups by heading (G1 to G3), and the market tree (B1, B2). The names differ throughout, so
// Find can tell the items apart by text alone.
class Pickers : public AlarmStage {
protected:
    Pickers()
    {
        // The modal cases are played by their scripts.
        hl::SetUnattended(false);
        // The stage's own items are taken out before tables is registered, so that the pickers are
        // answered by the table that knows the blocks.
        Remove(items);
        registry->CountingAPIMgr::RegisterAPI(tables);
        tables->Put(Item(2000, L"rb2705", L"RB2705", L"螺纹2705"));
        tables->Put(Item(3000, L"cu2702", L"CU2702", L"沪铜2702"));
        tables->PutBlock(L"B1", L"上期所", { PickedRebar, PickedCopper });
        // B2 is not empty, but its one contract has no item: it tests the difference between a
        // block without keys and a block without rows.
        tables->PutBlock(L"B2", L"无项", { Unknown });
        tables->PutBlock(L"C1", L"自选一", { PickedCopper });
        tables->PutBlock(L"C2", L"自选二", { PickedRebar });
        tables->PutBlock(L"G1", L"华东", { PickedRebar });
        tables->PutBlock(L"G2", L"黑色", { PickedCopper });
        tables->PutBlock(L"G3", L"基建", { PickedRebar, PickedCopper });
        tables->custom = { L"C1", L"C2" };
        tables->groups = { { L"地域", { L"G1" } }, { L"行业", { L"G2" } }, { L"主题", { L"G3" } } };
        // Three levels of branches, a separator, a leaf without a block.
        tables->walk = { { L"branch", L"期货", L"" },  { L"down", L"", L"" },    { L"branch", L"国内", L"" },
                         { L"down", L"", L"" },         { L"branch", L"上海", L"" }, { L"down", L"", L"" },
                         { L"leaf", L"上期所", L"B1" }, { L"leaf", L"--", L"" },   { L"leaf", L"无项", L"B2" },
                         { L"up", L"", L"" },           { L"up", L"", L"" },        { L"up", L"", L"" },
                         { L"leaf", L"空白", L"" } };
    }

    template <class Dialog>
    std::unique_ptr<Dialog> Open()
    {
        // Makes a modeless dialog and lets its posted messages run before handing it over. The
        // tests destroy the window themselves before the pointer goes. The check is an EXPECT
        // because an ASSERT cannot be used in a function that returns a value.
        auto dialog = std::make_unique<Dialog>();
        EXPECT_TRUE(dialog->CreateIndirect(&Dialog::Template(), nullptr));
        hl::PumpUntilIdle();
        return dialog;
    }
    // The tree's items, depth first, with their values.
    static std::vector<std::pair<std::wstring, int>> Items(CTreeCtrl& tree)
    {
        std::vector<std::pair<std::wstring, int>> items;
        // A std::function, so that the lambda can call itself by name. Siblings are looped over
        // and only children recurse, so the depth of the calls follows the levels of the tree and
        // not its width, which matters with 999 leaves under a branch.
        std::function<void(HTREEITEM)> visit = [&](HTREEITEM item) {
            for (; item; item = tree.GetNextSiblingItem(item)) {
                // The item data is as wide as a pointer. It goes through a signed type of that
                // width before it is narrowed to int, so a negative value keeps its sign.
                items.emplace_back(tree.GetItemText(item).GetString(), static_cast<int>(static_cast<std::intptr_t>(tree.GetItemData(item))));
                visit(tree.GetChildItem(item));
            }
        };
        visit(tree.GetRootItem());
        return items;
    }
    // Gives the first item with this text, depth first, or null when there is none, which the
    // tests also use to show that an item is absent.
    static HTREEITEM Find(CTreeCtrl& tree, const std::wstring& text)
    {
        HTREEITEM found = nullptr;
        std::function<void(HTREEITEM)> visit = [&](HTREEITEM item) {
            // Once found is set, every loop still open on the way back ends at this condition, so
            // a later item with the same text cannot replace the first.
            for (; item && !found; item = tree.GetNextSiblingItem(item)) {
                if (tree.GetItemText(item).GetString() == text) found = item;
                visit(tree.GetChildItem(item));
            }
        };
        visit(tree.GetRootItem());
        return found;
    }
    static void Choose(zrtools::CContractPicker& dialog, const std::wstring& text)
    {
        // A text that is not in the tree gives a null item, which clears the selection instead of
        // failing here.
        dialog.Tree().SelectItem(Find(dialog.Tree(), text));
        hl::PumpUntilIdle();
    }
    // Plays a click without the mouse. Changing the item state does not raise NM_CLICK, so the
    // notification is built and sent by hand, after the selection is in place as it would be for a
    // real click.
    static void ClickRow(zrtools::CContractPicker& dialog, int row)
    {
        // Row -1 addresses all rows: the old selection is dropped first, so that exactly one row
        // is selected when the handler runs.
        dialog.List().SetItemState(-1, 0, LVIS_SELECTED);
        dialog.List().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        NMITEMACTIVATE click {};
        // The message is sent, not posted, so the dialog has handled the click when ClickRow
        // returns.
        click.hdr = { dialog.List().GetSafeHwnd(), zrtools::CContractPicker::ListId, NM_CLICK };
        click.iItem = row;
        ::SendMessageW(dialog.GetSafeHwnd(), WM_NOTIFY, zrtools::CContractPicker::ListId, reinterpret_cast<LPARAM>(&click));
    }
    static std::vector<std::wstring> ListTexts(zrtools::CContractPicker& dialog)
    {
        std::vector<std::wstring> texts;
        for (int row = 0; row < dialog.List().GetItemCount(); ++row) texts.push_back(dialog.List().GetItemText(row, 0).GetString());
        return texts;
    }

    Handle<BlockTables> tables { new BlockTables };
};

TEST_F(Pickers, GroupValuesLieAboveEveryMarketTreeValueAndBranchesListNothing)
{
    const auto dialog = Open<zrtools::CDlgSelectStock>();
    const auto items = Items(dialog->Tree());
    // The starting values are the neutral ones for max and min, so the first match of each kind
    // always replaces them.
    int highestMarket = 0, lowestGroup = INT_MAX;
    std::set<int> blockValues;
    for (const auto& [text, value] : items) {
        // From 10 upwards a value leads back to one block through BlockOfValue, so it may occur
        // only once in the tree. Smaller values may repeat.
        if (value >= 10) {
            EXPECT_TRUE(blockValues.insert(value).second) << "a value twice: " << value;
        }
        if (text == L"上期所" || text == L"无项" || text == L"期货" || text == L"国内" || text == L"上海" || text == L"空白")
            highestMarket = std::max(highestMarket, value);
        if (text == L"华东" || text == L"黑色" || text == L"基建") lowestGroup = std::min(lowestGroup, value);
    }
    EXPECT_GT(lowestGroup, highestMarket);
    // C1 is the first id in tables->custom, and its item has the value 10.
    EXPECT_EQ(dialog->BlockOfValue(10), L"C1");
    for (const wchar_t* root : { L"用户板块", L"地域板块", L"行业板块", L"主题板块" }) EXPECT_TRUE(Find(dialog->Tree(), root)) << root;
    // The walk does deliver a leaf named "--", but the tree must not have an item for it.
    EXPECT_FALSE(Find(dialog->Tree(), L"--"));
    Choose(*dialog, L"上期所");
    EXPECT_EQ(ListTexts(*dialog), (std::vector<std::wstring> { L"螺纹2705", L"沪铜2702" }));
    for (const wchar_t* empty : { L"上海", L"用户板块", L"地域板块" }) {
        SCOPED_TRACE(platform::WideToUtf8(empty));
        // The list is filled with two rows before each branch is chosen. Otherwise it would still
        // be empty from the round before, and the check would hold even if a branch left the list
        // alone.
        Choose(*dialog, L"上期所");
        Choose(*dialog, empty);
        EXPECT_TRUE(ListTexts(*dialog).empty());
    }
    dialog->DestroyWindow();
}

TEST_F(Pickers, SelectHandsBackTheChosenContract)
{
    const auto dialog = Open<zrtools::CDlgSelect>();
    EXPECT_EQ(dialog->GetSelectedStock().MarketID, -1) << "nothing chosen: the empty key";
    // The leaf without a block is the last one of the tree: it starts selected, listing nothing.
    EXPECT_EQ(std::wstring(dialog->Tree().GetItemText(dialog->Tree().GetSelectedItem()).GetString()), L"空白");
    EXPECT_TRUE(ListTexts(*dialog).empty());
    Choose(*dialog, L"上期所");
    EXPECT_EQ(dialog->GetSelectedStock(), PickedRebar) << "row 0 is chosen with its block";
    // Row 1 of B1 is copper, as the rows keep the order in which the block lists its contracts.
    ClickRow(*dialog, 1);
    EXPECT_EQ(dialog->GetSelectedStock(), PickedCopper);
    // A block none of whose contracts the tables know lists nothing and keeps the choice.
    Choose(*dialog, L"无项");
    EXPECT_TRUE(ListTexts(*dialog).empty());
    // The list is empty now, yet the earlier copper remains: choosing a block changes the choice
    // only when there is a row 0 to take.
    EXPECT_EQ(dialog->GetSelectedStock(), PickedCopper);
    dialog->DestroyWindow();
}

TEST_F(Pickers, TheOverlayPickerCollectsClickedRowsAndKeepsItsCoordinateMode)
{
    const Handle<frametest::RecordingOptionSvc> options(new frametest::RecordingOptionSvc);
    // Registered before the dialog opens, so that its first read of the mode meets a store with
    // nothing in it.
    registry->CountingAPIMgr::RegisterAPI(options);
    const auto dialog = Open<zrtools::CDlgSelOvlpStk>();
    EXPECT_EQ(dialog->CoordinateMode(), 1) << "no stored mode reads as relative";
    EXPECT_EQ(::IsDlgButtonChecked(dialog->GetSafeHwnd(), zrtools::CDlgSelOvlpStk::RelativeId), BST_CHECKED);
    // Each radio click stores at once.
    for (const auto& [button, stored] : { std::pair { zrtools::CDlgSelOvlpStk::AbsoluteId, 0 },
                                          std::pair { zrtools::CDlgSelOvlpStk::RelativeId, 1 } }) {
        ::SendMessageW(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        // No OK is needed for the mode to be stored. The dialog starts as relative, so the
        // absolute button comes first and stores 0, and the relative one then brings back 1, which
        // makes both clicks real changes.
        EXPECT_EQ(options->tree[L"行情配置"][zrtools::RelativeOverlayKey], Json::Value(stored));
    }
    Choose(*dialog, L"上期所");
    EXPECT_TRUE(dialog->GetSelectedStocks().empty()) << "row 0 shown is not row 0 picked";
    ClickRow(*dialog, 0);
    ClickRow(*dialog, 1);
    // ClickRow deselects row 0 before it selects row 1, so a single contract is left. Plain clicks
    // replace each other here and do not add up.
    EXPECT_EQ(dialog->GetSelectedStocks(), std::vector<Veko::STKPTR> { PickedCopper });
    dialog->DestroyWindow();
}

// The wizard: answers each character with its scripted pick at once, and keeps what it got.
class ScriptedSearch : public Veko::Kernel::ServiceInterface, public Veko::Interface::SearchUII {
public:
    ScriptedSearch() : ServiceInterface(L"Veko.Platform.Service.SearchUIInterface", 1) {}
    Veko::Interface::SearchResult pick;
    std::vector<wchar_t> typed;
    int OnKeyMessage(HWND, MSG* message, POINT*, void* user, Veko::Interface::SearchAnswerFn answer) override
    {
        // Recorded before the answer goes out, so the character is kept even when the answer
        // closes the dialog.
        typed.push_back(static_cast<wchar_t>(message->wParam));
        // The answer arrives while OnKeyMessage is still running, so the receiver must cope with a
        // pick before its own call has returned. The user pointer is passed back unchanged.
        answer(user, pick);
        return 1;
    }
    void CloseSearch() override {}
};

// Only a pick with Search_Type "1" is taken as a contract and closes the dialog.
TEST_F(Pickers, ATypedPickFollowsTheClickedRowsAndClosesTheOverlayPicker)
{
    const Handle<ScriptedSearch> search(new ScriptedSearch);
    registry->CountingAPIMgr::RegisterAPI(search);
    struct Case {
        const char* name;
        Veko::Interface::SearchResult pick;
        bool closes;
    };
    // The first three cases carry the same stock, so only the kind can make the difference. An
    // empty result stands for a wizard closed without a pick.
    const Case cases[] = {
        { "a contract", { { L"Search_Type", L"1" }, { L"Stock", PickedRebar.ToText() } }, true },
        { "an indicator", { { L"Search_Type", L"2" }, { L"Stock", PickedRebar.ToText() } }, false },
        { "no kind", { { L"Stock", PickedRebar.ToText() } }, false },
        { "closed without a pick", {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        search->pick = c.pick;
        search->typed.clear();
        // A new dialog for each case, so no selection is left over from the one before.
        zrtools::CDlgSelOvlpStk dialog;
        bool stillOpen = false;
        // The script has to be set up before DoModal, which does not return until the dialog ends.
        // Its steps run in order once the window is the dialog's own.
        const int spy = logintest::PlayModalScript([&](HWND window) { return window == dialog.GetSafeHwnd(); },
                                                   { [&] {
                                                        Choose(dialog, L"上期所");
                                                        // Row 1 is copper while the typed pick is rebar, so
                                                        // the final order shows which came first. The focus
                                                        // goes to the list because typed keys go to the
                                                        // focused window.
                                                        ClickRow(dialog, 1);
                                                        ::SetFocus(dialog.List().GetSafeHwnd());
                                                        return true;
                                                    },
                                                     [&] {
                                                         // Backspace goes before the letter: if it were
                                                         // passed on, it would be the first entry in typed
                                                         // and the comparison with a lone 'r' would fail.
                                                         hl::PressKey(VK_BACK);
                                                         hl::TypeText(L"r");
                                                         return true;
                                                     },
                                                     [&] {
                                                         // This step is reached only while the dialog is
                                                         // still up. It records that, and then cancels, or
                                                         // DoModal would not return in the cases where the
                                                         // pick closes nothing.
                                                         stillOpen = true;
                                                         dialog.EndDialog(IDCANCEL);
                                                         return true;
                                                     } },
                                                   std::chrono::seconds(30));
        const INT_PTR result = dialog.DoModal();
        // The script's lambdas refer to locals of this round, so the spy must go before they do.
        hl::RemoveMessageSpy(spy);
        EXPECT_EQ(search->typed, std::vector<wchar_t> { L'r' }) << "backspace never reaches the wizard";
        EXPECT_EQ(result == IDOK, c.closes);
        EXPECT_EQ(stillOpen, !c.closes);
        if (c.closes) {
            // Clicked rows come first and typed picks after them: copper from row 1, then rebar
            // from the wizard.
            EXPECT_EQ(dialog.GetSelectedStocks(), (std::vector<Veko::STKPTR> { PickedCopper, PickedRebar }));
        }
    }
}

std::wstring CaptionOf(HWND window)
{
    // Zeroed, so a window without a caption gives an empty string. A caption over 63 characters is
    // cut, as one place is needed for the terminator.
    wchar_t text[64] {};
    ::GetWindowTextW(window, text, 64);
    return text;
}

// What a run of 添加 gave: its answer, what it had selected, and the caption of the editor that
// opened after it (cancelled at once), empty when none did.
struct AddRun {
    // Stays 0 until DoModal has returned.
    INT_PTR result { 0 };
    std::vector<Veko::STKPTR> selected;
    std::wstring editor;
};

// Runs 添加 with `act` played once it is up.
AddRun RunAdd(std::function<void(zrtools::CDlgSelectStock&)> act)
{
    zrtools::CDlgSelectStock dialog;
    AddRun run;
    // Null until the watch has found an editor. It is both the window to cancel and the sign that
    // one has been taken.
    HWND editor {};
    // Both scripts are set up before DoModal: one drives the picker, the other waits for an editor
    // that may never come.
    const int picker = logintest::PlayModalScript([&](HWND window) { return window == dialog.GetSafeHwnd(); },
                                                  { [&] {
                                                      act(dialog);
                                                      return true;
                                                  } },
                                                  std::chrono::seconds(30));
    const int watch = logintest::PlayModalScript(
        [&](HWND window) {
            const std::wstring caption = CaptionOf(window);
            // Takes the first window with one of the two editor captions and refuses every later
            // one, so a run reports at most one editor.
            if (editor || (caption != L"添加预警条件" && caption != L"修改预警条件")) return false;
            editor = window;
            return true;
        },
        { [&] {
            // The caption is read while the window is still there. The cancel is posted, so this
            // step finishes before the editor starts to close.
            run.editor = CaptionOf(editor);
            ::PostMessageW(editor, WM_COMMAND, IDCANCEL, 0);
            return true;
        } },
        std::chrono::seconds(30));
    // The editor has to open and be cancelled before this returns, since the watch is removed
    // straight afterwards.
    run.result = dialog.DoModal();
    hl::RemoveMessageSpy(picker);
    hl::RemoveMessageSpy(watch);
    // Read after the dialog has ended, so the selection must outlive its window.
    run.selected = dialog.GetSelectedStocks();
    return run;
}

TEST_F(Pickers, AddOpensTheSpreadEditorForAVirtualContractAndTheOrdinaryOneOtherwise)
{
    const Handle<VirtualContracts> virtuals(new VirtualContracts);
    // Only copper counts as virtual, so row 0 (rebar) must lead to the 添加预警条件 editor and row 1
    // (copper) to the 修改预警条件 one.
    virtuals->virtuals = { PickedCopper };
    registry->CountingAPIMgr::RegisterAPI(virtuals);
    struct Case {
        int row;
        const wchar_t* editor;
    };
    for (const Case& c : { Case { 0, L"添加预警条件" }, Case { 1, L"修改预警条件" } }) {
        SCOPED_TRACE(c.row);
        // Nothing presses OK: the click on the row alone ends the dialog with IDOK and brings up
        // the editor.
        const AddRun run = RunAdd([&](zrtools::CDlgSelectStock& dialog) {
            Choose(dialog, L"上期所");
            ClickRow(dialog, c.row);
        });
        EXPECT_EQ(run.editor, c.editor);
        EXPECT_EQ(run.result, IDOK);
    }
}

// The wizard's pick closes 添加 with the editor for it, and closes 选择品种 with it chosen, even
// when the pick is in no listed block.
TEST_F(Pickers, ATypedPickClosesAddAndSelectWithThatContract)
{
    const Handle<ScriptedSearch> search(new ScriptedSearch);
    registry->CountingAPIMgr::RegisterAPI(search);
    search->pick = { { L"Search_Type", L"1" }, { L"Stock", PickedCopper.ToText() } };
    // No block is chosen before typing, so the pick cannot come from a row that the test has put
    // in the list.
    EXPECT_EQ(RunAdd([](zrtools::CDlgSelectStock& dialog) {
                  ::SetFocus(dialog.List().GetSafeHwnd());
                  hl::TypeText(L"c");
              }).editor,
              L"添加预警条件");

    zrtools::CDlgSelect select;
    const INT_PTR result = logintest::RunModalScript(select, { [&] {
                                                         // Choosing the block already makes rebar, its row 0,
                                                         // the choice. The typed copper has to be added to
                                                         // that without pushing it out.
                                                         Choose(select, L"上期所");
                                                         ::SetFocus(select.List().GetSafeHwnd());
                                                         hl::TypeText(L"c");
                                                         return true;
                                                     } },
                                                     std::chrono::seconds(30));
    EXPECT_EQ(result, IDOK);
    // The single answer is the typed contract, although rebar stands first in the full selection
    // below.
    EXPECT_EQ(select.GetSelectedStock(), PickedCopper);
    EXPECT_EQ(select.GetSelectedStocks(), (std::vector<Veko::STKPTR> { PickedRebar, PickedCopper }))
        << "the typed pick follows row 0 of the chosen block";
}

// The hidden search edit hands its last character to the wizard; a contract answer joins the
// rows and the selection, and the dialog stays open.
TEST_F(Pickers, TheHiddenSearchEditAddsTheAnsweredContractAsARow)
{
    const Handle<ScriptedSearch> search(new ScriptedSearch);
    registry->CountingAPIMgr::RegisterAPI(search);
    const auto dialog = Open<zrtools::CDlgSelOvlpStk>();
    // The edit is never visible, so the test drives it with messages instead of focus and keys.
    const HWND edit = ::GetDlgItem(dialog->GetSafeHwnd(), zrtools::CContractPicker::SearchEditId);
    ASSERT_TRUE(edit);
    EXPECT_FALSE(::IsWindowVisible(edit));
    ::SetWindowTextW(edit, zrtools::CContractPicker::SearchPrompt);
    ::SendMessageW(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(zrtools::CContractPicker::SearchEditId, EN_SETFOCUS),
                   static_cast<LPARAM>(edit.value));
    // Putting in the prompt and clearing it again both change the edit's text, so anything the
    // wizard was handed by that is dropped before the cases begin.
    search->typed.clear();
    EXPECT_EQ(::GetWindowTextLengthW(edit), 0) << "the prompt goes on focus";

    struct Case {
        const char* name;
        Veko::Interface::SearchResult pick;
        std::vector<std::wstring> rows;
    };
    // The cases share one dialog and their effects add up, so the order matters: the two that give
    // no row come first, while the list is still empty.
    const Case cases[] = {
        { "an unknown contract: no row", { { L"Search_Type", L"1" }, { L"Stock", Unknown.ToText() } }, {} },
        { "not a contract", { { L"Search_Type", L"3" }, { L"Stock", PickedRebar.ToText() } }, {} },
        { "a known contract", { { L"Search_Type", L"1" }, { L"Stock", PickedRebar.ToText() } }, { L"螺纹2705" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the text changes, because the wizard answers with it at once.
        search->pick = c.pick;
        ::SetWindowTextW(edit, L"rb");
        hl::PumpUntilIdle();
        // The text goes in whole as "rb", but just the last character is handed on. The edit is
        // emptied afterwards, so the next case starts from nothing.
        EXPECT_EQ(search->typed.back(), L'b');
        EXPECT_EQ(::GetWindowTextLengthW(edit), 0);
        EXPECT_EQ(ListTexts(*dialog), c.rows);
    }
    // Unknown joined the selection although it has no row, so rows and selection can differ. The
    // pick of another kind left no trace in either.
    EXPECT_EQ(dialog->GetSelectedStocks(), (std::vector<Veko::STKPTR> { Unknown, PickedRebar }));
    EXPECT_TRUE(::IsWindow(dialog->GetSafeHwnd()));
    dialog->DestroyWindow();
}

// Blocks that went since their identities were read get no item; a leaf whose block went lists
// nothing; a block of 50,000 keys and a market tree of 100,000 nodes fill in one go.
TEST_F(Pickers, GoneBlocksAreLeftOutAndLargeTablesFill)
{
    // The missing ids stand in the middle and at the front, so an item that took its block by
    // position, and not by id, would be one place off.
    tables->custom = { L"C1", L"Gone1", L"C2" };
    tables->groups[L"行业"] = { L"Gone2", L"G2" };
    tables->walk.push_back({ L"leaf", L"已删", L"Gone3" });
    std::vector<Veko::STKPTR> many;
    // Odd numbers give rebar and even ones Unknown: 25,000 of each among the 50,000 keys.
    for (int i = 0; i < 50000; ++i) many.push_back(i % 2 ? PickedRebar : Unknown);
    tables->PutBlock(L"Big", L"大板块", many);
    tables->walk.push_back({ L"leaf", L"大板块", L"Big" });
    // Each branch makes 1,000 nodes, itself and 999 leaves, so a hundred of them make 100,000. The
    // "up" brings the walk back to the top level before the next branch.
    for (int branch = 0; branch < 100; ++branch) {
        tables->walk.push_back({ L"branch", L"分支", L"" });
        tables->walk.push_back({ L"down", L"", L"" });
        for (int leaf = 0; leaf < 999; ++leaf) tables->walk.push_back({ L"leaf", L"叶", L"B1" });
        tables->walk.push_back({ L"up", L"", L"" });
    }
    const auto dialog = Open<zrtools::CDlgSelOvlpStk>();
    const auto items = Items(dialog->Tree());
    // Strictly more, since the fixture's own nodes and the user and group blocks come on top of
    // the 100,000.
    EXPECT_GT(items.size(), 100000u);
    std::vector<std::wstring> customs;
    // Looks only at the direct children of 用户板块: Gone1 must be missing and the other two must keep
    // their order.
    for (HTREEITEM item = dialog->Tree().GetChildItem(Find(dialog->Tree(), L"用户板块")); item;
         item = dialog->Tree().GetNextSiblingItem(item))
        customs.push_back(dialog->Tree().GetItemText(item).GetString());
    EXPECT_EQ(customs, (std::vector<std::wstring> { L"自选一", L"自选二" }));
    // The item of G2 still names G2 past the gone one's place.
    Choose(*dialog, L"黑色");
    EXPECT_EQ(ListTexts(*dialog), std::vector<std::wstring> { L"沪铜2702" });
    Choose(*dialog, L"已删");
    EXPECT_TRUE(ListTexts(*dialog).empty());
    Choose(*dialog, L"大板块");
    // The Unknown keys give no row, which leaves 25,000. They are all the same contract, so
    // repeated keys are not merged.
    EXPECT_EQ(dialog->List().GetItemCount(), 25000);
    // The dialog's own rows must match the list control in number.
    EXPECT_EQ(dialog->Rows().size(), 25000u);
    dialog->DestroyWindow();
}

TEST_F(Pickers, AClickOnARowOfAddClosesItAndOpensTheEditorForThatContract)
{
    // No virtual contracts are registered by this test, so copper leads to the ordinary editor
    // here.
    const AddRun clicked = RunAdd([](zrtools::CDlgSelectStock& dialog) {
        Choose(dialog, L"上期所");
        ClickRow(dialog, 1);
    });
    EXPECT_EQ(clicked.result, IDOK);
    EXPECT_EQ(clicked.selected, std::vector<Veko::STKPTR> { PickedCopper });
    EXPECT_EQ(clicked.editor, L"添加预警条件");

    // Enter closes it and opens nothing.
    const AddRun entered = RunAdd([](zrtools::CDlgSelectStock& dialog) {
        ::PostMessageW(dialog.GetSafeHwnd(), WM_COMMAND, IDOK, 0);
    });
    // Enter ends the dialog with the same IDOK as a click on a row, so the result alone does not
    // tell whether an editor was opened. The empty caption does.
    EXPECT_EQ(entered.result, IDOK);
    EXPECT_EQ(entered.editor, L"");
}

}  // namespace

}  // namespace alarmtest
