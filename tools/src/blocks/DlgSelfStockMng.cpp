/*
 * Manages the custom blocks in an upper list and the contracts of the selected block in a lower
 * one. Contract edits stay in memory: m_workingContracts mirrors the rows on screen, and KeepEdits
 * copies it into m_editedContracts under the block's identity. Selecting another block loads its
 * entry from that map, so edits survive switching. OnOK alone writes the map to the blocks, so
 * cancelling drops the contract edits.
 */
#include "tools/blocks/DlgSelfStockMng.h"

#include <algorithm>

#include "platform/format.h"
#include "platform/winuser.h"
#include "sdk/quote/Block.h"
#include "sdk/util/DpiScale.h"
#include "tools/blocks/BlockDialogParts.h"
#include "tools/select/ContractDialogs.h"

namespace zrtools {

BEGIN_MESSAGE_MAP(CDlgSelfStockMng, CBlockListDialog)
    ON_LBN_SELCHANGE(CDlgSelfStockMng::BlockListId, OnBlockSelChange)
    ON_BN_CLICKED(CDlgSelfStockMng::AddContractId, OnAddContracts)
    ON_BN_CLICKED(CDlgSelfStockMng::DeleteContractId, OnDeleteContract)
    ON_BN_CLICKED(CDlgSelfStockMng::ClearContractsId, OnClearContracts)
    ON_BN_CLICKED(CDlgSelfStockMng::ContractTopId, OnContractTop)
    ON_BN_CLICKED(CDlgSelfStockMng::ContractUpId, OnContractUp)
    ON_BN_CLICKED(CDlgSelfStockMng::ContractDownId, OnContractDown)
    ON_BN_CLICKED(CDlgSelfStockMng::ContractBottomId, OnContractBottom)
END_MESSAGE_MAP()

CDlgSelfStockMng::CDlgSelfStockMng(CWnd* parent)
    : CBlockListDialog(true, { .listed = [this](const BlockRef& block) { m_editedContracts[block->GetIdentity()] = block->GetStocks(); },
                               .selectionMoved =
                                   [this] {
                                       // Emptied here because OnBlockSelChange returns early when
                                       // no block is selected and would leave the former block's
                                       // contracts on screen.
                                       m_contractList.ResetContent();
                                       OnBlockSelChange();
                                   } })
{
    InitModalIndirect(&Template(), parent);
}

const platform::DialogTemplate& CDlgSelfStockMng::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t = BlockDialogTemplate(TemplateId, L"自定义板块管理", 349, 295);
        t.Control(BlockListId, L"ListBox", L"", BlockListStyle, 3, 4, 298, 116);
        t.Control(CountLabelId, L"Static", L"自选股（共10只）", WS_CHILD | WS_VISIBLE | SS_LEFT, 5, 122, 296, 9);
        t.Control(ContractListId, L"ListBox", L"", BlockListStyle, 3, 133, 298, 160);
        AddButtonColumn(t,
                        { { NewBlockId, L"新建板块", 4 }, { DeleteBlockId, L"删除板块", 20 }, { RenameBlockId, L"板块改名", 36 },
                          { BlockTopId, L"置顶", 59 }, { BlockUpId, L"前移", 75 }, { BlockDownId, L"后移", 91 },
                          { BlockBottomId, L"置底", 107 }, { AddContractId, L"添加品种", 132 },
                          { DeleteContractId, L"删除品种", 148 }, { ClearContractsId, L"清空品种", 164 },
                          { ContractTopId, L"置顶", 189 }, { ContractUpId, L"前移", 205 }, { ContractDownId, L"后移", 221 },
                          { ContractBottomId, L"置底", 237 }, { IDOK, L"确定", 260 }, { IDCANCEL, L"取消", 278 } },
                        304, 42);
        return t;
    }();
    return dialog;
}

void CDlgSelfStockMng::DoDataExchange(CDataExchange* dx)
{
    CBlockListDialog::DoDataExchange(dx);
    DDX_Control(dx, ContractListId, m_contractList);
}

BOOL CDlgSelfStockMng::OnInitDialog()
{
    CBlockListDialog::OnInitDialog();
    m_blockList.SetItemHeight(0, static_cast<UINT>(ScaleX(20)));
    m_contractList.SetItemHeight(0, static_cast<UINT>(ScaleX(20)));
    // The template's sample count must not stand for a store without blocks.
    SetDlgItemText(CountLabelId, L"");
    m_blocks.Load();
    m_blocks.Fill();
    OnBlockSelChange();
    return TRUE;
}

std::wstring CDlgSelfStockMng::SelectedBlockText() const { return m_blocks.RowText(m_blockList.GetCurSel()); }

BlockRef CDlgSelfStockMng::EditableBlock() const { return m_blocks.SelectedBlock(); }

void CDlgSelfStockMng::OnBlockSelChange()
{
    const BlockRef block = EditableBlock();
    if (!block) return;
    // Set before anything is shown, because KeepEdits files later changes under this identity.
    m_currentIdentity = block->GetIdentity();
    const auto edited = m_editedContracts.find(m_currentIdentity);
    // The contracts come from the map and not from the block, so unsaved edits reappear. A block
    // without an entry shows an empty list.
    ShowBlockContracts(block->GetName(), edited == m_editedContracts.end() ? std::vector<Veko::STKPTR>() : edited->second);
}

void CDlgSelfStockMng::ShowCount(const std::wstring& name, int count)
{
    SetDlgItemText(CountLabelId, platform::FormatW(L"%s (共 %d 只)", name.c_str(), count).c_str());
}

