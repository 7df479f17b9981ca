// CVKBmpButtonEx and CVKButtonMultiPic: owner-drawn buttons without a caption that show one
// frame of a three-frame GDI+ picture, picked through a state table the owner gives (at most
// ten entries). While the mouse rests inside they take state 5. CVKBmpButtonEx erases to a
// plain colour; CVKButtonMultiPic erases to the slice of its parent's background picture that
// lies under it. An owner may take over the whole drawing with a draw callback. A tip text is
// shown in a CToolTip near the button, kept left of the main frame window's right edge; without
// the frame service there is no tip.
//
// The two are one design, kept in CPictureOnlyButton. Pictures are borrowed and must outlive
// the button. UI thread only.
#pragma once

#include <memory>
#include <string>

#include "controls/ControlsExport.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxwin.h"

namespace Gdiplus {
class Image;
}

class CToolTip;

class ZRCTRLS_API CPictureOnlyButton : public CButton {
    DECLARE_DYNAMIC(CPictureOnlyButton)
public:
    static constexpr int MaxFrames = 10;
    static constexpr UINT TipId = 2048;
    // Draws the whole button in place of the button: (parent window, the button, the record).
    using DrawCallback = void (*)(CWnd* parent, CButton* button, LPDRAWITEMSTRUCT item);

    ~CPictureOnlyButton() override;

    // The picture, its frame count and the count's first table entries. More than MaxFrames
    // frames are refused: nothing is stored. With `resize` and a picture the window takes the
    // size of one frame in its place. Repaints.
    void SetBack(Gdiplus::Image* image, int count, const int* states, BOOL resize);
    // One frame of the picture and a pixel more each way; (0, 0) without a picture.
    SIZE GetPicSize() const;
    void SetTipMsg(const std::wstring& text) { m_strTip = text; }
    const std::wstring& GetTipMsg() const { return m_strTip; }
    void SetDrawCallback(DrawCallback callback) { m_pDrawCallback = callback; }
    // The fill when there is no picture; no redraw.
    void SetDefaultBKColor(unsigned color) { m_clrBack = color; }
    // Kept; the drawing does not ask it.
    void SetDrawMode(unsigned mode) { m_nDrawMode = mode; }
    void SetData(int data) { m_nData = data; }
    int GetData() const { return m_nData; }
    // Kept for the owner; the button draws no text.
    void SetTextColor(COLORREF color);
    // Repaints only: the face has no check state.
    void SetCheck(int check);
    // Kills the button's timer 1.
    void DestoryToolTip();
    // The caption font an owner's callback draws with (Tahoma of the height the button was
    // made with).
    HFONT GetCaptionFont() const { return m_hFont; }
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // The disabled look (state 3) into `dc`; the state is kept.
    void LockButton(HDC dc);

    // 0 normal, 1 hover (passed through), 2 pressed, 3 disabled, 4 presses ignored (an owner's
    // choice), 5 mouse inside; any value only picks a frame through the table.
    int m_nState { 0 };

protected:
    // The caption font's height in pixels.
    explicit CPictureOnlyButton(int captionHeight = DefaultCaptionHeight);
    static constexpr int DefaultCaptionHeight = 13;

    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // What differs between the two: the last mouse point, one per class; the size the window
    // takes for a frame; whether the fill lies under the picture too; the extra columns the
    // picture is drawn wider; the erase surface; what a new tool tip is given.
    virtual POINT& LastMousePoint() const = 0;
    virtual SIZE WindowSizeFor(SIZE frame) const = 0;
    virtual bool FillsUnderPicture() const = 0;
    virtual int PictureOverhang() const = 0;
    // Paints the surface that stands for the parent window, `width` x `height`.
    virtual void PaintEraseSurface(HDC dc, int width, int height) = 0;
    virtual void PrepareTip(CToolTip& tip) { (void)tip; }

    COLORREF m_clrErase { RGB(243, 243, 243) };

private:
    void Draw(LPDRAWITEMSTRUCT item);
    void Paint(HDC dc, const RECT& item, int frame);
    void Erase(HDC dc);
    void OnMouseMove(LPARAM lParam);
    void OnMouseHover();
    void OnMouseLeave();

    HFONT m_hFont;  // Tahoma, for the owner's callback; the button draws no text
    COLORREF m_clrBack { 0 };
    unsigned m_nDrawMode { 1 };
    bool m_bTipTracking { false };
    int m_nData { 0 };
    COLORREF m_clrText { PALETTEINDEX(0) };  // the palette's first entry
    DrawCallback m_pDrawCallback { nullptr };
    bool m_bHover { false };
    RECT m_rcItem {};
    Gdiplus::Image* m_pImage { nullptr };
    int m_nFrameCount { 0 };
    int m_nStates[MaxFrames] {};
    std::wstring m_strTip;
    std::unique_ptr<CToolTip> m_pToolTip;
};

class ZRCTRLS_API CVKBmpButtonEx : public CPictureOnlyButton {
    DECLARE_DYNAMIC(CVKBmpButtonEx)
public:
    // A library that scales its captions gives the height (13 unscaled here).
    explicit CVKBmpButtonEx(int captionHeight = DefaultCaptionHeight);
    ~CVKBmpButtonEx() override;

    // The colour the button erases to; no redraw.
    void SetBackColor(COLORREF color) { m_clrErase = color; }
    // The hide time of a tool tip made later, in milliseconds.
    void SetTooltipHideTimer(unsigned ms) { m_nTipHideTime = ms; }

protected:
    POINT& LastMousePoint() const override;
    SIZE WindowSizeFor(SIZE frame) const override;
    bool FillsUnderPicture() const override { return false; }
    int PictureOverhang() const override;
    void PaintEraseSurface(HDC dc, int width, int height) override;
    void PrepareTip(CToolTip& tip) override;

private:
    unsigned m_nTipHideTime { 500 };
};

class ZRCTRLS_API CVKButtonMultiPic : public CPictureOnlyButton {
    DECLARE_DYNAMIC(CVKButtonMultiPic)
public:
    CVKButtonMultiPic();
    ~CVKButtonMultiPic() override;

    // The parent's background picture, which the button erases to; no redraw.
    void SetParentBKImage(Gdiplus::Image* image) { m_pParentImage = image; }

protected:
    POINT& LastMousePoint() const override;
    SIZE WindowSizeFor(SIZE frame) const override { return frame; }
    bool FillsUnderPicture() const override { return true; }
    int PictureOverhang() const override { return 0; }
    void PaintEraseSurface(HDC dc, int width, int height) override;

private:
    Gdiplus::Image* m_pParentImage { nullptr };
};
