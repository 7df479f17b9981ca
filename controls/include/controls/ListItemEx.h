// Per-column behaviour objects of the styled list and header controls: a column's cell
// drawer that also receives the mouse events hitting the column. CListItemEx draws the text
// and ignores the mouse; CListItemCtrl keeps a pressed, toggled and hot word per row (rows
// 0 to 99) and makes its list repaint the row when that word changes. The twins ending in 2
// serve the second-generation controls. A list or style that holds one calls Release to
// destroy it. UI thread only.
#pragma once

#include <vector>

#include "controls/ControlsExport.h"
#include "platform/afx/afxwin.h"

class CListCtrl;

class ZRCTRLS_API CListItemEx {
public:
    explicit CListItemEx(CListCtrl* list = nullptr) : m_pList(list) {}
    CListItemEx(const CListItemEx&) = default;
    CListItemEx& operator=(const CListItemEx&) = default;

    // Each answers whether it handled the event; a non-zero press ends the list's own handling.
    virtual int OnMouseMove(int row, int column, const CPoint& point);
    virtual int OnLButtonDown(int row, int column, const CPoint& point);
    virtual int OnLButtonUp(int row, int column, const CPoint& point);
    virtual int OnMouseLeave(int row, int column, const CPoint& point);
    virtual void Release();
    // The text with the DC's current font and colours.
    virtual void Draw(CDC* dc, CRect* rect, int row, int column, const wchar_t* text, UINT format);
    virtual int GetState(int row, int column);
    virtual int GetText(int row, int column, CString& text);

    CListCtrl* m_pList;

    virtual ~CListItemEx() = default;
};

class ZRCTRLS_API CListItemCtrl : public CListItemEx {
public:
    static constexpr int Rows = 100;
    static constexpr int Pressed = 0x1;
    static constexpr int Toggled = 0x4;
    static constexpr int Hot = 0x8;

    explicit CListItemCtrl(CListCtrl* list = nullptr) : CListItemEx(list) {}
    CListItemCtrl(const CListItemCtrl&) = default;
    CListItemCtrl& operator=(const CListItemCtrl&) = default;

    int OnMouseMove(int row, int column, const CPoint& point) override;
    int OnLButtonDown(int row, int column, const CPoint& point) override;
    int OnLButtonUp(int row, int column, const CPoint& point) override;
    int OnMouseLeave(int row, int column, const CPoint& point) override;
    // The row's word for rows 0 to 99, else 0.
    int GetState(int row, int column) override;

protected:
    std::vector<int> m_states = std::vector<int>(Rows, 0);
};

class ZRCTRLS_API CListItemEx2 {
public:
    explicit CListItemEx2(CListCtrl* list = nullptr) : m_pList(list) {}
    CListItemEx2(const CListItemEx2&) = default;
    CListItemEx2& operator=(const CListItemEx2&) = default;
    virtual ~CListItemEx2() = default;

    virtual void Release();
    virtual int GetState(int row, int column);
    virtual int GetText(int row, int column, CString& text);
    virtual int OnLButtonUp(int row, int column, const CPoint& point);
    virtual int OnMouseLeave(int row, int column, const CPoint& point);
    virtual int OnMouseMove(int row, int column, const CPoint& point);
    virtual int OnLButtonDown(int row, int column, const CPoint& point);
    virtual void Draw(CDC* dc, CRect* rect, int row, int column, const wchar_t* text, UINT format);

    CListCtrl* m_pList;
};

class ZRCTRLS_API CListItemCtrl2 : public CListItemEx2 {
public:
    explicit CListItemCtrl2(CListCtrl* list = nullptr) : CListItemEx2(list) {}
    CListItemCtrl2(const CListItemCtrl2&) = default;
    CListItemCtrl2& operator=(const CListItemCtrl2&) = default;

    int GetState(int row, int column) override;
    int OnLButtonUp(int row, int column, const CPoint& point) override;
    int OnMouseLeave(int row, int column, const CPoint& point) override;
    int OnMouseMove(int row, int column, const CPoint& point) override;
    int OnLButtonDown(int row, int column, const CPoint& point) override;

protected:
    std::vector<int> m_states = std::vector<int>(CListItemCtrl::Rows, 0);
};
