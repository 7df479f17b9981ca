// Texts, numbers, icons and bitmaps placed at bars, the fixed text, and the alert sound, mail and
// alert text of the formula output renderer.
#include <cstdio>
#include <cwchar>
#include <string>

#include "FormulaDraw.h"
#include "charts/component/AlertMail.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/layers/FormulaGdiCache.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/Folders.h"

namespace {

// A name from a formula file: it must stay in its folder, so no separators, no "..", no
// leading dot (which would reach hidden files or the current folder) and no drive.
bool FormulaTextsSafeName(const std::wstring& name)
{
    return platform::IsSafeFileName(name) && name[0] != L'.' && name.find(L"..") == std::wstring::npos;
}

std::wstring FormulaTextsText(const CalcParam& p) { return AnsiToWide(p.TextOrEmpty()); }

// The parameter k of the further values: column 1, row k.
const CalcParam& FormulaTextsParameter(const FormulaDrawCall& call, int k) { return call.Value(1, k); }

// Loads at the file's own size. The result is null when the file cannot be loaded, and otherwise
// belongs to the caller, who deletes it.
HBITMAP FormulaTextsLoad(const std::wstring& path)
{
    return static_cast<HBITMAP>(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                                           LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

HBITMAP FormulaTextsLoadBitmap(const std::wstring& name)
{
    if (!FormulaTextsSafeName(name)) return nullptr;
    std::wstring file = name;
    // The extension is added when ".bmp" occurs nowhere in the name: "arrow" becomes "arrow.bmp",
    // and "arrow.bmp" stays as it is.
    if (name.find(L".bmp") == std::wstring::npos) file += L".bmp";
    return FormulaTextsLoad(platform::JoinPath(platform::GetCfgFolder(), L"Bmp/" + file));
}

HBITMAP FormulaTextsLoadIcon(const CalcParam& number)
{
    // The number is held to 1 to 14. As unsigned, a negative one becomes very large, so -3 gives
    // 14 while 0 gives 1.
    auto n = static_cast<unsigned>(CalcParamAsInt(number));
    if (n < 2) n = 1;
    else if (n > 13) n = 14;
    return FormulaTextsLoad(platform::JoinPath(platform::GetCfgFolder(), L"Icon/Icon" + std::to_wstring(n) + L".bmp"));
}

// A copy of the current font with the face "宋体" at `points`; null for 255 (the current
// font stays).
HFONT FormulaTextsFont(HDC dc, int points)
{
    if (points == 255) return nullptr;
    LOGFONTW font {};
    GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font);
    std::wcsncpy(font.lfFaceName, L"宋体", LF_FACESIZE - 1);
    // wcsncpy writes no terminator when it fills its limit, so the last place is set explicitly.
    font.lfFaceName[LF_FACESIZE - 1] = 0;
    // A negative height asks for character height rather than cell height. At 96 dots per inch 12
    // points give -16. The caller deletes the font.
    font.lfHeight = -(GetDeviceCaps(dc, LOGPIXELSY) * points / 72);
    return CreateFontIndirectW(&font);
}

// What one bar places: a text when isText is set, else a bitmap. The bitmap is not freed by this
// struct; FormulaDrawPlaced deletes it after drawing.
struct FormulaTextsObject {
    HBITMAP bitmap { nullptr };
    bool transparent { false };
    std::wstring text;
    bool isText { false };
};

// Measures the object, aligns it to (x, y), holds it to the plot and draws it. Kind 13 ignores the
// position and goes to the plot's top left corner.
void FormulaTextsDrawObject(FormulaDrawCall& call, int kind, const FormulaTextsObject& object, int x, int y, int d)
{
    HDC dc = call.dc;
    const RECT& plot = call.plot;
    const _outputdata& line = *call.line;
    HFONT font = nullptr;
    HGDIOBJ oldFont = nullptr;
    int w = 0, h = 0;
    if (object.isText) {
        // The font is selected before measuring, since the size depends on it.
        font = FormulaTextsFont(dc, line.fontSize);
        if (font) oldFont = SelectObject(dc, font);
        SIZE size {};
        GetTextExtentPoint32W(dc, object.text.c_str(), static_cast<int>(object.text.size()), &size);
        w = size.cx;
        h = size.cy;
    } else {
        BITMAP info {};
        if (!GetObjectW(object.bitmap, sizeof info, &info)) return;
        w = info.bmWidth;
        h = info.bmHeight;
    }
    int left = 0, top = 0;
    if (kind == 13) {
        left = plot.left;
        top = plot.top;
    } else {
        const bool text = object.isText;
        // Text keeps a small distance from the bar and bitmaps touch it. A text 40 wide at x = 200
        // starts at 180 when centred, at 158 on the left side and at 203 on the right.
        switch (line.halign) {
        case 1: left = x - w / 2; break;
        case 2: left = text ? x - w - 2 : x - w; break;
        default: left = text ? x + 3 : x; break;
        }
        switch (line.valign) {
        case 0: top = text ? y + 3 : y; break;
        case 2: top = text ? y - h - 2 : y - h; break;
        default: top = y - h / 2; break;
        }
        // Rows grow downwards, so a positive d moves the object up.
        top -= d;
    }
    RECT box { left, top, left + w, top + h };
    if (box.left < plot.left) box.left = plot.left;
    if (box.top < plot.top) box.top = plot.top;
    if (box.right > plot.right) box.right = plot.right;
    if (box.bottom > plot.bottom) box.bottom = plot.bottom;
    if (object.isText) {
        if (!object.text.empty()) {
            SetTextColor(dc, call.HasColour() ? call.Colour() : call.DefaultColour());
            SetBkMode(dc, TRANSPARENT);
            // Text uses just the corner of the box: one that would begin left of or above the plot
            // starts at the edge, and its width is not cut.
            TextOutW(dc, box.left, box.top, object.text.c_str(), static_cast<int>(object.text.size()));
        }
        if (font) {
            // The old font goes back first, because a font still selected in a device context must
            // not be deleted.
            SelectObject(dc, oldFont);
            DeleteObject(font);
        }
        return;
    }
    // Nothing of the bitmap is left inside the plot, or it has no size.
    if (box.right <= box.left || box.bottom <= box.top) return;
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, object.bitmap);
    const int cw = box.right - box.left, ch = box.bottom - box.top;
    if (object.transparent)
        TransparentBlt(dc, box.left, box.top, cw, ch, memory, 0, 0, cw, ch, RGB(255, 0, 255));
    else
        BitBlt(dc, box.left, box.top, cw, ch, memory, 0, 0, SRCCOPY);
    // The bitmap is released from the memory context so that the caller can delete it.
    SelectObject(memory, old);
    DeleteDC(memory);
}

std::wstring FormulaTextsNumber(const FormulaDrawCall& call, int j)
{
    int decimals = CalcParamToInt(call.Value(2, 0));
    // 255 stands for the item's own number of decimals; the result is then held to 0 to 20.
    if (decimals == 255) decimals = call.item.Deci;
    if (decimals < 0) decimals = 0;
    if (decimals > 20) decimals = 20;
    // The largest double has 309 digits before the point. With a sign, the point and 20 decimals
    // that makes 331 characters, which fits.
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, CalcParamToDouble(call.Value(1, j)));
    return AnsiToWide(text);
}

}  // namespace

