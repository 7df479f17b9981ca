// CVkOemStatic: a static that scrolls credit lines slowly upwards through a centred column,
// in a loop. A line's last character picks its style: three title styles, a picture line
// (the name of a bitmap resource) or normal text. Before and after scrolling the first
// screenful stands still. The background is a colour, a horizontal gradient of it, or a
// tiled bitmap resource. UI thread only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "controls/ControlsExport.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxgdi.h"
#include "platform/afx/afxpalette.h"

class ZRCTRLS_API CVkOemStatic : public CStatic {
    DECLARE_DYNAMIC(CVkOemStatic)
public:
    static constexpr UINT_PTR ScrollTimer = 150;
    // The colour of picture pixels that let what lies under them show.
    static constexpr COLORREF PictureKey = RGB(192, 192, 192);

    CVkOemStatic();
    ~CVkOemStatic() override;

    // The parts between separators, the part after the last one included (even when empty).
    // A zero separator is ignored.
    void SetCredits(const wchar_t* text, wchar_t separator);
    void SetCredits(UINT stringId, wchar_t separator);
    // FALSE without lines.
    BOOL StartScrolling();
    void EndScrolling();
    // Calls with an index outside its table, or a zero text height, are ignored.
    void SetSpeed(UINT index, int period);
    void SetColor(UINT index, COLORREF color);
    void SetTextHeight(UINT index, int height);
    void SetEscape(UINT index, wchar_t escape);
    void SetGradient(UINT mode) { m_gradient = static_cast<int>(mode); }
    void SetTransparent(BOOL transparent) { m_transparent = transparent; }
    // A bitmap resource of the current module, tiled under the credits; FALSE when missing.
    BOOL SetBkImage(UINT id);
    BOOL SetBkImage(const wchar_t* name);

protected:
    struct Style {
        int height;
        COLORREF color;
        int weight;
        bool picture;
    };
    Style StyleOf(const std::wstring& line) const;
    // The line without its escape character.
    std::wstring Visible(const std::wstring& line) const;
    HFONT MakeFont(const Style& style) const;
    COLORREF KeyColor() const;
    void FillBackground(HDC dc, const RECT& strip);
    void FillGradient(HDC dc, const RECT& strip);
    void ScrollStep();
    void MoveCredits(HDC work, bool newLine);
    void DrawPicture(HDC dc, HBITMAP picture, int x, int y, int width, int height, int sourceRows);
    // Lays the credits over the tiled background onto `target`; `keep` makes the result the
    // work bitmap.
    void Compose(HDC target, bool keep);
    void StillView(HDC target);
    void EnsureWork(HDC screen);
    RECT Column() const;
    void Widen(int width);

    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    std::vector<std::wstring> m_lines;
    COLORREF m_colors[5];
    int m_heights[4] { 21, 19, 17, 15 };
    wchar_t m_escapes[4] { L'\t', L'\n', L'\r', L'^' };
    int m_speeds[3] { 70, 40, 10 };
    int m_speedIndex { 1 };
    std::wstring m_current;
    int m_lineCounter { 1 };
    std::size_t m_nextLine { 0 };
    int m_scrolled { 0 };
    int m_step { -1 };
    int m_lineHeight { 15 };
    CBitmap m_picture;
    CBitmap m_work;
    int m_pictureWidth { 0 };
    int m_pictureHeight { 0 };
    int m_pictureX { 0 };
    int m_pictureY { 0 };
    BOOL m_pictureInProgress { FALSE };
    CPalette m_palette;
    CBitmap m_background;
    int m_backgroundWidth { 0 };
    int m_backgroundHeight { 0 };
    BOOL m_firstPass { TRUE };
    int m_gradient { 0 };
    BOOL m_transparent { FALSE };
    int m_columnWidth { 0 };
    UINT_PTR m_timer { 0 };
};
