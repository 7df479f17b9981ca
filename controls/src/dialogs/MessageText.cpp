/*
 * Turns message text and JSON text runs into cut lines, then measures and draws them with GDI.
 * MessageLines does the splitting for plain text and for each run that ReadTextRuns reads.
 * MeasureLines and DrawLines both size a line through LineExtent with the font selected at the
 * time, so the same font must be selected for both or the drawing won't fit the measured size.
 */
#include "dialogs/MessageText.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "platform/winuser.h"
#include "sdk/util/JsonGetters.h"

namespace zrctrls {

// The count is fixed before any splitting and bounds the loop. "A\nB\n" has two separators and
// ends in one, so it gives 2 + 0 lines, "A" and "B". "\nA\nB" counts one separator, since the scan
// starts at index 1, and gives an empty line and "A".
std::vector<std::wstring> MessageLines(const std::wstring& text, std::size_t lineChars)
{
    std::vector<std::wstring> lines;
    if (text.empty()) return lines;
    std::size_t separators = 0;
    for (std::size_t i = 1; i < text.size(); ++i) separators += text[i] == L'\n';
    const std::size_t count = separators + (text.back() == L'\n' ? 0 : 1);
    std::size_t start = 0;
    while (lines.size() < count) {
        // Without a further line feed find answers npos, which min turns into the text's end.
        const std::size_t end = std::min(text.find(L'\n', start), text.size());
        lines.push_back(text.substr(start, std::min(end - start, lineChars)));
        start = end + 1;
    }
    return lines;
}

std::vector<TextRun> ReadTextRuns(const Json::Value& runs, std::size_t lineChars)
{
    std::vector<TextRun> out;
    if (!runs.isArray()) return out;
    for (Json::ArrayIndex i = 0; i < runs.size(); ++i) {
        const Json::Value& run = runs[i];
        TextRun r;
        r.lines = MessageLines(JsonGetWString(run, L"text", L""), lineChars);
        r.size = JsonGetInt(run, L"Size", 0);
        r.weight = JsonGetInt(run, L"Weight", 0);
        r.face = JsonGetWString(run, L"Fonts", L"");
        r.color = static_cast<COLORREF>(JsonGetInt(run, L"Color", 0));
        out.push_back(std::move(r));
    }
    return out;
}

HFONT CreateRunFont(double height, int weight, const std::wstring& face)
{
    LOGFONTW font {};
    // clamp can't bound a NaN, so a height that isn't finite becomes 0, which lets GDI choose its
    // default height.
    const double bounded = std::isfinite(height) ? std::clamp(height, -double(RunFontLimit), double(RunFontLimit)) : 0;
    font.lfHeight = static_cast<LONG>(std::lround(bounded));
    font.lfWeight = std::clamp(weight, 0, 1000);
    font.lfCharSet = ANSI_CHARSET;
    font.lfPitchAndFamily = FF_SWISS;
    // At most LF_FACESIZE - 1 characters are copied into the zeroed structure, so the last one
    // stays as the terminator even for a longer name.
    std::wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return ::CreateFontIndirectW(&font);
}

namespace {

SIZE LineExtent(HDC dc, const std::wstring& line)
{
    SIZE size {};
    ::GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
    return size;
}

}  // namespace

// Adds to what the caller passes in, so both totals must start at zero and can run on over several
// runs.
void MeasureLines(HDC dc, const std::vector<std::wstring>& lines, LONG& widest, LONG& height, int gap)
{
    for (const std::wstring& line : lines) {
        const SIZE extent = LineExtent(dc, line);
        widest = std::max(widest, extent.cx);
        height += extent.cy + gap;
    }
}

int DrawLines(HDC dc, const std::vector<std::wstring>& lines, int x, int y, int bottom, int gap)
{
    for (const std::wstring& line : lines) {
        // A long text costs nothing beyond what shows.
        if (y >= bottom) break;
        const SIZE extent = LineExtent(dc, line);
        RECT r { x, y, x + extent.cx, y + extent.cy };
        ::DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &r, DT_EDITCONTROL | DT_VCENTER);
        y += extent.cy + gap;
    }
    return y;
}

RunFontScope::RunFontScope(HDC dc, HFONT font) : m_dc(dc), m_font(font), m_old(::SelectObject(dc, font)) {}

// The old font goes back first, because a font must not be deleted while a DC has it selected.
RunFontScope::~RunFontScope()
{
    ::SelectObject(m_dc, m_old);
    ::DeleteObject(m_font);
}

SIZE FitWorkArea(HWND window, SIZE size)
{
    MONITORINFO info {};
    // GetMonitorInfoW fails unless cbSize is set beforehand.
    info.cbSize = sizeof info;
    RECT work {};
    if (::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &info)) work = info.rcWork;
    else ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // An empty work area, as when both queries fail, leaves the size unbounded.
    if (work.right > work.left) size.cx = std::min<LONG>(size.cx, work.right - work.left);
    if (work.bottom > work.top) size.cy = std::min<LONG>(size.cy, work.bottom - work.top);
    return size;
}

}  // namespace zrctrls
