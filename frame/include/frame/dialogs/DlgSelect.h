// CDlgSelect (template 20018), the switcher: a small borderless list of the screens and pages
// opened in this run, newest first. While the user holds Ctrl, each Tab moves the highlight
// down (wrapping); a 100 ms timer that finds Ctrl released hides the list and opens the
// highlighted entry ("ShowChildFrame" for a screen, "ShowNaviPage" for a page). The frame makes
// it once, without a parent, and keeps it for the process.
//
// User-interface thread only; Ctrl and Tab are read from the asynchronous key state.
#pragma once

#include <vector>

#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"
#include "sdk/json/value.h"

class CDlgSelect : public CDialogEx {
public:
    static constexpr UINT TemplateId = 20018;
    static constexpr int IdList = 2002;
    static constexpr UINT_PTR TimerId = 20018;
    static constexpr UINT TimerPeriodMs = 100;
    static constexpr int Margin = 3;
    static constexpr COLORREF Background = 0xFFFFFF;
    static constexpr COLORREF HoverBackground = 0xDEDEDE;
    static constexpr COLORREF SelectedBackground = 0x3969EF;
    static constexpr COLORREF Text = 0x000000;
    static constexpr COLORREF SelectedText = 0xFFFFFF;

    explicit CDlgSelect(CWnd* parent = nullptr);
    ~CDlgSelect() override;

    // With `reload` the entries are read afresh from the list of opened pages; then the window
    // is sized to them. False when there is no entry.
    bool Refresh(bool reload);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    int Highlight() const { return m_nHighlight; }
    const std::vector<Json::Value>& Entries() const { return m_vecEntries; }
    CListBox& List() { return m_listEntries; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    afx_msg void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void Reload();
    void DrawEntry(const DRAWITEMSTRUCT& item);
    void OpenHighlighted();
    static int ItemHeight();

    std::vector<Json::Value> m_vecEntries;
    int m_nHighlight { 0 };
    int m_nHover { -1 };
    CListBox m_listEntries;
};
