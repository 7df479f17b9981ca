// CVkFloatBar: a small floating pop-up that shows one half of its two-state picture and flips
// to the other half when clicked, posting the new state (message 5126, wParam the state) to
// its notify window. It never takes activation, and magenta pixels of the picture are
// transparent. The picture is "Skins/Grey_black/Trade/Floatbar.bmp" under the program folder,
// state 0 on the left half, state 1 on the right. UI thread only.
#pragma once

#include "controls/ControlsExport.h"
#include "platform/afx/afxwin.h"

class ZRCTRLS_API CVkFloatBar : public CWnd {
    DECLARE_DYNAMIC(CVkFloatBar)
public:
    static constexpr UINT StatusMessage = 5126;

    CVkFloatBar() = default;
    ~CVkFloatBar() override;

    using CWnd::Create;
    // A hidden non-activating pop-up, half the picture wide, owned by `notify`; a status other
    // than 0 or 1 starts at 0. A missing picture raises the framework's resource exception
    // before any window is made.
    BOOL Create(const wchar_t* title, int status, CWnd* notify);
    // Only 0 or 1 other than the current state changes anything; nobody is told.
    void SetStatus(int status);
    int GetStatus() const { return m_nStatus; }

protected:
    BOOL LoadBitMap();
    BOOL RegisterWndClass();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    RECT m_rcBitmap {};
    HBITMAP m_hBitmap {};
    HDC m_hdcMem {};
    int m_nStatus { 0 };
    CWnd* m_pNotify { nullptr };

private:
    void OnCreated();
    void CopyHalf(HDC dc) const;
    int HalfWidth() const { return (m_rcBitmap.right - m_rcBitmap.left) / 2; }
};
