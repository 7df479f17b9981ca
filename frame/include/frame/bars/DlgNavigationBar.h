// CDlgNavigationBar (template 2002): the narrow owner-drawn list on the left of the main frame.
// Its rows are the entries of "功能列表" in NavigationBarCfg.json, which it reads once when made
// into the frame application's navigation bar configuration; the my-pages entry (page 99)
// unfolds into the user's shown own pages. Choosing a row runs its entry (RunItem); the bar
// follows the page shown (10000553), rebuilds when the own pages change (10000885), opens the
// start page when the page desktop is made (10000569) and answers 10000508.
//
// Threads: 10000508 is answered on the centre's worker (a data-tree read and a post); every
// other message is handed to the window through the receiver's mailbox (CentreMessageMsg).
// m_windowLock guards the window handle the worker posts to. Everything else runs on the
// user-interface thread.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>

#include "frame/pages/MyListBox.h"
#include "platform/afx/afxdlgs.h"
#include "sdk/window/MsgReceiver.h"

class CDlgNavigationBar : public CDialogEx, public Veko::Kernel::MsgReceiver {
public:
    static constexpr int IdList = 2001;
    static constexpr int IdSecondList = 2010;
    static constexpr int OwnPagesEntry = 99;
    static constexpr std::uint32_t MsgNavFunctionStateQuery = 10000508;
    static constexpr std::uint32_t MsgNavFunctionState = 10000509;
    static constexpr std::uint32_t MsgDesktopCreated = 10000569;

    explicit CDlgNavigationBar(CWnd* parent = nullptr);
    ~CDlgNavigationBar() override;

    // The child dialog of `parent` (none: the layout reparents it).
    BOOL Create(CWnd* parent);
    using CDialogEx::Create;
    // Before the content window goes: the centres stop delivering.
    void DropMessages() { DetachHandler(); }

    // Rows and entry map anew; true when at least one own page is shown.
    bool RebuildList(bool unfolded);
    void RunItem(const Json::Value& entry);
    // Highlights the row of {"NaviPageID"} without running it.
    void SelectNaviPage(const Json::Value& payload);
    void OpenStartPage();

    CMyListBox& List() { return m_listFunctions; }
    CMyListBox& SecondList() { return m_listSecond; }
    bool IsUnfolded() const { return m_bUnfolded; }
    const Json::Value& DefaultEntry() const { return m_jsonDefaultEntry; }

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
    afx_msg void OnSelchangeList();
    afx_msg void OnSelchangeSecondList();
    afx_msg LRESULT OnCentreMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnThemeRefresh(WPARAM, LPARAM);
    afx_msg LRESULT OnDraggedOut(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void ApplyBackColours();
    void LayoutLists();
    void DrawRow(CMyListBox& list, const DRAWITEMSTRUCT& item, bool selectable);
    const Json::Value* EntryOfRow(CListBox& list, int row) const;

    CMyListBox m_listFunctions;
    CMyListBox m_listSecond;
    std::map<std::uint32_t, Json::Value> m_mapEntries;
    Json::Value m_jsonDefaultEntry;
    bool m_bUnfolded { true };
    std::uint16_t m_nLastIndex { 0 };
    std::mutex m_windowLock;
    HWND m_window {};
};

// The frame application's navigation bar configuration (a value of the library's own while
// there is no application object).
Json::Value& NavigationBarConfig();
