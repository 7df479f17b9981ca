// Registration of the standard controls and the helpers they share.
#include <algorithm>
#include <cwchar>
#include <mutex>

#include "controls_internal.h"
#include "platform/commctrl_tab.h"
#include "platform/commctrl_trackbar.h"
#include "platform/web.h"
#include "common_controls_internal.h"

namespace platform::controls {

// Registers the built-in window classes during static initialisation and supplies the
// notifications, brushes, fonts, text and arrow glyphs that control procedures share. ControlBrush
// asks the parent for a brush first and falls back on SysBrush, whose cached brushes
// DrawArrowGlyph also paints with. FontLineHeight falls back on DefaultControlFont in a similar
// way. The brush cache and the default font are shared by the whole process, so a caller must not
// delete a handle that came from them.
void NotifyParent(HWND control, WORD code)
{
    HWND parent = GetParent(control);
    if (!parent) return;
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), code), ToLParam(control));
}

HBRUSH SysBrush(int colorIndex)
{
    // The cache is shared by all threads, and the lock covers both the check and the replacement,
    // so two threads cannot each make a brush for the same slot.
    static std::mutex mutex;
    static std::unordered_map<int, std::pair<COLORREF, HBRUSH>> brushes;
    std::lock_guard<std::mutex> guard(mutex);
    const COLORREF color = GetSysColor(colorIndex);
    auto& slot = brushes[colorIndex];
    // A slot remembers the colour its brush was made for. When the system colour has changed, the
    // old brush is deleted here, so fetch the brush for each use instead of storing it.
    if (!slot.second || slot.first != color) {
        if (slot.second) DeleteObject(slot.second);
        slot = { color, CreateSolidBrush(color) };
    }
    return slot.second;
}

namespace {

// The arrow head as rows of pixels, one row a step away from the tip; crisp at any size, which
// a filled polygon is not.
void FillArrow(HDC dc, const RECT& r, ArrowDirection direction, HBRUSH brush)
{
    const bool vertical = direction == ArrowDirection::Up || direction == ArrowDirection::Down;
    const int across = vertical ? r.right - r.left : r.bottom - r.top;
    // Worked example for a Down arrow in a 15 by 15 face: depth is min(5, 8, 13) = 5, centre is
    // left + 7 and start is top + 5.
    const int along = vertical ? r.bottom - r.top : r.right - r.left;
    // About a third of the face across and at most about half of it along, with room to spare.
    const int depth = std::min({ across / 3, along / 2 + 1, along - 2 });
    // A face under 3 pixels in either direction gets no arrow.
    if (depth < 1) return;
    const int centre = vertical ? r.left + (across - 1) / 2 : r.top + (across - 1) / 2;
    const int start = (vertical ? r.top : r.left) + (along - depth) / 2;
    const bool towardsStart = direction == ArrowDirection::Up || direction == ArrowDirection::Left;
    for (int step = 0; step < depth; ++step) {
        // Step 0 is the tip. Up and Left have it on the first line; Down and Right have it on the
        // last, so they count backwards.
        const int line = towardsStart ? start + step : start + depth - 1 - step;
        // FillRect leaves out the right and bottom edges, hence the + 1: a row is 2 * step + 1
        // pixels wide, 1 at the tip and 9 at step 4.
        const RECT row = vertical ? RECT { centre - step, line, centre + step + 1, line + 1 }
                                  : RECT { line, centre - step, line + 1, centre + step + 1 };
        FillRect(dc, &row, brush);
    }
}

}  // namespace

void DrawArrowGlyph(HDC dc, const RECT& r, ArrowDirection direction, bool enabled)
{
    if (enabled) {
        FillArrow(dc, r, direction, SysBrush(COLOR_BTNTEXT));
        return;
    }
    RECT light = r;
    OffsetRect(&light, 1, 1);
    // The highlight goes first, one pixel down and right; the shadow arrow then covers all but its
    // rim. The other order would hide part of the shadow arrow.
    FillArrow(dc, light, direction, SysBrush(COLOR_BTNHIGHLIGHT));
    FillArrow(dc, r, direction, SysBrush(COLOR_BTNSHADOW));
}

