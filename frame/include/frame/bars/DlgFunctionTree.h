// CDlgFunctionTree (template 2000): the panel beside the navigation bar. A row of tabs from the
// "Menus" of its own copy of NavigationBarCfg.json shows one of four pages: the function list
// ("功能"), the variety tree ("品种"), the indicator tree ("指标") and the news tree ("资讯").
// Choosing a function, block, indicator or news type runs a navigation entry through the
// panel's variant of the entry runner (RunItem); the close button hides the panel.
//
// Threads: 10000804 and 10000506 arrive on a centre's worker and reach the window through the
// receiver's mailbox (CentreMessageMsg); m_windowLock guards the window handle the worker
// posts to. Everything else runs on the user-interface thread.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/afx/afxcmn.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"
#include "platform/afx/afxgdi.h"
#include "sdk/ui/MarketTree.h"
#include "sdk/window/MsgReceiver.h"

class CDrawButton;
class CVkImageButton;

class CDlgFunctionTree : public CDialogEx, public Veko::Kernel::MsgReceiver {
public:
    static constexpr int IdList = 2001;
    static constexpr int IdTabTemplate = 2002;
    static constexpr int IdVarietyTree = 2005;
    static constexpr int IdIndicatorTree = 2006;
    static constexpr int IdNewsTree = 2007;
    static constexpr int IdClose = 1174;
    static constexpr UINT FirstTabId = 20010;
    static constexpr UINT LastClickableTabId = 20020;
    static constexpr std::uint32_t MsgCustomBlocksChanged = 10000804;
    static constexpr std::uint32_t MsgNaviBarStateQuery = 10000506;
    static constexpr std::uint32_t MsgNaviBarState = 10000507;
    static constexpr std::uint32_t MsgNavFunctionState = 10000509;
    // Images of the trees.
    enum Image { UnfoldedGroup = 0, FoldedGroup = 1, TopEntry = 2, BlockImage = 3, LeafImage = 4 };

    explicit CDlgFunctionTree(CWnd* parent = nullptr);
    ~CDlgFunctionTree() override;

    BOOL Create(CWnd* parent);
    using CDialogEx::Create;
    // Before the content window goes: the centres stop delivering.
    void DropMessages() { DetachHandler(); }

    void RunItem(const Json::Value& entry);
    void ShowTabPage(const std::wstring& label);
    void BuildVarietyTree();
    void BuildIndicatorTree();
    void BuildNewsTree();

    CListBox& List() { return m_listFunctions; }
    CTreeCtrl& VarietyTree() { return m_treeVariety; }
    CTreeCtrl& IndicatorTree() { return m_treeIndicator; }
    CTreeCtrl& NewsTree() { return m_treeNews; }
    const std::vector<std::unique_ptr<CDrawButton>>& Tabs() const { return m_vecTabs; }
    CVkImageButton& CloseButton() { return *m_btnClose; }
    CImageList& TreeImages() { return m_imageList; }
    // The block behind a variety item; empty for roots.
    std::wstring BlockIdOf(HTREEITEM item) const;

    BOOL PreTranslateMessage(MSG* msg) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnDestroy();
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    afx_msg void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type);
    afx_msg void OnTab(UINT id);
    afx_msg void OnClose();
    afx_msg void OnSelchangeList();
    afx_msg LRESULT OnCentreMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnThemeRefresh(WPARAM, LPARAM);
    afx_msg void OnVarietySelchanged(NMHDR* header, LRESULT* result);
    afx_msg void OnIndicatorSelchanged(NMHDR* header, LRESULT* result);
    afx_msg void OnNewsClick(NMHDR* header, LRESULT* result);
    afx_msg void OnItemExpanded(NMHDR* header, LRESULT* result);
    afx_msg void OnTreeCustomDraw(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void LoadConfiguration();
    void CreateTabs();
    void LayoutPages();
    void LayoutTabs();
    void PaintTab(CDrawButton& tab, bool active);
    void FillFunctionList();
    void ApplyTreeColours();
    void LoadTreeImages();
    HTREEITEM InsertVariety(const std::wstring& text, int image, HTREEITEM parent, const std::wstring& blockId);
    HTREEITEM InsertNews(const Json::Value& record, int image, HTREEITEM parent);

    Json::Value m_jsonConfig;
    Json::Value m_jsonNewsGroups;
    CListBox m_listFunctions;
    CTreeCtrl m_treeVariety;
    CTreeCtrl m_treeIndicator;
    CTreeCtrl m_treeNews;
    std::unique_ptr<CVkImageButton> m_btnClose;
    CImageList m_imageList;
    CBitmap m_bmpTreeIcons;

    std::map<UINT, std::wstring> m_mapTabLabels;
    std::map<UINT, CDrawButton*> m_mapTabButtons;
    std::map<std::wstring, CDrawButton*> m_mapLabelButtons;
    std::vector<std::unique_ptr<CDrawButton>> m_vecTabs;
    std::vector<std::wstring> m_vecTabLabels;
    RECT m_rcTabTemplate {};

    std::map<int, std::wstring> m_mapRowTexts;
    std::map<std::wstring, Json::Value> m_mapTextEntries;

    std::vector<MarketTreeNode> m_vecMarketNodes;
    std::vector<std::wstring> m_vecCustomBlockIds;
    std::array<std::vector<std::wstring>, 3> m_vecSectionBlockIds;
    std::map<HTREEITEM, std::wstring> m_mapItemBlocks;
    bool m_bRebuilding { false };

    std::map<DWORD_PTR, std::wstring> m_mapIndicatorNames;
    std::map<DWORD_PTR, Json::Value> m_mapNewsRecords;

    std::mutex m_windowLock;
    HWND m_window {};
};
