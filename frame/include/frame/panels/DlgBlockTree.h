// CDlgBlockTree (template 101): the frame's block tree, a child dialog with one tree control
// (2005) that lists the user's market tree, then the custom blocks under "自定义板块", then
// the region, industry and theme blocks that hold instruments. Selecting a block with
// instruments announces it (10000858, the identity as a JSON string). Built the first time it
// is shown, or when blocks change (10000804) while still empty; the top-level items left open
// are reopened in the next block tree of the process.
//
// Threads: the tree on the user-interface thread; 10000804 arrives on a worker of the normal
// centre and reaches the window through the receiver's mailbox (CentreMessageMsg).
// m_windowLock guards the window handle the worker posts to. The open headings are touched on
// the user-interface thread only.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/afx/afxcmn.h"
#include "platform/afx/afxdlgs.h"
#include "platform/afx/afxgdi.h"
#include "sdk/ui/MarketTree.h"
#include "sdk/window/MsgReceiver.h"

class CDlgBlockTree : public CDialogEx, public Veko::Kernel::MsgReceiver {
public:
    static constexpr int IdTree = 2005;
    static constexpr std::uint32_t MsgBlocksChanged = 10000804;
    static constexpr std::uint32_t MsgShowBlock = 10000858;
    enum Icon { OpenHeading = 0, ClosedHeading = 1, TopBlock = 2, InnerBlock = 3 };

    explicit CDlgBlockTree(CWnd* parent = nullptr);
    ~CDlgBlockTree() override;

    // The child dialog of `parent`; false when it could not be made.
    BOOL Create(CWnd* parent);
    // Before the hosting content window goes: stops listening and keeps the open top-level
    // items for the next tree. Answers 0.
    int SaveExpandState();

    void BuildTree();
    void RestoreExpandState();

    CTreeCtrl& Tree() { return m_treeCtrl; }
    // The block behind an item; empty for headings.
    std::wstring BlockIdOf(HTREEITEM item) const;

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;
    // The keyboard search sees the messages first, with the top-level window as its anchor, as
    // it does for the frame's windows: the dialog manager would otherwise keep the keys of the
    // tree (and of the dialog itself) from the frame.
    BOOL PreTranslateMessage(MSG* msg) override;
    // The frame's trees share it: a selected or focused item's text background in
    // "栏目页签选中色" while the item is painted.
    static void OnTreeCustomDraw(NMHDR* header, LRESULT* result);

    // The process's open headings; for tests.
    static std::set<std::wstring>& ExpandedSectionsForTesting();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnThemeChanged(WPARAM, LPARAM);
    afx_msg LRESULT OnBlockDataMsg(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTvnSelchanged(NMHDR* header, LRESULT* result);
    afx_msg void OnTvnItemexpanded(NMHDR* header, LRESULT* result);
    afx_msg void OnNMCustomdraw(NMHDR* header, LRESULT* result);
    afx_msg void OnNMClick(NMHDR* header, LRESULT* result);
    afx_msg void OnNMDblclk(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void ApplyThemeColours();
    void LoadIcons();
    HTREEITEM Insert(const std::wstring& text, int icon, HTREEITEM parent, const std::wstring& blockId);
    void ShowHeadingState(HTREEITEM item);

    CTreeCtrl m_treeCtrl;
    CImageList m_treeIcons;
    CBitmap m_iconBitmap;
    std::vector<std::wstring> m_customBlockIds;
    std::array<std::vector<std::wstring>, 3> m_sectionBlockIds;
    std::vector<MarketTreeNode> m_marketNodes;
    std::map<HTREEITEM, std::wstring> m_itemBlockIds;
    std::mutex m_windowLock;
    HWND m_window {};
};
