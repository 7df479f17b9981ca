#include "tools/blocks/BlockListDialog.h"

namespace zrtools {

BEGIN_MESSAGE_MAP(CBlockListDialog, CDialogEx)
    ON_BN_CLICKED(CBlockListDialog::NewBlockId, OnNewBlock)
    ON_BN_CLICKED(CBlockListDialog::DeleteBlockId, OnDeleteBlock)
    ON_BN_CLICKED(CBlockListDialog::RenameBlockId, OnRenameBlock)
    ON_BN_CLICKED(CBlockListDialog::BlockTopId, OnBlockTop)
    ON_BN_CLICKED(CBlockListDialog::BlockUpId, OnBlockUp)
    ON_BN_CLICKED(CBlockListDialog::BlockDownId, OnBlockDown)
    ON_BN_CLICKED(CBlockListDialog::BlockBottomId, OnBlockBottom)
END_MESSAGE_MAP()

CBlockListDialog::CBlockListDialog(bool loadRaises, CustomBlockList::Hooks hooks)
    : m_blocks(*this, m_blockList, loadRaises, std::move(hooks))
{
}

void CBlockListDialog::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, BlockListId, m_blockList);
}

}  // namespace zrtools
