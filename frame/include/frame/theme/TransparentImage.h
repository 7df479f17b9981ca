// CTransparentImage: the floating button with which the main window shows and hides the
// navigation bar. A layered pop-up whose 0x363636 pixels are holes, showing one of four theme
// pictures of the section "导航栏"; hovering swaps in the wider or taller hover picture, and
// releasing the left button executes "ShowNavigationBar". UI thread only.
#pragma once

#include <array>

#include "platform/afx/afxwin.h"

class CTransparentImage : public CWnd {
    DECLARE_DYNAMIC(CTransparentImage)
public:
    enum Picture { FloatShowBtn, FloatShowBtnHover, FloatHideBtn, FloatHideBtnHover, PictureCount };
    // The navigation bar is shown: the button sits against its right edge.
    static constexpr int ModeBarShown = 2;
    static constexpr int ModeBarHidden = 3;
    static constexpr COLORREF HoleColor = 0x363636;

    // Loads the four pictures in order, stopping at the first that fails; the current one is
    // "FloatShowBtn".
    CTransparentImage();
    ~CTransparentImage() override;

    // "VkTransparent", registered once per process; a failed registration raises the
    // framework's resource exception.
    static void RegisterWindowClass();
    using CWnd::Create;
    // A hidden non-activating pop-up "折叠按钮" of no size, owned by `owner`.
    BOOL Create(CWnd* owner);
    // Mode 2 shows "FloatHideBtn", mode 3 "FloatShowBtn"; another mode keeps the picture.
    void SetMode(int mode);
    int GetMode() const { return m_nMode; }
    Picture GetPicture() const { return m_current; }
    // The size of a loaded picture; 0 x 0 for one that did not load.
    SIZE GetPictureSize(Picture picture) const { return PictureSize(picture); }
    // Moves the window to the screen point with the current picture's size and repaints it.
    void MoveTo(int x, int y);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnCreated();
    void OnMouseMove();
    void OnMouseLeave();
    void Paint(HDC dc);
    SIZE PictureSize(Picture picture) const;
    // The new picture at its own size, centred vertically on the old rectangle; in mode 2 the
    // right edge stays, otherwise the left.
    void ShowPicture(Picture picture);

    std::array<HBITMAP, PictureCount> m_pictures {};
    Picture m_current { FloatShowBtn };
    int m_nMode { 0 };
    bool m_bTracking { false };
    HDC m_hdcMem {};
};
