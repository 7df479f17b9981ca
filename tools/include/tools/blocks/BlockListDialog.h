// The part the custom-block manager and the add-to-block dialog share: the block list box 20033
// and its buttons "新建板块", "删除板块", "板块改名", "置顶", "前移", "后移" and "置底", which run
// the block operations of CustomBlockList.
//
// Threads: the user-interface thread.
#pragma once

#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"
#include "tools/blocks/CustomBlockList.h"

namespace zrtools {

class CBlockListDialog : public CDialogEx {
public:
    static constexpr int BlockListId = 20033;
    static constexpr int NewBlockId = 20029, DeleteBlockId = 20031, RenameBlockId = 20032;
    static constexpr int BlockTopId = 20016, BlockUpId = 20017, BlockDownId = 20018, BlockBottomId = 20019;

    const CustomBlockList& Blocks() const { return m_blocks; }

protected:
    CBlockListDialog(bool loadRaises, CustomBlockList::Hooks hooks);

    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnNewBlock() { m_blocks.NewBlock(); }
    afx_msg void OnDeleteBlock() { m_blocks.DeleteBlock(); }
    afx_msg void OnRenameBlock() { m_blocks.RenameBlock(); }
    afx_msg void OnBlockTop() { m_blocks.MoveBlock(CustomBlockList::Move::Top); }
    afx_msg void OnBlockUp() { m_blocks.MoveBlock(CustomBlockList::Move::Up); }
    afx_msg void OnBlockDown() { m_blocks.MoveBlock(CustomBlockList::Move::Down); }
    afx_msg void OnBlockBottom() { m_blocks.MoveBlock(CustomBlockList::Move::Bottom); }
    DECLARE_MESSAGE_MAP()

    CListBox m_blockList;
    CustomBlockList m_blocks;
};

}  // namespace zrtools
