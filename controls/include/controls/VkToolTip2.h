// CVkToolTip2: the second-generation tool tip of the image and bitmap buttons. A child window
// of the class "VKToolTip" (registered by CToolTip) that shows CR-LF-terminated lines on light
// yellow and stays until hidden, shown empty or touched by the mouse: it has no timer.
// UI thread only.
#pragma once

#include <cstddef>

#include "controls/ControlsExport.h"
#include "platform/afx/afxwin.h"

class ZRCTRLS_API CVkToolTip2 : public CWnd {
public:
    static constexpr std::size_t TextChars = 1024;

    CVkToolTip2();
    ~CVkToolTip2() override;

    // Registers "VKToolTip" when this library has no such class yet.
    static BOOL RegisterWindowClass();

    using CWnd::Create;
    // A visible child of `parent` without size (the rectangle is not used); FALSE, silently,
    // when the class is not registered or the window cannot be made.
    BOOL Create(const RECT& rect, CWnd* parent, UINT id);

    // The size the text would take; the shown text is forgotten.
    SIZE CalcSize(const wchar_t* text);
    // Shows the text at *pt (moved left to end at rightLimit when above 0, written back). An
    // empty text hides the tip; the text already shown changes nothing.
    void Show(const wchar_t* text, POINT* pt, int rightLimit);
    // As Show, 20 pixels below *pt; mode 2 ends the tip 2 pixels left of pt.x.
    void ShowEx(const wchar_t* text, POINT* pt, UINT mode);
    void Hide();
    BOOL IsShow() const { return m_bShow; }
    SIZE GetTextExtent(const wchar_t* text);
    int GetMode() const { return 0; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Empty: hides, false. The text already shown: false. Otherwise kept and measured.
    bool TakeText(const wchar_t* text, const POINT* pt, SIZE& size);
    void Place(POINT at, SIZE size);

    RECT m_rcClient {};
    int m_nLineHeight { 0 };
    BOOL m_bShow { FALSE };
    HFONT m_hFont {};                // Tahoma, 15 pixels, not scaled
    wchar_t* m_pszText { nullptr };  // TextChars characters from the C heap
};
