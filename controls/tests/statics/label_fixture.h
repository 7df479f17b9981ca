// A host window that answers the labels' questions (the static colour brush, the look
// generation) and reading helpers for captured label pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "controls/VKTCtrlConfig2.h"
#include "platform/afx/afxgdi.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "window_fixture.h"

namespace labeltest {

namespace hl = platform::headless;

// Paints its client area in `face`; answers WM_CTLCOLORSTATIC with `brush` when set, and the
// look-version query with `generation`.
class AnsweringHost : public CWnd {
public:
    // The variable is set before CreateEx so that the window is created headless. m_face is
    // initialised before the body runs, so an erase message sent during creation already finds its
    // colour. The popup has no border, so width and height are also the client size.
    AnsweringHost(int width, int height, COLORREF face = RGB(255, 255, 255)) : m_face(face)
    {
        setenv("VEKO_HEADLESS", "1", 1);
        CreateEx(0, AfxDefaultWndClass(), L"host", WS_POPUP | WS_VISIBLE, 0, 0, width, height, HWND(), HMENU());
    }
    // Destroys the window while this class's WindowProc is still in place, and before the brush
    // that it hands out. The pump then clears leftover messages, so they do not reach the next
    // test.
    ~AnsweringHost() override
    {
        if (m_hWnd) DestroyWindow();
        if (m_brush) ::DeleteObject(m_brush);
        hl::PumpUntilIdle();
    }

    // The host owns the brush and frees the one before it. Labels are not repainted by this, so a
    // test has to invalidate them itself.
    void AnswerBrush(COLORREF color)
    {
        if (m_brush) ::DeleteObject(m_brush);
        m_brush = ::CreateSolidBrush(color);
    }
    LRESULT generation { 0 };
    // Goes up with each WM_CTLCOLORSTATIC, which lets a test tell whether a label asked again.
    int colourQuestions { 0 };

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UiVersionQueryMsg) return generation;
        if (message == WM_CTLCOLORSTATIC) {
            ++colourQuestions;
            // Answered without the base class; until AnswerBrush is called there is no brush to
            // give.
            return static_cast<LRESULT>(m_brush.value);
        }
        if (message == WM_ERASEBKGND) {
            RECT client;
            ::GetClientRect(m_hWnd, &client);
            // Made and deleted within one erase, so nothing is left over. wParam carries the DC,
            // and TRUE reports that the background is done.
            const HBRUSH face = ::CreateSolidBrush(m_face);
            ::FillRect(HDC(static_cast<std::uint32_t>(wParam)), &client, face);
            ::DeleteObject(face);
            return TRUE;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    COLORREF m_face;
    HBRUSH m_brush;
};

// Pixels are stored row by row with red in bits 16 to 23 and blue lowest, the reverse of a
// COLORREF: 0xC8DCF0 becomes RGB(200, 220, 240). The coordinates must lie inside the picture.
inline COLORREF At(const platform::PixelBuffer& shot, int x, int y)
{
    const std::uint32_t p = shot.pixels[static_cast<std::size_t>(y) * shot.width + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// Pending paint messages are handled first; otherwise the capture could show the state before the
// last change.
inline platform::PixelBuffer Shot(HWND hwnd)
{
    hl::PumpUntilIdle();
    return hl::CaptureWindow(hwnd);
}

// Columns holding at least one pixel of `color`.
inline std::vector<int> ColumnsWith(const platform::PixelBuffer& shot, COLORREF color)
{
    // The outer loop runs over x, so the list is ascending and its front and back are the extent
    // of the colour. The break enters a column once; a colour that is absent gives an empty list.
    std::vector<int> columns;
    for (int x = 0; x < shot.width; ++x)
        for (int y = 0; y < shot.height; ++y)
            if (At(shot, x, y) == color) {
                columns.push_back(x);
                break;
            }
    return columns;
}

// Columns holding any pixel other than `background`.
inline std::vector<int> InkColumns(const platform::PixelBuffer& shot, COLORREF background)
{
    // Softened glyph edges count as ink too, unlike in ColumnsWith, which needs the exact colour.
    std::vector<int> columns;
    for (int x = 0; x < shot.width; ++x)
        for (int y = 0; y < shot.height; ++y)
            if (At(shot, x, y) != background) {
                columns.push_back(x);
                break;
            }
    return columns;
}

// Rows holding any pixel other than `background`.
inline int InkRows(const platform::PixelBuffer& shot, COLORREF background)
{
    // Returns how many rows have ink, not where they are; the break keeps a row from counting
    // twice.
    int rows = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (At(shot, x, y) != background) {
                ++rows;
                break;
            }
    return rows;
}

// Compares exact colours, so blended edge pixels are not included.
inline int CountOf(const platform::PixelBuffer& shot, COLORREF color)
{
    int count = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) count += At(shot, x, y) == color;
    return count;
}

}  // namespace labeltest
