// CVekoPopList: the drop-down list of the Veko controls, a borderless pop-up of the class
// "VekoPopListWnd" that opens below its anchor (above it when the work area has no room),
// shows at most SetMaxVisibleItems rows with a family scroll bar beyond that, and closes on the
// first click, key or focus loss, posting at most one PopListNotifyMsg (wParam 1, lParam the
// item) to its owner per closing. CVekoGridPopList anchors it to a grid cell. UI thread only.
#pragma once

#include <string>
#include <vector>

#include "controls/ControlsExport.h"
#include "controls/VekoScrollBar.h"
#include "platform/afx/afxwin.h"

struct VEKOHITTESTINFO {
    int x;
    int y;
    UINT flags;  // callers pass 0
    int item;    // out
};

class ZRCTRLS_API CVekoPopList : public CWnd {
    DECLARE_DYNAMIC(CVekoPopList)
public:
    CVekoPopList();
    ~CVekoPopList() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pOwner);
    void Show();
    void Hide();

    int AddString(const wchar_t* text);  // the new count plus one
    int InsertString(int index, const wchar_t* text);
    int DeleteString(int index);
    void ResetContent();
    int SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    void GetItemText(int index, CString& text) const;
    int GetCount() const { return static_cast<int>(m_items.size()); }
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetSelString(CString& text) const;
    void SetMaxVisibleItems(int count);
    int GetWidth() const { return m_nWidth; }
    int SetWidth(int width);  // not offered: says so in a message box

    int GetItemHeight() const { return m_nItemHeight; }
    int GetWindowHeight() const { return m_nWindowHeight; }
    bool IsScrolling() const { return m_bScrolling; }
    int GetTopItem() const { return m_nTopItem; }
    int GetHoverItem() const { return m_nHoverItem; }

    virtual BOOL RegisterWindowClass();
    virtual void DrawMem();
    virtual void DrawBG(HDC dc);
    virtual void DrawFG(HDC dc);
    virtual void DrawBorder(HDC dc);
    virtual void GetRealClientRect(RECT* r);
    virtual void CalcLayout();
    virtual bool GetItemRect(int index, RECT* r);
    virtual void DrawItem(HDC dc, int index, const RECT& r);
    virtual void CalcHoverItem();
    virtual int HitTest(VEKOHITTESTINFO& info);
    // The anchor in screen coordinates: here the owner window's rectangle.
    virtual void GetParentRect(RECT& r);

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnCaptureRequest(WPARAM wParam, LPARAM lParam);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    DECLARE_MESSAGE_MAP()

    struct Item {
        std::wstring text;
        DWORD_PTR data;
    };

    void Close();
    void Notify(int index);
    void DiscardBitmap();

    std::vector<Item> m_items;
    int m_nHoverItem { -1 };
    int m_nItemHeight;
    int m_nCurSel { -1 };
    int m_nOpenSel { -1 };
    int m_nMaxVisible { 5 };
    bool m_bScrolling { false };
    int m_nWindowHeight { 0 };
    int m_nTopItem { 0 };
    int m_nWidth { 0 };
    HFONT m_hFont;
    COLORREF m_clrText;
    COLORREF m_clrBk;
    COLORREF m_clrHoverBk;
    COLORREF m_clrHoverText;
    COLORREF m_clrBorder;
    HBITMAP m_bmpMem {};
    CWnd* m_pOwner { nullptr };
    CVVekoScrollBar m_vScroll;
    bool m_bClosing { false };
};

class ZRCTRLS_API CVekoGridPopList : public CVekoPopList {
    DECLARE_DYNAMIC(CVekoGridPopList)
public:
    void SetCellPos(int row, int col, const RECT& cellRect);
    void GetCellPos(POINT& cell) const;
    // The cell, from the owner's client coordinates to the screen.
    void GetParentRect(RECT& r) override;

private:
    int m_nRow { -1 };
    int m_nCol { -1 };
    RECT m_rcCell {};
};