void CDlgSelfStockMng::ShowBlockContracts(const std::wstring& name, const std::vector<Veko::STKPTR>& contracts)
{
    ShowCount(name, static_cast<int>(contracts.size()));
    m_contractList.ResetContent();
    // Cleared together with the list box, since AddContractRow appends to both and row n has to
    // stand for m_workingContracts[n].
    m_workingContracts.clear();
    for (const Veko::STKPTR& contract : contracts) AddContractRow(contract);
}

void CDlgSelfStockMng::AddContractRow(const Veko::STKPTR& contract)
{
    const auto data = BlockData();
    const auto item = data ? data->GetItemData(contract) : nullptr;
    // A contract without item data has no name to show. It is left out of both the list and the
    // working contracts, which keeps their indexes aligned.
    if (!item) return;
    // A contract already present is skipped, so picking it again neither duplicates nor moves it.
    if (std::find(m_workingContracts.begin(), m_workingContracts.end(), contract) != m_workingContracts.end()) return;
    m_workingContracts.push_back(contract);
    m_contractList.AddString(item->Name.c_str());
}

// Replaces the whole entry of the current block, so callers must finish changing
// m_workingContracts first.
void CDlgSelfStockMng::KeepEdits() { m_editedContracts[m_currentIdentity] = m_workingContracts; }

void CDlgSelfStockMng::OnAddContracts()
{
    if (!EditableBlock()) return;
    CDlgSelect picker(this);
    if (picker.DoModal() != IDOK) return;
    const std::vector<Veko::STKPTR> chosen = picker.GetSelectedStocks();
    if (chosen.empty()) return;
    for (const Veko::STKPTR& contract : chosen) AddContractRow(contract);
    // Counted from the list and not from the picked contracts, because AddContractRow may have
    // skipped some of them.
    ShowCount(SelectedBlockText(), m_contractList.GetCount());
    KeepEdits();
}

void CDlgSelfStockMng::OnDeleteContract()
{
    if (!EditableBlock()) return;
    const int row = m_contractList.GetCurSel();
    if (row < 0 || row >= static_cast<int>(m_workingContracts.size())) return;
    // The vector and the list box lose the same row. Removing it from just one would make later
    // row numbers point to the wrong contract.
    m_workingContracts.erase(m_workingContracts.begin() + row);
    m_contractList.DeleteString(static_cast<UINT>(row));
    const int count = m_contractList.GetCount();
    // The selection stays on the same row number, which now holds the next contract. Deleting row
    // 2 of three leaves two rows and selects row 1; deleting the sole row passes -1, which clears
    // the selection.
    m_contractList.SetCurSel(row < count ? row : count - 1);
    ShowCount(SelectedBlockText(), count);
    KeepEdits();
}

void CDlgSelfStockMng::OnClearContracts()
{
    if (!EditableBlock()) return;
    m_workingContracts.clear();
    m_contractList.ResetContent();
    ShowCount(SelectedBlockText(), 0);
    // The empty list is stored as an edit like any other, so OnOK will empty the block itself.
    KeepEdits();
}

// The codes are 0 for top, 1 for up and 2 for down; any other value moves the contract to the
// bottom.
void CDlgSelfStockMng::MoveContract(int move)
{
    if (!EditableBlock()) return;
    const int row = m_contractList.GetCurSel();
    const int count = static_cast<int>(m_workingContracts.size());
    if (row < 0 || row >= count) return;
    // A copy is needed because ShowBlockContracts clears m_workingContracts before it reads its
    // argument. Passing the member itself would leave nothing to show.
    std::vector<Veko::STKPTR> edited = m_workingContracts;
    int selected = row;
    switch (move) {
    case 0:
        // Rotating keeps the order of the other contracts, where a swap with the first would not:
        // row 2 of A B C D gives C A B D.
        std::rotate(edited.begin(), edited.begin() + row, edited.begin() + row + 1);
        selected = 0;
        break;
    case 1:
        // The first row cannot go further up, so this returns before the list is rebuilt. The down
        // case does the same for the last row.
        if (row == 0) return;
        std::swap(edited[row], edited[row - 1]);
        selected = row - 1;
        break;
    case 2:
        if (row >= count - 1) return;
        std::swap(edited[row], edited[row + 1]);
        selected = row + 1;
        break;
    default:
        // The mirror image of the top case: row 1 of A B C D gives A C D B.
        std::rotate(edited.begin() + row, edited.begin() + row + 1, edited.end());
        selected = count - 1;
        break;
    }
    ShowBlockContracts(SelectedBlockText(), edited);
    // Has to follow the rebuild, because ResetContent drops the selection. Keeping the moved
    // contract selected lets repeated clicks carry it along.
    m_contractList.SetCurSel(selected);
    KeepEdits();
}

void CDlgSelfStockMng::OnOK()
{
    if (const auto data = BlockData()) {
        // The map also holds the lists recorded by the listed callback, so blocks that were not
        // edited here are written back too. An identity the service no longer finds is skipped.
        for (const auto& [identity, contracts] : m_editedContracts)
            if (const BlockRef block = data->FindBlock(identity)) block->SetStocks(contracts);
    }
    // Saved after the loop, so that the new contract lists are part of what is stored.
    SaveBlocks();
    // The message names the selected block alone, even if several were edited; with no row
    // selected none is sent.
    if (m_blockList.GetCurSel() >= 0) SendCustomBlockChanged(SelectedBlockText());
    CBlockListDialog::OnOK();
}

}  // namespace zrtools
