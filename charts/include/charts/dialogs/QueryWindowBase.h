// The window that the price query windows of the K-line, trend and tick charts share: a
// borderless child dialog drawn through a back buffer of its client size, never erased, with
// the two title-strip buttons, the cursors over its edges and buttons, the display mode read
// when it starts and its place saved on every move. User-interface thread.
#pragma once

#include "charts/dialogs/QueryWindowFrame.h"
#include "platform/afx/afxdlgs.h"

class CQueryWindowBase : public CDialogEx {
public:
    CQueryWindowBase(UINT templateId, const platform::DialogTemplate* dialogTemplate);
    ~CQueryWindowBase() override;

    // Creates the window, hidden, as a child of the chart's window.
    BOOL Create(HWND parent);

    int GetMode() const { return m_mode; }
    // Makes the back buffer anew (after a theme change) and repaints.
    void RebuildSurface();
    HDC GetSurface() const { return m_buffer; }
    const QueryWindowFrame::Buttons& GetButtons() const { return m_buttons; }

protected:
    BOOL OnInitDialog() override;
    // Into the back buffer; false leaves the window as it was.
    virtual bool Draw(HDC dc) = 0;
    // Sends the window into the system's move loop.
    void StartDrag();

    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    QueryWindowFrame::Buttons m_buttons;
    int m_mode { 0 };
    RECT m_client {};

private:
    void MakeBuffer();
    void DropBuffer();

    const platform::DialogTemplate* m_template;
    HDC m_buffer {};
    HBITMAP m_bitmap {};
    HGDIOBJ m_oldBitmap {};
};
