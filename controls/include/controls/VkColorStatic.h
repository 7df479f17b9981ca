// CVkColorStatic2 and CVkColorStatic: labels that show a row of text segments, each in its own
// colour and font, drawn left to right, each starting where the previous one's measured text
// ends. Segments come from Create (one) and from SetColorText/SetText at the index just past
// the end; an index below 0 or beyond that is ignored. The window text is never drawn.
// UI thread only.
#pragma once

#include <string>
#include <vector>

#include "controls/ControlsExport.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxgdi.h"

// One segment; the font is the caller's, null for the label's default.
struct ColorTextSegment {
    COLORREF color { 0 };
    CString text;
    CFont* font { nullptr };
};

// The segments of a colour label and the index rule: an index just past the end appends a
// segment {colour 0, no text, no font} first; any other index outside the list is ignored,
// and the setters then answer false.
class ZRCTRLS_API ColorTextSegments {
public:
    bool SetText(int index, const std::wstring& text);
    bool SetColor(int index, COLORREF color, CFont* font);
    // Leaves `text` as it is for an index outside the list.
    void GetText(int index, std::wstring& text) const;
    // One segment {colour, caption, no font}.
    void Reset(COLORREF color, const wchar_t* caption);
    const std::vector<ColorTextSegment>& Items() const { return m_items; }

private:
    ColorTextSegment* Slot(int index);

    std::vector<ColorTextSegment> m_items;
};

class ZRCTRLS_API CVkColorStatic2 : public CStatic {
    DECLARE_DYNAMIC(CVkColorStatic2)
public:
    CVkColorStatic2();
    ~CVkColorStatic2() override;

    virtual std::wstring GetWindowTextW();
    // Sets the window text only: the segments stay.
    virtual void SetWindowTextW(const wchar_t* text);
    // Leaves `text` unchanged for an index outside the segments.
    virtual void GetText(int index, std::wstring& text);
    virtual void SetText(int index, const std::wstring& text);

    // Replaces the segments with one {default colour, caption}, then creates the window.
    BOOL Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
    void SetColorText(int index, COLORREF color, CFont* font);
    void SetTextBKColor(COLORREF color) { m_backColor = color; }
    void SetDrawFormat(UINT format) { m_format = format; }

protected:
    void PreSubclassWindow() override;
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    COLORREF m_defaultColor { 0 };
    COLORREF m_backColor;
    UINT m_format { 0 };
    CFont* m_labelFont;
    ColorTextSegments m_segments;
};

class ZRCTRLS_API CVkColorStatic : public CStatic {
    DECLARE_DYNAMIC(CVkColorStatic)
public:
    CVkColorStatic();
    ~CVkColorStatic() override = default;

    virtual void SetText(int index, const std::wstring& text);
    virtual void GetText(int index, std::wstring& text);
    virtual void SetWindowTextW(const wchar_t* text);
    virtual std::wstring GetWindowTextW();

    BOOL Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
    void SetColorText(int index, COLORREF color, CFont* font);
    void SetTextBKColor(COLORREF color) { m_backColor = color; }
    void SetAlignText(int format) { m_format = format; }

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    COLORREF m_defaultColor { 0 };
    ColorTextSegments m_segments;
    COLORREF m_backColor;
    int m_format { 0 };
};
