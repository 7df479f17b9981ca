// CStatusBarStatic: one item of the frame's status bar, an owner-painted static that shows one
// message (status-bar mark-up) of its list at a time, still or animated, over a background
// colour or picture, with optional separator lines, a hover tip and click notifications.
//
// Modes: 0 scroll left, 1 scroll right, 2 scroll up, 3 scroll down, 4 still. An animated item
// moves its text in (timer 10003), holds it (10001) and moves it out (10002), one pixel per
// step. With the instant switch (the default) the text stays vertically centred and mode 3
// changes messages in place, telling the parent with StatusBarSwitchedMsg.
//
// The parent sets the public fields before or after creation; the move-in timer starts at
// creation in modes 0 to 3. User-interface thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/afx/afxctrls.h"
#include "platform/afx/afxgdi.h"
#include "platform/wintypes.h"

class CToolTip;
namespace Gdiplus {
class Image;
}

// To the parent after each instant switch of a mode-3 item; no parameters.
inline constexpr UINT StatusBarSwitchedMsg = 1146;

class CStatusBarStatic : public CStatic {
public:
    static constexpr UINT_PTR HoldTimer = 10001;
    static constexpr UINT_PTR MoveOutTimer = 10002;
    static constexpr UINT_PTR MoveInTimer = 10003;
    static constexpr UINT HoverTime = 500;

    CStatusBarStatic();
    ~CStatusBarStatic() override;

    // Each makes the font and keeps it with its description, replacing the one held.
    void SetTextFont(const LOGFONTW& font);     // "文字字体", the base font
    void SetChineseFont(const LOGFONTW& font);  // "文字字体_中文", the first segment's
    void SetDigitFont(const LOGFONTW& font);    // "文字字体_数字", the later segments'
    // "背景颜色" from the frame theme's status-bar background.
    void SetBackColor();
    void SetTipText(const std::wstring& text) { m_tipText = text; }
    const std::wstring& TipText() const { return m_tipText; }

    // Replaces the message at the index, or appends it and makes it the next to show.
    void SetMessage(int index, const std::wstring& message);
    void AddMessage(const std::wstring& message) { m_messages.push_back(message); }
    // Also empties the current text; nothing is next.
    void ClearMessages();
    // The shown message's width in the segments' own fonts, spacing included; 0 when none.
    int GetContentWidth();

    const std::vector<std::wstring>& Messages() const { return m_messages; }
    int ShownIndex() const { return m_shownIndex; }
    int NextIndex() const { return m_nextIndex; }
    const std::wstring& CurrentText() const { return m_currentText; }
    double TextX() const { return m_x; }
    double TextY() const { return m_y; }
    COLORREF BackColor() const;

    int m_mode { 4 };
    bool m_leftSeparator { false };
    bool m_rightSeparator { false };
    UINT m_holdTime { 4000 };
    UINT m_stepTime { 50 };
    bool m_instantSwitch { true };
    Gdiplus::Image* m_backImage { nullptr };  // the parent's

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT create);
    void OnDestroy();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnTimer(UINT_PTR id);
    LRESULT OnNcHitTest(CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseHover(UINT flags, CPoint point);
    void OnMouseLeave();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);

private:
    struct NamedFont {
        LOGFONTW logFont {};
        std::unique_ptr<CFont> font;
    };
    void StoreFont(const wchar_t* name, const LOGFONTW& logFont);
    HFONT Font(const wchar_t* name) const;
    void Measure();
    void ShowNextMessage();
    void StartHold();
    void MoveOut(const RECT& client);
    void MoveIn(const RECT& client);
    double Centred(const RECT& client) const;
    struct LaidSegment {
        std::wstring text;
        COLORREF color { 0 };
        int spacing { 0 };
        HFONT font {};
        SIZE size {};
    };
    // A message's segments with the fonts they draw in and their sizes.
    std::vector<LaidSegment> LayOut(HDC dc, const std::wstring& message) const;
    // The current text's, worked out again only when the text or a font changed: an animation
    // step repaints the same text every few milliseconds.
    void LayOutSegments(HDC dc);
    void PaintText(HDC dc, const RECT& client);
    // The off-screen bitmap the item paints into before the copy to the window, kept between
    // paints while the size stays.
    HDC BackBuffer(HDC target, const RECT& client);
    void ReleaseBackBuffer();
    void PaintPicture(HDC dc, const RECT& client);
    void PaintSeparators(HDC dc, const RECT& client);
    void Notify(UINT code);

    std::map<std::wstring, COLORREF> m_colors;
    std::map<std::wstring, NamedFont> m_fonts;
    std::vector<std::wstring> m_messages;
    int m_nextIndex { -1 };
    int m_shownIndex { 0 };
    std::wstring m_currentText;
    int m_textWidth { 0 };
    int m_textHeight { 0 };
    double m_x { 0 };
    double m_y { 0 };
    std::wstring m_laidText;
    bool m_laidValid { false };
    std::vector<LaidSegment> m_laid;
    std::wstring m_tipText;
    std::unique_ptr<CToolTip> m_tip;
    bool m_tracking { false };
    HDC m_backDc {};
    HBITMAP m_backBitmap {};
    HGDIOBJ m_backOld {};
    SIZE m_backSize {};
};
