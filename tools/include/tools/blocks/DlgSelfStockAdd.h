// CDlgSelfStockAdd (20015, "加入到自选股或板块股"): the user picks a custom block (and may
// create, delete, move and rename blocks on the way, as in the manager); OK appends the given
// contracts to it, none twice, saves the custom blocks, sends 10000804 with the row's name and
// remembers that name for the next opening of the process.
//
// Threads: the user-interface thread.
#pragma once

#include <string>

#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"
#include "platform/windlg.h"
#include "sdk/json/value.h"
#include "tools/blocks/CustomBlockList.h"

namespace zrtools {

class CDlgSelfStockAdd : public CDialogEx {
public:
    static constexpr int TemplateId = 20015, BlockListId = 20033;
    static constexpr int NewBlockId = 20029, DeleteBlockId = 20031, RenameBlockId = 20032;
    static constexpr int BlockTopId = 20016, BlockUpId = 20017, BlockDownId = 20018, BlockBottomId = 20019;

    explicit CDlgSelfStockAdd(CWnd* parent = nullptr);
    static const platform::DialogTemplate& Template();

    // An array of contract objects; anything else is ignored.
    void SetStocks(const Json::Value& stocks);
    const CustomBlockList& Blocks() const { return m_blocks; }

    // The block chosen at the last OK, for the process's life (memory only).
    static std::wstring& LastChosenBlockName();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnNewBlock() { m_blocks.NewBlock(); }
    afx_msg void OnDeleteBlock() { m_blocks.DeleteBlock(); }
    afx_msg void OnRenameBlock() { m_blocks.RenameBlock(); }
    afx_msg void OnBlockTop() { m_blocks.MoveBlock(CustomBlockList::Move::Top); }
    afx_msg void OnBlockUp() { m_blocks.MoveBlock(CustomBlockList::Move::Up); }
    afx_msg void OnBlockDown() { m_blocks.MoveBlock(CustomBlockList::Move::Down); }
    afx_msg void OnBlockBottom() { m_blocks.MoveBlock(CustomBlockList::Move::Bottom); }
    DECLARE_MESSAGE_MAP()

private:
    CListBox m_blockList;
    CustomBlockList m_blocks;
    Json::Value m_stocks { Json::arrayValue };
};

// Runs the dialog modally on the contract objects of an array (anything else: none); the
// entry that other dialogs' "加入板块" take.
void RunAddToBlock(const Json::Value& stocks);

}  // namespace zrtools
