// What the message boxes and fading notices share of their text: the lines of a text, the text
// runs of the JSON form, the run fonts, line measuring and drawing, and the bound on a box's size.
#pragma once

#include <string>
#include <vector>

#include "platform/wingdi.h"
#include "sdk/json/value.h"

namespace zrctrls {

// Longer lines are cut: at 260 characters in the second generation's boxes, at 799 in the
// first's.
inline constexpr std::size_t MessageLineChars = 260;
inline constexpr std::size_t LongLineChars = 799;
// The largest run font, in pixels either way; the platform draws none larger.
inline constexpr int RunFontLimit = 2000;

// The lines of `text` split at line feeds, counted as the SDK's field functions count them (an
// empty text has none, a trailing line feed adds none, a leading one is not counted although
// it starts an empty first line), each cut to `lineChars`.
std::vector<std::wstring> MessageLines(const std::wstring& text, std::size_t lineChars = MessageLineChars);

// One run of the JSON form: {"text", "Size", "Weight", "Fonts", "Color"}.
struct TextRun {
    std::vector<std::wstring> lines;
    int size { 0 };
    int weight { 0 };
    std::wstring face;
    COLORREF color { 0 };
};
// The runs of a list, in order; anything but a list has none. A missing or ill-typed member
// reads as 0 or the empty text, as a missing one does.
std::vector<TextRun> ReadTextRuns(const Json::Value& runs, std::size_t lineChars = MessageLineChars);

// A font of `height` pixels (bounded to RunFontLimit either way), the weight and face, ANSI
// character set, Swiss family, other attributes default. The caller deletes it.
HFONT CreateRunFont(double height, int weight, const std::wstring& face);

// The lines measured in the DC's present font: the widest raises `widest`, each adds its
// height and `gap` to `height`.
void MeasureLines(HDC dc, const std::vector<std::wstring>& lines, LONG& widest, LONG& height, int gap = 0);
// Each line from (x, y) down in its own measured rectangle, vertically centred in edit-control
// mode, `gap` below each; lines from `bottom` on are not drawn. Answers the y below the last
// line drawn.
int DrawLines(HDC dc, const std::vector<std::wstring>& lines, int x, int y, int bottom, int gap = 0);

// Selects a font for its lifetime and deletes it afterwards.
class RunFontScope {
public:
    RunFontScope(HDC dc, HFONT font);
    ~RunFontScope();
    RunFontScope(const RunFontScope&) = delete;
    RunFontScope& operator=(const RunFontScope&) = delete;

private:
    HDC m_dc;
    HFONT m_font;
    platform::AnyGdiObject m_old;
};

// A box's window size no larger than the work area of the monitor nearest `window`: taller
// boxes would hide their buttons and outgrow what the window system can show.
SIZE FitWorkArea(HWND window, SIZE size);

}  // namespace zrctrls
