// SchemeTabStrip: the row of text tabs the colour page draws into its own window, one per item
// group of "UICfg/ThemeModifyItem.json". Not a window: the page sets its rectangle and lists,
// forwards the mouse to it and redraws it when it paints; each drawing takes the page's DC and
// gives it back.
//
// Threads: the user-interface thread.
#pragma once

#include <string>
#include <vector>

#include "platform/wingdi.h"

class CWnd;

namespace zrconfig {

class SchemeTabStrip {
public:
    static constexpr COLORREF NormalText = RGB(0, 0, 0);
    static constexpr COLORREF SelectedText = RGB(244, 10, 17);
    static constexpr COLORREF HoverText = RGB(235, 85, 5);
    static constexpr COLORREF Background = RGB(255, 255, 255);
    static constexpr COLORREF LineColour = RGB(139, 139, 139);

    explicit SchemeTabStrip(CWnd* owner);
    ~SchemeTabStrip();
    SchemeTabStrip(const SchemeTabStrip&) = delete;
    SchemeTabStrip& operator=(const SchemeTabStrip&) = delete;

    // The strip's rectangle in the owner's client coordinates; it draws `height` from the top.
    void SetRect(const RECT& rect, int height);
    void Add(const std::wstring& label, const std::wstring& name);
    void Clear();

    void Redraw();
    void OnMouseMove(int x, int y);
    // 1 when a tab took the click (it is the selected one then), else 0.
    int OnLButtonUp(int x, int y);
    // The last tab of that name is selected, none when no tab has it.
    void SelectByName(const std::wstring& name);
    void OnMouseLeave();

    int Selected() const { return m_selected; }
    int Hovered() const { return m_hover; }
    std::wstring SelectedName() const;
    const std::vector<RECT>& TabRects() const { return m_tabs; }
    int Redraws() const { return m_redraws; }

private:
    bool InStrip(int x, int y) const;
    int TabAt(int x, int y, bool last) const;

    CWnd* m_owner;
    RECT m_rect {};
    int m_height { 0 };
    std::vector<std::wstring> m_labels;
    std::vector<std::wstring> m_names;
    std::vector<RECT> m_tabs;
    int m_hover { -1 };
    int m_selected { 0 };
    HPEN m_pen;
    HFONT m_font;
    int m_redraws { 0 };
};

}  // namespace zrconfig
