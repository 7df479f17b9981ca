/*
 * Measures, places, paints and fades a notice box. MeasureNotice gives the bare text size,
 * PlaceNotice adds the surround and sizes the window, and PaintNotice draws with the same fonts
 * and run gaps as were measured. Any change to a font or gap must therefore be made in both the
 * measuring and the painting. StartFading sets the first alpha and the timers, and FadeTo applies
 * a later alpha.
 */
#include "dialogs/NoticeSteps.h"

#include <algorithm>

#include "dialogs/MessageText.h"
#include "platform/module.h"
#include "platform/winuser_dc.h"

namespace zrctrls {
namespace {

constexpr wchar_t TextFace[] = L"宋体";
constexpr int TextHeight = 14;
constexpr int RunGap = 16;
constexpr int TextLeft = 60;
constexpr int TextTop = 20;
constexpr LONG LeastWidth = 180;
constexpr LONG ExtraWidth = 110;
constexpr LONG ExtraHeight = 40;

}  // namespace

SIZE MeasureNotice(HWND box, const NoticeBody& body)
{
    SIZE size {};
    HDC dc = ::GetDC(box);
    if (!dc) return size;
    if (body.jsonForm) {
        // Null runs are replaced by a default value, which is no list and so gives no runs. Each
        // TextRun owns its strings, so none refers back to the JSON value.
        for (const TextRun& run : ReadTextRuns(body.runs ? *body.runs : Json::Value(), body.lineChars)) {
            RunFontScope font(dc, CreateRunFont(run.size, run.weight, run.face));
            MeasureLines(dc, run.lines, size.cx, size.cy);
            // The gap follows the last run too: two runs of one 14 pixel line each make 14 + 16 +
            // 14 + 16 = 60.
            size.cy += RunGap;
        }
    } else {
        // The scope ends with this branch, so the font is out of the DC before the DC is released.
        RunFontScope font(dc, CreateRunFont(TextHeight, FW_NORMAL, TextFace));
        MeasureLines(dc, MessageLines(body.text, body.lineChars), size.cx, size.cy);
    }
    ::ReleaseDC(box, dc);
    return size;
}

void PaintNotice(HDC dc, const RECT& client, const NoticeBody& body)
{
    ::SetBkMode(dc, TRANSPARENT);
    int y = TextTop;
    if (body.jsonForm) {
        for (const TextRun& run : ReadTextRuns(body.runs ? *body.runs : Json::Value(), body.lineChars)) {
            // Stops before a font is created for a run that would start below the client area.
            if (y >= client.bottom) break;
            RunFontScope font(dc, CreateRunFont(run.size, run.weight, run.face));
            ::SetTextColor(dc, run.color);
            y = DrawLines(dc, run.lines, TextLeft, y, client.bottom) + RunGap;
        }
        return;
    }
    RunFontScope font(dc, CreateRunFont(TextHeight, FW_NORMAL, TextFace));
    ::SetTextColor(dc, body.color);
    DrawLines(dc, MessageLines(body.text, body.lineChars), TextLeft, y, client.bottom);
}

// A measured 100 x 14 becomes 180 + 110 = 290 by 14 + 40 = 54. Centring comes last because it
// depends on the final size.
void PlaceNotice(CWnd& box, SIZE measured)
{
    const SIZE size =
        FitWorkArea(box.m_hWnd, SIZE { std::max(measured.cx, LeastWidth) + ExtraWidth, measured.cy + ExtraHeight });
    box.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    box.CenterWindow();
}

SetLayeredAttributesFn LayeredAttributesOf(HMODULE user32)
{
    if (!user32) return nullptr;
    return reinterpret_cast<SetLayeredAttributesFn>(::GetProcAddress(user32, "SetLayeredWindowAttributes"));
}

// The style is toggled, so the box must not have it yet; a second call would take it off again. It
// must be on before the alpha is set, as the call works on layered windows only. With lastTimer 3
// and stepMs 50 the timers have periods of 50, 100 and 150 ms, and each repeats until killed.
void StartFading(CWnd& box, HMODULE user32, int alpha, UINT_PTR lastTimer, UINT stepMs)
{
    ::SetWindowLongW(box.m_hWnd, GWL_EXSTYLE, static_cast<LONG>(box.GetExStyle() ^ WS_EX_LAYERED));
    if (const SetLayeredAttributesFn set = LayeredAttributesOf(user32)) set(box.m_hWnd, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
    for (UINT_PTR id = 1; id <= lastTimer; ++id) box.SetTimer(id, static_cast<UINT>(id * stepMs));
}

void FadeTo(HWND box, HMODULE user32, int alpha)
{
    if (const SetLayeredAttributesFn set = LayeredAttributesOf(user32))
        set(box, 0, static_cast<BYTE>(std::clamp(alpha, 0, 255)), LWA_COLORKEY | LWA_ALPHA);
}

}  // namespace zrctrls
