// CPPToolTip: the HTML tool-tip kit's pop-up (window class "CPPToolTip"), a topmost tool window
// owned by another that shows the markup of its one tool (TipHtml.h) on a background of up to
// three colours, with an optional pointer. It hides when its timer 261 fires; a click on a link
// sends message 1280 with the link's text (a wide text pointer in wParam) to its receiver.
//
// Threads: the user-interface thread.
#pragma once

#include <string>
#include <vector>

#include "platform/wintypes.h"
#include "pptooltip/TipHtml.h"

namespace pptooltip {

inline constexpr UINT_PTR HideTimerId = 261;
inline constexpr UINT LinkClickMsg = 0x400 + 256;  // 1280
inline constexpr int DefaultMargin = 12;
inline constexpr const wchar_t* ToolTipClassName = L"CPPToolTip";

}  // namespace pptooltip

class CPPToolTip {
public:
    CPPToolTip() = default;
    ~CPPToolTip();
    CPPToolTip(const CPPToolTip&) = delete;
    CPPToolTip& operator=(const CPPToolTip&) = delete;

    // Makes the hidden pop-up owned by `owner`; false when it could not be made.
    bool Create(HWND owner);
    HWND GetSafeHwnd() const { return m_hwnd; }

    void SetMargins(int cx, int cy);
    void SetNotify(HWND receiver) { m_receiver = receiver; }
    // The top, middle and bottom of the background's gradient.
    void SetColorBk(COLORREF top, COLORREF middle, COLORREF bottom);
    // The single tool: the window the tip is about and its markup.
    void AddTool(HWND tool, const std::wstring& html);
    bool HasTool() const { return m_tool != HWND(); }
    // A pointer of `width` × `height` at `distance` from the balloon's left; 0 × 0 is none.
    void SetPointer(int width, int height, int distance);
    // The tip's whole size, pointer included.
    SIZE GetTooltipSize();
    // With a pointer, its point is at `point` (screen) and the balloon below it; without one,
    // `point` is the balloon's lower left corner.
    void ShowHelpTooltip(POINT point);
    // Hides the tip; one made to go when it hides destroys its window as well.
    void HideTooltip();
    void SetDestroyOnHide(bool destroy) { m_destroyOnHide = destroy; }
    bool IsVisible() const;
    // Starts the timer after which the tip hides.
    void StartHideTimer(UINT milliseconds);

    // Where each link's text sits in the window, for hit tests.
    struct LinkArea {
        RECT rect;
        std::wstring href;
    };
    const std::vector<LinkArea>& LinkAreas() const { return m_links; }
    COLORREF BackgroundTop() const { return m_colors[0]; }

private:
    static LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Measures (and with `hdc` draws) the runs; the size of the text block.
    SIZE Layout(HDC hdc, bool draw);
    void Paint(HDC hdc);
    void OnClick(POINT point);

    HWND m_hwnd {};
    HWND m_receiver {};
    HWND m_tool {};
    std::vector<pptooltip::TipRun> m_runs;
    std::vector<LinkArea> m_links;
    int m_marginX { pptooltip::DefaultMargin };
    int m_marginY { pptooltip::DefaultMargin };
    COLORREF m_colors[3] { RGB(255, 255, 225), RGB(255, 255, 225), RGB(255, 255, 225) };
    int m_pointerWidth { 0 };
    int m_pointerHeight { 0 };
    int m_pointerDistance { 0 };
    bool m_destroyOnHide { false };
};