HBRUSH ControlBrush(HWND control, HDC hdc, UINT ctlColorMessage, int defaultColor)
{
    // The default colours are set before the parent is asked, so a parent needs to set only those
    // it wants to differ.
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(defaultColor));
    HWND parent = GetParent(control);
    const LRESULT answer =
        parent ? SendMessageW(parent, ctlColorMessage, static_cast<WPARAM>(hdc.value), ToLParam(control)) : 0;
    // A disabled control's text is grey whatever colour the parent set, as on Windows.
    if (!IsWindowEnabled(control)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    return answer ? HBRUSH(static_cast<std::uint32_t>(answer)) : SysBrush(defaultColor);
}

HFONT DefaultControlFont()
{
    // The dialog font of the original system: 宋体 at 9 points.
    static HFONT font = [] {
        LOGFONTW lf;
        // A negative height asks for character height rather than cell height; 9 points at 96 dpi
        // is 9 * 96 / 72 = 12 pixels.
        lf.lfHeight = -12;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        std::wcsncpy(lf.lfFaceName, L"宋体", LF_FACESIZE - 1);
        return CreateFontIndirectW(&lf);
    }();
    return font;
}

int FontLineHeight(HFONT font)
{
    HDC dc = GetDC(HWND());
    auto old = SelectObject(dc, font ? font : DefaultControlFont());
    TEXTMETRICW tm {};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(HWND(), dc);
    // The metrics start zeroed, so a failed query ends in the fallback of 12 and callers never get
    // a zero line height.
    return tm.tmHeight > 0 ? tm.tmHeight : 12;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)); }

std::wstring WindowText(HWND hwnd)
{
    const int n = GetWindowTextLengthW(hwnd);
    // There is room for the terminator; the resize then cuts the string to the count actually
    // copied.
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), n + 1)));
    return text;
}

namespace {

void Register(const wchar_t* name, WNDPROC proc, UINT style)
{
    WNDCLASSEXW wc;
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    platform::RegisterSystemClass(wc);
}

// The built-in classes exist as soon as the layer is loaded, as on Windows.
const bool g_registered = [] {
    // CS_DBLCLKS lets a class receive double-click messages; CS_HREDRAW and CS_VREDRAW repaint the
    // whole client area when its width or height changes.
    Register(L"Button", ButtonProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
    Register(L"Static", StaticProc, CS_DBLCLKS);
    Register(L"Edit", EditProc, CS_DBLCLKS);
    Register(L"ListBox", ListBoxProc, CS_DBLCLKS);
    Register(L"ComboBox", ComboBoxProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
    Register(L"ComboLBox", ComboLBoxProc, CS_DBLCLKS | CS_SAVEBITS);
    Register(L"ScrollBar", ScrollBarProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
    Register(UPDOWN_CLASSW, UpDownProc, CS_HREDRAW | CS_VREDRAW);
    Register(PROGRESS_CLASSW, ProgressProc, CS_HREDRAW | CS_VREDRAW);
    Register(TRACKBAR_CLASSW, TrackBarProc, CS_HREDRAW | CS_VREDRAW);
    Register(WC_TABCONTROLW, TabControlProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
    Register(WC_HEADERW, HeaderProc, CS_DBLCLKS);
    Register(WC_LISTVIEWW, ListViewProc, CS_DBLCLKS);
    Register(WC_TREEVIEWW, TreeViewProc, CS_DBLCLKS);
    Register(TOOLBARCLASSNAMEW, ToolbarProc, CS_DBLCLKS);
    Register(DATETIMEPICK_CLASSW, DateTimeProc, CS_DBLCLKS);
    Register(MONTHCAL_CLASSW, MonthCalProc, CS_DBLCLKS);
    Register(TOOLTIPS_CLASSW, ToolTipProc, CS_DBLCLKS | CS_SAVEBITS);
    Register(L"RichEdit20W", RichEditProc, CS_DBLCLKS);
    Register(L"RICHEDIT50W", RichEditProc, CS_DBLCLKS);
    Register(web::WebViewClass, WebViewProc, 0);
    return true;
}();

}  // namespace
}  // namespace platform::controls

// The classes are already registered by now, so the requested set is not read and only a null
// pointer fails.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) { return init ? TRUE : FALSE; }

