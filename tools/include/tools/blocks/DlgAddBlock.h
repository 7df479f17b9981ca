// CDlgAddBlock (3026, "添加板块"): picks one block among the leaves of the user's market tree,
// the custom blocks and the blocks of the 地域, 行业 and 主题 columns, in that order; a block
// reached twice is listed twice. It changes no block. Closing the window cancels.
//
// Threads: the user-interface thread.
#pragma once

#include <string>
#include <vector>

#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"
#include "platform/windlg.h"
#include "sdk/ui/MarketTree.h"
#include "tools/blocks/CustomBlocks.h"

namespace zrtools {

class CDlgAddBlock : public CDialogEx {
public:
    static constexpr int TemplateId = 3026, BlockListId = 4003;

    explicit CDlgAddBlock(CWnd* parent = nullptr);
    static const platform::DialogTemplate& Template();

    // Empty until OK, and after OK with no row selected.
    const std::wstring& GetBlockID() const { return m_chosenIdentity; }
    const std::wstring& GetBlockName() const { return m_chosenName; }
    const std::vector<BlockRef>& Rows() const { return m_blocks; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void CollectTreeBlocks(const std::vector<MarketTreeNode>& nodes);
    void Append(const BlockRef& block);

    CListBox m_list;
    std::vector<BlockRef> m_blocks;
    std::wstring m_chosenIdentity;
    std::wstring m_chosenName;
};

}  // namespace zrtools
