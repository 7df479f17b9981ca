// The crosshair of the K-line, trend and tick charts: two one-pixel lines through the mouse
// point (or a point the chart sets), drawn with an inverting pen and erased by copying the two
// strips back from the chart's back buffer, so a move never repaints the chart.
// A plain object owned by its chart; user-interface thread.
#pragma once

#include <functional>

#include "platform/wingdi.h"
#include "platform/winuser.h"

class CBaseUI;

class CrossCursor {
public:
    using ShowCallback = std::function<void(bool shown, bool wasShown)>;
    using ModeCallback = std::function<void(int mode)>;

    void GetPoint(POINT* point) const;
    void Show(bool shown);
    void SetMode(int mode);
    void Update(HDC dc, const RECT* rect);
    // As Update, with the line ends converted by the element (the chart draws into its buffer).
    void MoveTo(HDC dc, const RECT* rect, CBaseUI* element);
    // The remembered lines again, after the chart repainted its buffer.
    void DrawOnElement(HDC dc, CBaseUI* element);
    void Erase(HDC dc);
    void Redraw(HDC dc, const RECT* rect);
    // Redraw on a device context of the window, with the remembered rect.
    void Refresh();
    void SetShowCallback(ShowCallback callback) { m_showCallback = std::move(callback); }
    void SetModeCallback(ModeCallback callback) { m_modeCallback = std::move(callback); }
    void ReleaseCallbacks();

    bool m_shown { false };
    bool m_enabled { true };
    POINT m_last { -1, -1 };
    POINT m_set { -1, -1 };
    HWND m_hwnd {};
    // Not owned; nothing is drawn without one.
    HPEN* m_pen { nullptr };
    RECT m_vertical {};  // x1, y1, x2, y2
    RECT m_horizontal {};
    RECT m_rect {};
    HDC m_backBuffer {};
    POINT m_backOrigin { 0, 0 };
    // 1 follows the mouse pointer; anything else uses the set point.
    int m_mode { 1 };

private:
    bool Place(const RECT* rect);
    void DrawLines(HDC dc, RECT vertical, RECT horizontal);

    ShowCallback m_showCallback;
    ModeCallback m_modeCallback;
};
