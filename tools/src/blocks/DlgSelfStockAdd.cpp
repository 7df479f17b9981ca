/*
 * Adds the given stocks to a block the user picks, with the base dialog supplying the block list
 * and m_blocks mapping its rows to blocks. SetStocks must be called before the dialog runs, as
 * RunAddToBlock does. OnOK adds the stocks, saves, sends the change message and remembers the
 * block's name, which the next dialog uses to preselect a row.
 */
#include "tools/blocks/DlgSelfStockAdd.h"

#include "sdk/quote/Block.h"
#include "sdk/util/DpiScale.h"
#include "tools/blocks/BlockDialogParts.h"

namespace zrtools {

CDlgSelfStockAdd::CDlgSelfStockAdd(CWnd* parent) : CBlockListDialog(false, {})
{
    InitModalIndirect(&Template(), parent);
}

std::wstring& CDlgSelfStockAdd::LastChosenBlockName()
{
    // Shared by all instances for the life of the process. The function returns a reference, so
    // OnOK can assign to it directly.
    static std::wstring name;
    return name;
}

const platform::DialogTemplate& CDlgSelfStockAdd::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t = BlockDialogTemplate(TemplateId, L"加入到自选股或板块股", 322, 214);
        t.Control(BlockListId, L"ListBox", L"", BlockListStyle, 4, 4, 266, 206);
        AddButtonColumn(t,
                        { { NewBlockId, L"新建板块", 3 }, { DeleteBlockId, L"删除板块", 19 }, { RenameBlockId, L"板块改名", 35 },
                          { BlockTopId, L"置顶", 108 }, { BlockUpId, L"前移", 124 }, { BlockDownId, L"后移", 140 },
                          { BlockBottomId, L"置底", 156 }, { IDOK, L"确定", 181 }, { IDCANCEL, L"取消", 197 } },
                        275, 44);
        return t;
    }();
    return dialog;
}

void CDlgSelfStockAdd::SetStocks(const Json::Value& stocks)
{
    if (stocks.isArray()) m_stocks = stocks;
}

BOOL CDlgSelfStockAdd::OnInitDialog()
{
    CBlockListDialog::OnInitDialog();
    m_blockList.SetItemHeight(0, static_cast<UINT>(ScaleX(20)));
    m_blocks.Load();
    m_blocks.Fill();
    // Cleared first because SelectString leaves the selection alone when nothing matches, for
    // instance after the remembered block was deleted. No row is selected then.
    m_blockList.SetCurSel(-1);
    if (!BlockData()) return TRUE;
    const std::wstring& last = LastChosenBlockName();
    // The list's own prefix search: from the second row on, wrapping to the first.
    if (!last.empty()) m_blockList.SelectString(0, last.c_str());
    else m_blockList.SetCurSel(0);
    return TRUE;
}

void CDlgSelfStockAdd::OnOK()
{
    const int row = m_blockList.GetCurSel();
    // With no row selected the dialog stays open, and nothing is saved or sent.
    if (row < 0) return;
    if (const BlockRef block = m_blocks.BlockOfRow(row)) {
        for (const Json::Value& element : m_stocks) {
            // The key starts with the very values that the check below rejects, so an element that
            // fills in nothing is skipped.
            Veko::STKPTR key(-1, L"", -1, -1);
            key.FromJson(element);
            // What is no contract object names no contract: it never reaches the block.
            if (key.MarketID == -1 || key.VKCode.empty()) continue;
            block->AddStock(key);
        }
    }
    SaveBlocks();
    const std::wstring name = m_blocks.RowText(row);
    SendCustomBlockChanged(name);
    // Reached on OK alone, so cancelling keeps the name remembered before.
    LastChosenBlockName() = name;
    CBlockListDialog::OnOK();
}

void RunAddToBlock(const Json::Value& stocks)
{
    CDlgSelfStockAdd dialog;
    dialog.SetStocks(stocks);
    dialog.DoModal();
}

}  // namespace zrtools
