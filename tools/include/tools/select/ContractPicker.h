// The contract pickers' shared part: a tree of blocks (the user market tree, the custom blocks
// and the block groups) beside the contracts of the chosen block, and the keyboard wizard that
// opens on a typed character and answers with a contract. CDlgSelect ("选择品种"),
// CDlgSelectStock ("添加") and CDlgSelOvlpStk ("选择商品") differ in what they add to the tree and
// what a pick does (their hooks below).
//
// Each tree item carries a value naming its block: 10 + i for custom block i, 10 + N + k for
// market-tree node k, and past both the block groups in their order; below 10 no block.
//
// Threads: the user-interface thread.
#pragma once

#include <string>
#include <vector>

#include "platform/afx/afxcmn.h"
#include "platform/afx/afxdlgs.h"
#include "sdk/component/SearchUII.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/ui/MarketTree.h"

namespace zrtools {

class CContractPicker : public CDialog {
public:
    static constexpr int ListId = 3004, TreeId = 3019, SearchEditId = 20025;
    static constexpr const wchar_t* SearchPrompt = L"搜索品种：输入代码/名称";

    // The selected contracts, in selection order.
    std::vector<Veko::STKPTR> GetSelectedStocks() const { return m_selection; }
    void SetPreselectedBlock(const std::wstring& id) { m_preselected = id; }

    CTreeCtrl& Tree() { return m_tree; }
    CListCtrl& List() { return m_list; }
    const std::vector<Veko::STKPTR>& Rows() const { return m_rows; }
    // The block an item value names; empty for none.
    std::wstring BlockOfValue(int value) const;

protected:
    struct Options {
        bool groups { false };         // 地域, 行业, 主题 (and 主力)
        bool mainContracts { false };  // the group 主力 of "Special_1000"
        bool customRoot { false };     // "用户板块" with the custom blocks
        bool numberedBranches { false };
        bool skipSplitterBranches { false };
        bool allEmptyGroupRoots { false };
        bool multiSelect { false };
        int searchLimit { 31 };
    };
    CContractPicker(Options options, CWnd* parent);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* message) override;
    afx_msg void OnTreeSelection(NMHDR* header, LRESULT* result);
    afx_msg void OnListClick(NMHDR* header, LRESULT* result);
    afx_msg void OnListDoubleClick(NMHDR* header, LRESULT* result);
    afx_msg void OnListChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnHeaderClick(NMHDR* header, LRESULT* result);
    afx_msg void OnSearchFocus();
    afx_msg void OnSearchChange();
    DECLARE_MESSAGE_MAP()

    // A click (or, in CDlgSelect, an item change) on row `row` (-1: none).
    virtual void OnRowPicked(int row) = 0;
    virtual void OnDoubleClick() {}
    // The wizard's contract, typed while the dialog was open.
    virtual void OnTypedPick(const Veko::STKPTR& stock) = 0;
    // Row 0 selected after a block was chosen.
    virtual void OnFirstRowShown() {}
    // The keys of the selected rows, in row order; the selection becomes them.
    void CollectSelection();

    std::vector<Veko::STKPTR> m_selection;
    std::vector<Veko::STKPTR> m_rows;
    CTreeCtrl m_tree;
    CListCtrl m_list;
    CString m_search;

private:
    void FillTree();
    void InsertNodes(const std::vector<MarketTreeNode>& nodes, HTREEITEM parent, int base);
    HTREEITEM Insert(const std::wstring& text, HTREEITEM parent, int value);
    void ShowBlock(const std::wstring& id);
    void HandToWizard(MSG& message, Veko::Interface::SearchAnswerFn answer);
    static void AnswerTyped(void* user, const Veko::Interface::SearchResult& result);
    static void AnswerEdited(void* user, const Veko::Interface::SearchResult& result);

    Options m_options;
    std::wstring m_preselected;
    std::vector<MarketTreeNode> m_nodes;
    int m_nodeCount { 0 };
    std::vector<std::wstring> m_customIds;
    std::vector<std::vector<std::wstring>> m_groups;
    HTREEITEM m_preselectedItem { nullptr };
};

}  // namespace zrtools
