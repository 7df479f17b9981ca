// CDlgSelect: the small modal dialog "添加" in which the status-bar page picks one instrument:
// the user market's blocks in a tree, the instruments of the selected block in a list (a double
// click picks one), and the keyboard search, which every typed character is first offered to
// (a pick of kind 1 picks its instrument). After IDOK the result holds the pick; after anything
// else it is {-1, empty, -1, -1}. (The frame's and the tools' classes of this name are others.)
//
// Threads: the user-interface thread, inside its own modal loop.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/afx/afxcmn.h"
#include "platform/afx/afxwin.h"
#include "platform/windlg.h"
#include "sdk/quote/STKPTR.h"

struct MarketTreeNode;

namespace zrconfig {

class CDlgSelect : public CDialogEx {
public:
    static constexpr UINT TemplateId = 2005;
    static constexpr int TreeId = 3019;
    static constexpr int ListId = 3004;
    static constexpr int SearchEditId = 20025;
    static constexpr const wchar_t* SearchPrompt = L"搜索品种：输入代码/名称";

    explicit CDlgSelect(CWnd* parent = nullptr) : CDialogEx(TemplateId, parent) {}

    static platform::DialogTemplate Template();

    Veko::STKPTR Result() const { return m_result; }
    // The block a leaf must name to be selected when the tree is filled.
    void SetPreselectedBlock(const std::wstring& blockId) { m_preselectedBlock = blockId; }

    CTreeCtrl& Tree() { return m_tree; }
    CListCtrl& List() { return m_list; }
    const std::vector<Veko::STKPTR>& Shown() const { return m_shown; }
    const std::vector<Veko::STKPTR>& Picked() const { return m_picked; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void InsertNodes(const std::vector<MarketTreeNode>& nodes, HTREEITEM parent);
    void OnTreeSelection();
    void OnListDoubleClick(int row);
    void OnSearchEditChanged();
    // The keyboard search's answers: a pick of kind 1 ends the dialog with it; the hidden
    // search edit's adds the instrument to the list and leaves the dialog open.
    static void SearchPicked(void* dialog, const std::map<std::wstring, std::wstring>& result);
    static void SearchAdded(void* dialog, const std::map<std::wstring, std::wstring>& result);
    static bool PickedStock(const std::map<std::wstring, std::wstring>& result, Veko::STKPTR& stock);

    CTreeCtrl m_tree;
    CListCtrl m_list;
    Veko::STKPTR m_result;
    std::vector<Veko::STKPTR> m_picked;
    std::vector<Veko::STKPTR> m_shown;
    // The block ids of the tree's leaves; a leaf's item data is its index + 1.
    std::vector<std::wstring> m_leafBlocks;
    std::wstring m_preselectedBlock;
    std::wstring m_searchText;
};

}  // namespace zrconfig