// Builds the object for each bar by kind, hands it to FormulaTextsDrawObject and frees its bitmap.
// Bitmap and icon settings come from fixed rows of column 1, while numbers and texts are read from
// the bar's own row.
void FormulaDrawPlaced(FormulaDrawCall& call, int kind)
{
    if (!call.PerBarReady() || !call.ScaleReady()) return;
    const int count = static_cast<int>(call.line->count);
    const int end = call.DrawEnd();
    FormulaDrawCall::Matcher match(call, call.context.firstIndex);
    for (int i = call.DrawBegin(); i < end; ++i) {
        const int j = match.At(i);
        if (j < 0) continue;
        double v = 0;
        int x = 0, y = 0;
        // Kind 13 needs neither a value nor a position, just a bar within the output's count.
        if (kind == 13) {
            if (j >= count) continue;
        } else if (!call.Number(0, j, v) || !call.Row(v, y) || !call.XB(i, x)) {
            continue;
        }
        FormulaTextsObject object;
        int d = 0;
        switch (kind) {
        case 13:
            if (CalcParamIsTrue(FormulaTextsParameter(call, 0)))
                object.bitmap = FormulaTextsLoadBitmap(FormulaTextsText(FormulaTextsParameter(call, 1)));
            break;
        case 14:
            object.bitmap = FormulaTextsLoadBitmap(FormulaTextsText(FormulaTextsParameter(call, 0)));
            d = CalcParamToInt(FormulaTextsParameter(call, 1));
            break;
        case 16:
            object.bitmap = FormulaTextsLoadIcon(FormulaTextsParameter(call, 0));
            object.transparent = true;
            d = CalcParamToInt(FormulaTextsParameter(call, 1));
            break;
        case 19:
            object.isText = true;
            object.text = FormulaTextsNumber(call, j);
            break;
        default:
            object.isText = true;
            object.text = FormulaTextsText(call.Value(1, j));
            d = CalcParamToInt(call.Value(2, 0));
            break;
        }
        // An empty text of kind 21 becomes a 3 x 3 square: at (100,50) with d = 0 it covers
        // columns 99 to 101 and rows 49 to 51.
        if (kind == 21 && object.text.empty()) {
            HBRUSH brush = call.HasColour() ? GetFormulaBrush(call.Colour()) : call.ui->brushes.commonInverse;
            const RECT square { x - 1, y - d - 1, x + 2, y - d + 2 };
            FillRect(call.dc, &square, brush);
        } else if (object.isText || object.bitmap) {
            FormulaTextsDrawObject(call, kind, object, x, y, d);
        }
        // The bitmap is loaded anew for each bar, so it is deleted within the same turn.
        if (object.bitmap) DeleteObject(object.bitmap);
        // Kind 13 appears once for the whole plot, so the first bar that gets this far ends the
        // loop.
        if (kind == 13) break;
    }
}

