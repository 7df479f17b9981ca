// CVkBmpButton2 and CBmpButton: owner-drawn buttons whose face is one frame of a horizontal
// picture strip, picked through a state table the owner gives (at most ten frames). A GDI+
// picture is stretched over the whole button; a GDI bitmap is drawn as a face of any width
// with 5-pixel caps (white shows through) and its middle repeated. An optional caption is
// drawn over the face, underlined while frame 1 shows, and an optional tip text is shown above
// the button when the mouse rests on it while the application has a main window.
//
// The two are one design, kept in CBmpStripButton; CVkBmpButton2 shows its tip in a
// CVkToolTip2, CBmpButton in a CToolTip, draws the picture one pixel wider and reads a shorter
// caption. Pictures and bitmaps are borrowed and must outlive the button. UI thread only.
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
class CVkToolTip2;

class ZRCTRLS_API CBmpStripButton : public CButton {
    DECLARE_DYNAMIC(CBmpStripButton)
public:
    static constexpr int MaxFrames = 10;
    static constexpr UINT TipId = 2048;

    ~CBmpStripButton() override;

    using CButton::Create;
    // A visible owner-drawn child with BS_NOTIFY, on an empty rectangle.
    BOOL Create(const wchar_t* caption, CWnd* parent, UINT id);

    // The strip, its frame count and the count's first table entries. More than MaxFrames
    // frames are refused: nothing is stored. With `resize` and a picture the window takes the
    // size of one frame in its place.
    void SetBack(Gdiplus::Image* image, int count, const int* states, BOOL resize);
    void SetBack(HBITMAP bitmap, int count, const int* states, BOOL resize);
    // One frame of the GDI+ picture; (0, 0) without one.
    SIZE GetPicSize() const;

    using CWnd::SetFont;
    // The caption's font description; no redraw.
    void SetFont(const LOGFONTW& font) { m_lfCaption = font; }
    void SetTextColor(COLORREF color);
    // The fill under the face; no redraw.
    void SetDefaultBKColor(unsigned color) { m_clrBack = color; }
    // Kept; the drawing does not ask it.
    void SetDrawMode(unsigned mode) { m_nDrawMode = mode; }
    void SetTxtOffset(int offset) { m_nTextOffset = offset; }
    void SetData(int data) { m_nData = data; }
    int GetData() const { return m_nData; }
    // An empty text switches the tip off.
    void SetTipMsg(const wchar_t* text) { m_strTip = text ? text : L""; }
    // Kills the button's timer 1.
    void DestoryToolTip();
    // Repaints only: the face has no check state.
    void SetCheck(int check);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // The disabled look (state 3) into `dc`; the state is kept.
    void LockButton(HDC dc);

    // 0 normal, 1 hover, 2 pressed, 3 disabled, 4 presses ignored (an owner's choice); any value
    // only picks a frame through the table.
    int m_nState { 0 };

protected:
    CBmpStripButton() = default;

    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // What differs between the generations: the last mouse point, one per class; the columns
    // the GDI+ picture is drawn wider than the button; the caption's length limit; the tip.
    virtual POINT& LastMousePoint() const = 0;
    virtual int PictureOverhang() const = 0;
    virtual int CaptionLimit() const = 0;
    // Makes the tip object and window when missing; false when there is none afterwards.
    virtual bool MakeTip() = 0;
    virtual SIZE MeasureTip(const wchar_t* text) = 0;
    virtual void ShowTip(const wchar_t* text, POINT* at, int rightLimit) = 0;
    virtual void HideTip() = 0;

private:
    void Paint(HDC dc, const RECT& item, int state);
    void PaintCaption(HDC dc, const RECT& client, int frame);
    void OnMouseMove(LPARAM lParam);
    void OnMouseHover();
    void OnMouseLeave();
    void Resize(int pictureWidth, int pictureHeight, BOOL resize);

    int m_nData { 0 };
    int m_nTextOffset { 0 };
    int m_nFrameCount { 0 };
    int m_nStates[MaxFrames] {};
    bool m_bHover { false };
    bool m_bTipTracking { false };
    unsigned m_nDrawMode { 1 };
    COLORREF m_clrBack { 0 };
    COLORREF m_clrText { PALETTEINDEX(0) };  // the palette's first entry
    LOGFONTW m_lfCaption {};
    RECT m_rcItem {};
    std::wstring m_strTip;
    Gdiplus::Image* m_pImage { nullptr };
    HBITMAP m_hBitmap;
};

class ZRCTRLS_API CVkBmpButton2 : public CBmpStripButton {
    DECLARE_DYNAMIC(CVkBmpButton2)
public:
    CVkBmpButton2();
    ~CVkBmpButton2() override;

protected:
    POINT& LastMousePoint() const override;
    int PictureOverhang() const override { return 0; }
    int CaptionLimit() const override { return 259; }
    bool MakeTip() override;
    SIZE MeasureTip(const wchar_t* text) override;
    void ShowTip(const wchar_t* text, POINT* at, int rightLimit) override;
    void HideTip() override;

private:
    std::unique_ptr<CVkToolTip2> m_pToolTip;
};

class ZRCTRLS_API CBmpButton : public CBmpStripButton {
    DECLARE_DYNAMIC(CBmpButton)
public:
    CBmpButton();
    ~CBmpButton() override;

protected:
    POINT& LastMousePoint() const override;
    int PictureOverhang() const override { return 1; }
    int CaptionLimit() const override { return 254; }
    bool MakeTip() override;
    SIZE MeasureTip(const wchar_t* text) override;
    void ShowTip(const wchar_t* text, POINT* at, int rightLimit) override;
    void HideTip() override;

private:
    std::unique_ptr<CToolTip> m_pToolTip;
};
