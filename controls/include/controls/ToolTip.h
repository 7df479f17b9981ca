// CToolTip: the control library's tool-tip window, a top-level popup of the class "VKToolTip"
// (registered for this library's module) that charts, the frame and buttons show over
// themselves. Lines end in CR LF; a trailing part without one is neither measured nor drawn.
// UI thread only.
#pragma once

#include <cstddef>

#include "controls/ControlsExport.h"
#include "platform/afx/afxwin.h"

class ZRCTRLS_API CToolTip : public CWnd {
public:
    static constexpr std::size_t TextChars = 4096;
    static constexpr UINT DefaultDelay = 500;  // milliseconds
    static constexpr UINT_PTR HideTimerId = 1;

    // Registers "VKToolTip" when this library has no such class yet; a failed registration
    // raises the framework's resource exception.
    CToolTip();
    ~CToolTip() override;

    using CWnd::Create;
    // Always a top-level popup without size: the arguments are not used. 0, after telling the
    // user, when the window cannot be made.
    int Create(const RECT& rect, CWnd* parent, unsigned id);

    // 1 when the class exists afterwards.
    static BOOL RegisterWindowClass();

    // The size a text would take, without showing it; the shown text is forgotten, so the next
    // Show places the tip again.
    SIZE CalcSize(const wchar_t* text);
    // Shows the text at *pt (moved left to end at rightLimit when above 0, written back). An
    // empty text hides the tip; the text already shown changes nothing.
    void Show(const wchar_t* text, POINT* pt, int rightLimit);
    void Show(POINT* pt, int rightLimit);
    // As Show, 20 pixels below *pt; mode 2 ends the tip 2 pixels left of pt.x. Hides after 500 ms.
    void ShowEx(const wchar_t* text, POINT* pt, UINT mode);
    void Hide();
    BOOL IsShow() const { return m_bShow; }
    // 0 keeps a tip shown by Show until it is hidden.
    void SetHideTimer(UINT ms) { m_nHideTimer = ms; }
    SIZE GetTextExtent(const wchar_t* text);
    int GetMode() const { return 0; }
    void Empty() {}

    BOOL DestroyWindow() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange*) override {}

    int m_nMode { 0 };
    wchar_t* m_pszText { nullptr };  // TextChars characters from the C heap
    HFONT m_hFont {};                // Tahoma, 15 pixels at 96 DPI
    RECT m_rcClient {};
    int m_nLineHeight { 0 };
    BOOL m_bShow { FALSE };
    UINT m_nHideTimer { DefaultDelay };
    UINT_PTR m_nTimerID { 0 };

private:
    SIZE Measure();
    // Empty: hides, false. The text already shown: false. Otherwise kept and measured.
    bool TakeText(const wchar_t* text, const POINT* pt, SIZE& size);
    void Place(POINT at, SIZE size);
    void RestartHideTimer(UINT ms);
    void StopHideTimer();
    void OnPaint();
};