// Draws one text for the whole plot when parameter 0 is true. It needs no bar, so the readiness
// checks of the other drawers are absent.
void FormulaDrawFixedText(FormulaDrawCall& call)
{
    if (!call.line || !CalcParamIsTrue(FormulaTextsParameter(call, 0))) return;
    const std::wstring text = FormulaTextsText(FormulaTextsParameter(call, 1));
    const int mode = CalcParamToInt(FormulaTextsParameter(call, 2));
    const RECT& plot = call.plot;
    RECT box = plot;
    // Mode 5 places the text by fractions of the plot: from 10 to 410, a fraction of 0.25 starts
    // it at column 110. The right and bottom edges stay those of the plot.
    if (mode == 5) {
        const double fx = CalcParamToDouble(FormulaTextsParameter(call, 3));
        const double fy = CalcParamToDouble(FormulaTextsParameter(call, 4));
        int dx = 0, dy = 0;
        FormulaToPixel((plot.right - plot.left) * fx, dx);
        FormulaToPixel((plot.bottom - plot.top) * fy, dy);
        box.left = plot.left + dx;
        box.top = plot.top + dy;
    }
    HDC dc = call.dc;
    LOGFONTW logFont = call.ui->fonts.graphIndex.logFont;
    // A size of 255 keeps the height of the graph index font.
    if (call.line->fontSize != 255) logFont.lfHeight = -(GetDeviceCaps(dc, LOGPIXELSY) * call.line->fontSize / 72);
    HFONT font = CreateFontIndirectW(&logFont);
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    // DrawText honours vertical centring and bottom alignment for single lines alone, so the flag
    // is set for all modes.
    UINT flags = DT_SINGLELINE;
    switch (mode) {
    case 1: flags |= DT_VCENTER | DT_LEFT; break;
    case 2: flags |= DT_VCENTER | DT_RIGHT; break;
    case 3: flags |= DT_TOP | DT_CENTER; break;
    case 4: flags |= DT_BOTTOM | DT_CENTER; break;
    case 5: flags |= DT_TOP | DT_LEFT; break;
    default: flags |= DT_VCENTER | DT_CENTER; break;
    }
    SetTextColor(dc, call.HasColour() ? call.Colour() : call.DefaultColour());
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, flags);
    if (font) {
        SelectObject(dc, oldFont);
        DeleteObject(font);
    }
}

void FormulaPlayAlertSound(FormulaDrawCall& call)
{
    // The parameters lie in the further values, so these must exist before the condition is read.
    if (!call.line || !call.line->further || call.line->furtherLength == 0) return;
    if (!CalcParamIsTrue(FormulaTextsParameter(call, 0))) return;
    const std::wstring name = FormulaTextsText(FormulaTextsParameter(call, 1));
    // Only the program's sound folder: a name may not climb out of it or start with a dot.
    if (!FormulaTextsSafeName(name)) return;
    const std::wstring path = platform::JoinPath(GetModuleDirectory(), L"sound/" + name);
    // SND_ASYNC returns at once, so drawing does not wait for the sound. No record is kept here of
    // an earlier alert: each call with a true condition starts the sound.
    PlaySoundW(path.c_str(), nullptr, SND_ASYNC | SND_FILENAME);
}

// Passes the second and third parameters on as they are, without widening them. As with the sound,
// nothing here remembers that a mail was already sent.
void FormulaSendAlertMail(FormulaDrawCall& call)
{
    if (!call.line || !call.line->further || call.line->furtherLength == 0 || !call.ui) return;
    if (!CalcParamIsTrue(FormulaTextsParameter(call, 0))) return;
    zrgraph::SendAlertMail(FormulaTextsParameter(call, 1).TextOrEmpty(), FormulaTextsParameter(call, 2).TextOrEmpty());
}

void FormulaDrawAlertText(FormulaDrawCall& call)
{
    const _outputdata* line = call.line;
    // The last value of the output decides, so a condition that was true on earlier bars shows
    // nothing. The test for a count of 0 has to come first, or the row would be -1.
    if (!line || line->count == 0 || !CalcParamIsTrue(call.Value(0, static_cast<int>(line->count) - 1))) return;
    HDC dc = call.dc;
    HGDIOBJ oldFont = call.ui->fonts.infoCode.font ? SelectObject(dc, call.ui->fonts.infoCode.font) : nullptr;
    const COLORREF oldColour = SetTextColor(dc, call.ui->colors.name);
    RECT box = call.plot;
    DrawTextW(dc, L"条件触发，请注意！", -1, &box, DT_VCENTER | DT_CENTER);
    // Colour and font are put back, so later text in this device context is not affected.
    SetTextColor(dc, oldColour);
    if (oldFont) SelectObject(dc, oldFont);
}
