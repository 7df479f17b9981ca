// CVkDlgGroup: a first-generation dialog whose client area is a split panel tree. It builds the
// tree from a layout text (ParsePanels), lets a derived dialog make each leaf's window
// (ParsePanelsResultProcess), writes the tree back (Panel2Str), follows every resize with it
// and marks itself a panel host for the cursor hook (5145; 5144 sets the cursor). A derived
// dialog passes its messages to GetPanel()->PreTranslateMessage so that splitters drag. It also
// records which windows belong to which of eleven view groups. With tagView, CViewGroup and
// CViewUnitMenuItem, the records the trade add-ins fill.
//
// Threads: the window-to-group map and the view groups' insertions are guarded by m_lock, so
// any thread may ask for and change group identifiers; everything else is the UI thread's.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "controls/VkDlg.h"
#include "controls/VkPanel.h"
#include "sdk/json/value.h"

struct ZRCTRLS_API tagView {
    int nValue1 { 0 };
    int nValue2 { 0 };
    BYTE byData[256] {};
    CWnd* pView { nullptr };
    int nValue3 { 0 };
};

class ZRCTRLS_API CViewGroup {
public:
    // Appends a copy.
    void InsertVct(const tagView& view) { m_views.push_back(view); }
    // Empties the group, keeping its storage.
    void Reset() { m_views.clear(); }
    const std::vector<tagView>& Views() const { return m_views; }

private:
    std::vector<tagView> m_views;
};

class ZRCTRLS_API CViewUnitMenuItem {
public:
    CViewUnitMenuItem() = default;
    CViewUnitMenuItem(const CViewUnitMenuItem&) = default;
    CViewUnitMenuItem& operator=(const CViewUnitMenuItem&) = default;
    virtual ~CViewUnitMenuItem() = default;

    int m_nID { -1 };
    BYTE m_byFlag { 1 };
    WORD m_wValue { 0 };
    BYTE m_byData[1088] {};
    std::vector<CViewUnitMenuItem> m_children;
};

class ZRCTRLS_API CVkDlgGroup : public CVkDlg {
public:
    static constexpr int GroupCount = 11;
    // The group of a window never added.
    static constexpr long DefaultGroup = 1;

    CVkDlgGroup(UINT templateId, CWnd* parent);
    ~CVkDlgGroup() override;

    BOOL OnInitDialog() override;
    // A new root panel over the client, the cursor hook, background 0 drawn on the whole tree.
    void InitPanel();
    void InitWindow() { InitPanel(); }
    CVkPanel* GetPanel() const { return m_pRootPanel.get(); }
    // The root panel over the present client rectangle.
    void MovePanel();
    int Panel2Str(CString& structure, CString& modules);

    // Builds the panel's sub-tree from the structure text; 1, or 0 for a malformed text (the
    // tree then stays as far as it was built, every node whole).
    int ParsePanels(const Json::Value& config, const CString& text, const CString& structure, const CString& modules,
                    CVkPanel* panel, long param, void* data1, void* data2);
    // Makes the panel leaf `number` when the module text has its entry, and reports it. Always 1.
    int ReadContainerModules(const Json::Value& config, const CString& text, const CString& modules, int number,
                             CVkPanel* panel, long param, void* data1, void* data2);
    // Where a derived dialog makes a leaf's window; 1 here.
    virtual long ParsePanelsResultProcess(const Json::Value& config, long param, int first, CVkPanel* panel, int second,
                                          const CString& function, int group, long extra, void* data1, void* data2);

    // Groups 0 to 10; others are ignored. A window already in the map keeps its group.
    void AddGroupInfo(int group, const tagView& view);
    void ResetGroupInfo(int group);
    void ResetAllGroupInfo();
    long GetGroupID(HWND window);
    void SetGroupID(HWND window, long group);
    void DelGroupID(HWND window);

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnIsPanelWnd(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetPanelCursor(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    std::recursive_mutex m_lock;
    std::map<long, long> m_mapWndGroup;
    std::unique_ptr<CVkPanel> m_pRootPanel;
    CViewGroup m_viewGroups[GroupCount];
    int m_nMaxGroup { 0 };
    CString m_strReserved;
    int m_nMaxModuleNo { 0 };

private:
    struct Parse;
    int ParseNode(Parse& parse, std::wstring_view structure, CVkPanel* panel, int depth);
    int ParseSubPanel(Parse& parse, std::wstring_view text, std::size_t at, CVkPanel* panel, int depth, std::size_t& after);
    void MakeLeaf(const Json::Value& config, int number, CVkPanel* panel, long param, void* data1, void* data2);
    void ReleasePanels();

    bool m_bCursorHooked { false };
};
