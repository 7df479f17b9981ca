// The rich edit control over the EDIT engine: the EDIT procedure keeps the text, the
// selection, typing, the clipboard and the context menu; this layer adds character formats,
// the background colour, word-wrapped lines and its own painting, hit-testing and caret place.
#include <algorithm>
#include <cwchar>
#include <map>
#include <vector>

#include "controls_internal.h"
#include "horizontal_scroll.h"
#include "platform/richedit.h"
#include "platform/window_surface.h"

namespace platform::controls {
namespace {

constexpr int kRicheditMargin = 1;

// Compared member by member, so that FormatIndex can share equal formats. color is stored even
// while autoColor makes Paint use the window text colour.
struct RichFormat {
    COLORREF color { 0 };
    bool autoColor { true };
    std::wstring face { L"宋体" };
    LONG twips { 180 };  // 9 points
    BYTE charset { DEFAULT_CHARSET };
    bool bold { false };
    bool italic { false };
    bool underline { false };
    friend bool operator==(const RichFormat&, const RichFormat&) = default;
};

// What a format draws with: its font, measured once per character.
struct Face {
    HFONT font;
    int height { 0 };
    int ascent { 0 };
    std::map<wchar_t, int> widths;
};

// One displayed line as the half-open range [start, end) of the text. The next line may start one
// or two characters past end, after a line break. y counts from the top of the text, not of the
// view, so scrolling leaves the lines valid.
struct Line {
    size_t start { 0 };
    size_t end { 0 };  // before the line break or the wrap
    int y { 0 };
    int height { 0 };
    int ascent { 0 };
};

// What this layer keeps beside the EDIT. charFormat holds one index into formats for each
// character of text, so the two are equally long whenever SyncFormats returns; lines is current
// only after Layout. The selection is not kept here but read from the EDIT each time.
struct Rich {
    std::vector<RichFormat> formats { RichFormat {} };  // [0] is the default format
    std::vector<std::uint16_t> charFormat;     // per character of the text
    std::wstring text;                         // the text the formats were last matched with
    unsigned revision { ~0u };                 // the EDIT's text revision `text` was read at
    std::vector<Face> faces;                   // per format
    COLORREF background { CLR_DEFAULT };
    DWORD eventMask { 0 };
    std::vector<Line> lines;
    int longest { 0 };  // the widest line's width
    int layoutWidth { -1 };
    bool layoutDirty { true };
    int firstLine { 0 };
    bool selecting { false };
    size_t anchor { 0 };  // where a mouse selection started
    // Made with WS_VSCROLL: the bar, hidden while every line shows, comes back when one does not.
    bool verticalBar { false };
    // Made multi-line with WS_HSCROLL: lines do not wrap, and the horizontal bar spans the
    // longest of them while one is wider than the view.
    bool horizontalBar { false };
    int scrollX { 0 };
    bool syncingBar { false };
};

StateTable<Rich> g_riches;

std::wstring CurrentText(HWND hwnd)
{
    // WM_GETTEXT also writes a terminating null, hence the extra character; the second resize cuts
    // the string to the count really copied.
    const auto n = static_cast<size_t>(EditProc(hwnd, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(n + 1, L'\0');
    text.resize(static_cast<size_t>(EditProc(hwnd, WM_GETTEXT, n + 1, reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

void Selection(HWND hwnd, size_t& start, size_t& end)
{
    DWORD s = 0, e = 0;
    EditProc(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    start = s;
    end = e;
}

// Returns the index of an equal format, adding it if there is none. The search starts at 1: a
// character given the same looks as the default must not share entry 0, or a later change of the
// default would restyle it. Indexes are 16 bits, so a full table yields 0.
std::uint16_t FormatIndex(Rich& r, const RichFormat& f)
{
    for (size_t i = 1; i < r.formats.size(); ++i)
        if (r.formats[i] == f) return static_cast<std::uint16_t>(i);
    if (r.formats.size() >= 0xFFFF) return 0;
    r.formats.push_back(f);
    return static_cast<std::uint16_t>(r.formats.size() - 1);
}

// Keeps the per-character formats in step with the EDIT's text: the unchanged head and tail
// keep theirs, inserted characters take the format of the character before them. Returns
// whether the text changed.
bool SyncFormats(HWND hwnd, Rich& r)
{
    const unsigned revision = EditTextRevision(hwnd);
    // An unchanged revision saves copying the text, so it costs little to sync before each query.
    if (revision == r.revision) return false;
    r.revision = revision;
    std::wstring now = CurrentText(hwnd);
    if (now == r.text) return false;
    size_t head = 0;
    while (head < now.size() && head < r.text.size() && now[head] == r.text[head]) ++head;
    // The tail stops at the head, so no character counts twice. From "aa" to "aaa" the head takes
    // both old characters, none is left for the tail, and one character is inserted.
    size_t tail = 0;
    while (tail < now.size() - head && tail < r.text.size() - head &&
           now[now.size() - 1 - tail] == r.text[r.text.size() - 1 - tail])
        ++tail;
    // Turning "abc" into "abXc" gives head 2, tail 1 and one inserted character with b's format.
    // Text put at the very start has nothing before it and takes the default format.
    const std::uint16_t inserted = head > 0 && head <= r.charFormat.size() ? r.charFormat[head - 1] : 0;
    std::vector<std::uint16_t> formats(r.charFormat.begin(), r.charFormat.begin() + static_cast<std::ptrdiff_t>(head));
    formats.insert(formats.end(), now.size() - head - tail, inserted);
    formats.insert(formats.end(), r.charFormat.end() - static_cast<std::ptrdiff_t>(tail), r.charFormat.end());
    r.charFormat = std::move(formats);
    r.text = std::move(now);
    r.layoutDirty = true;
    return true;
}

// Creates the font and reads its metrics on first use. The reference points into r.faces and lasts
// until that vector is resized or cleared, so it must not be kept across a change of formats.
Face& FaceOf(Rich& r, std::uint16_t index)
{
    if (r.faces.size() < r.formats.size()) r.faces.resize(r.formats.size());
    Face& face = r.faces[index];
    if (face.font) return face;
    const RichFormat& f = r.formats[index];
    LOGFONTW lf;
    // A twip is 1/1440 inch, and adding 720 rounds to the nearest pixel: at 96 dpi, 220 twips give
    // (21120 + 720) / 1440 = 15. The minus sign asks for character height rather than cell height.
    lf.lfHeight = -static_cast<LONG>((static_cast<long long>(f.twips) * platform::GetScreenDpi() + 720) / 1440);
    lf.lfWeight = f.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = f.italic;
    lf.lfUnderline = f.underline;
    lf.lfCharSet = f.charset;
    std::wcsncpy(lf.lfFaceName, f.face.c_str(), LF_FACESIZE - 1);
    face.font = CreateFontIndirectW(&lf);
    HDC dc = GetDC(HWND());
    auto old = SelectObject(dc, face.font);
    TEXTMETRICW tm {};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(HWND(), dc);
    face.height = std::max<LONG>(1, tm.tmHeight);
    face.ascent = tm.tmAscent;
    return face;
}

// Measures a character once per format and keeps the result. Layout, hit-testing, the caret and
// painting all add up these same widths, which keeps them in agreement; measuring whole strings in
// one of them could let them drift apart.
int CharWidth(Rich& r, std::uint16_t index, wchar_t ch)
{
    Face& face = FaceOf(r, index);
    auto it = face.widths.find(ch);
    if (it != face.widths.end()) return it->second;
    HDC dc = GetDC(HWND());
    auto old = SelectObject(dc, face.font);
    SIZE size {};
    GetTextExtentPoint32W(dc, &ch, 1, &size);
    SelectObject(dc, old);
    ReleaseDC(HWND(), dc);
    return face.widths[ch] = size.cx;
}

// A position past the last character, such as the caret at the end, has the default format.
std::uint16_t FormatAt(const Rich& r, size_t pos) { return pos < r.charFormat.size() ? r.charFormat[pos] : 0; }

RECT TextArea(HWND hwnd)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    InflateRect(&rc, -kRicheditMargin, -kRicheditMargin);
    return rc;
}

bool IsBreak(wchar_t ch) { return ch == L'\r' || ch == L'\n'; }

// Word-wrapped lines: a line breaks after its last space that fits, or at any character when
// none does (ideographic text has no spaces).
void Layout(HWND hwnd, Rich& r)
{
    // Picks up a changed text first, which sets layoutDirty. Code that reads lines can therefore
    // call Layout beforehand each time, and nothing is redone while text and width are the same.
    SyncFormats(hwnd, r);
    const RECT area = TextArea(hwnd);
    const int width = std::max<int>(1, area.right - area.left);
    if (!r.layoutDirty && width == r.layoutWidth) return;
    r.layoutDirty = false;
    r.layoutWidth = width;
    r.lines.clear();
    r.longest = 0;
    // The creation style decides: the bar leaving takes WS_HSCROLL away, not the long lines.
    const bool wrap = (StyleOf(hwnd) & ES_MULTILINE) && !r.horizontalBar;
    const std::wstring& t = r.text;
    int y = 0;
    size_t pos = 0;
    // Adds [start, end) below the lines so far. Height and ascent are the greatest among its
    // characters, so mixed sizes fit and share one baseline.
    auto finish = [&](size_t start, size_t end) {
        Line line { start, end, y, 0, 0 };
        int width = 0;
        for (size_t i = start; i < end; ++i) width += CharWidth(r, FormatAt(r, i), t[i]);
        r.longest = std::max(r.longest, width);
        // An empty line still runs once, to get a height: from its own line break, at the end of
        // the text from the character before, and in an empty text from the default format.
        for (size_t i = start; i < std::max(end, start + 1); ++i) {
            const Face& face = FaceOf(r, FormatAt(r, i < t.size() ? i : (i > 0 ? i - 1 : 0)));
            line.height = std::max(line.height, face.height);
            line.ascent = std::max(line.ascent, face.ascent);
        }
        r.lines.push_back(line);
        y += line.height;
    };
    for (;;) {
        size_t start = pos, lastSpace = std::wstring::npos;
        int x = 0;
        while (pos < t.size() && !IsBreak(t[pos])) {
            const int w = CharWidth(r, FormatAt(r, pos), t[pos]);
            // In a width of 50 with characters of 10, "ab cdef" overflows at e; pos goes back to
            // c, leaving "ab " and "cdef". Without a space, "abcdef" breaks before f. The test pos
            // > start lets one character through even when it is wider than the view; a line
            // without any would repeat for ever.
            if (wrap && x + w > width && pos > start) {
                if (lastSpace != std::wstring::npos) pos = lastSpace + 1;
                break;
            }
            if (t[pos] == L' ') lastSpace = pos;
            x += w;
            ++pos;
        }
        if (pos < t.size() && !IsBreak(t[pos])) {  // wrapped
            finish(start, pos);
            continue;
        }
        // An empty text passes here too, so lines has at least one entry after Layout, and PointOf
        // and CharAt rely on that.
        finish(start, pos);
        if (pos >= t.size()) break;
        pos += (t[pos] == L'\r' && pos + 1 < t.size() && t[pos + 1] == L'\n') ? 2 : 1;
        // A text ending in a break gets an empty last line, so that the caret has a place after
        // it: "ab\r\n" makes two lines, the second starting at 4.
        if (pos >= t.size()) {
            finish(pos, pos);
            break;
        }
    }
}

// Searches backwards for the last line starting at or before pos. A position at a wrap is the end
// of one line and the start of the next, and counts as the next.
int LineOf(const Rich& r, size_t pos)
{
    for (size_t i = r.lines.size(); i-- > 0;)
        if (r.lines[i].start <= pos) return static_cast<int>(i);
    return 0;
}

// Offset from the line's left edge, before scrolling. Stopping at line.end puts a position inside
// a line break at the end of its line.
int XOf(Rich& r, const Line& line, size_t pos)
{
    int x = 0;
    for (size_t i = line.start; i < std::min(pos, line.end); ++i) x += CharWidth(r, FormatAt(r, i), r.text[i]);
    return x;
}

int VisibleHeight(HWND hwnd) { const RECT a = TextArea(hwnd); return std::max<int>(1, a.bottom - a.top); }

// The y of the first visible line, by which PointOf, CharAt and Paint pass between text and view.
// The index is held to the last line, as a new layout may have fewer lines than firstLine counts
// on.
int TopY(const Rich& r) { return r.lines.empty() || r.firstLine <= 0 ? 0 : r.lines[static_cast<size_t>(std::min<int>(r.firstLine, static_cast<int>(r.lines.size()) - 1))].y; }

POINT PointOf(HWND hwnd, Rich& r, size_t pos)
{
    Layout(hwnd, r);
    const RECT area = TextArea(hwnd);
    const Line& line = r.lines[static_cast<size_t>(LineOf(r, pos))];
    return POINT { area.left - r.scrollX + XOf(r, line, pos), area.top + line.y - TopY(r) };
}

// The reverse of PointOf. A point above all lines takes the first and one below them the last, so
// a drag may leave the text.
size_t CharAt(HWND hwnd, Rich& r, POINT pt)
{
    Layout(hwnd, r);
    const RECT area = TextArea(hwnd);
    const int y = pt.y - area.top + TopY(r);
    size_t index = 0;
    while (index + 1 < r.lines.size() && r.lines[index + 1].y <= y) ++index;
    const Line& line = r.lines[index];
    int x = area.left - r.scrollX;
    for (size_t i = line.start; i < line.end; ++i) {
        const int w = CharWidth(r, FormatAt(r, i), r.text[i]);
        // The nearer edge wins: for a character 10 wide at x = 20, a point at 24 gives the
        // position before it and 25 the one after.
        if (pt.x < x + w / 2) return i;
        x += w;
    }
    return line.end;
}

HorizontalView ViewOf(HWND hwnd, const Rich& r)
{
    const RECT area = TextArea(hwnd);
    return HorizontalView { r.longest, std::max<int>(1, area.right - area.left), r.scrollX };
}

void SetVerticalBar(HWND hwnd, const Rich& r)
{
    // The page counts whole lines: one cut at the bottom still needs the bar.
    int visible = 0;
    for (size_t i = static_cast<size_t>(std::max(0, r.firstLine));
         i < r.lines.size() && r.lines[i].y + r.lines[i].height - TopY(r) <= VisibleHeight(hwnd); ++i)
        ++visible;
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // Ten lines that all show give nMax 9 and nPage 10: the page covers the whole range, and the
    // system then hides the bar.
    si.nMax = static_cast<int>(r.lines.size()) - 1;
    si.nPage = static_cast<UINT>(std::max(1, visible));
    si.nPos = r.firstLine;
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

void SyncScrollBar(HWND hwnd, Rich& r)
{
    // Showing or hiding a bar sends messages that come back here, and changes the room the
    // lines have: more rounds fit the bars to the room that is left.
    if ((!r.verticalBar && !r.horizontalBar) || r.syncingBar) return;
    r.syncingBar = true;
    // The count is bounded because a bar that appears changes the wrapping, which can in turn ask
    // for it to go; an open loop might never settle.
    for (int round = 0; round < 3; ++round) {
        const DWORD before = StyleOf(hwnd) & (WS_VSCROLL | WS_HSCROLL);
        Layout(hwnd, r);
        if (r.horizontalBar) SetHorizontalBar(hwnd, ViewOf(hwnd, r));
        if (r.verticalBar) SetVerticalBar(hwnd, r);
        if ((StyleOf(hwnd) & (WS_VSCROLL | WS_HSCROLL)) == before) break;
    }
    r.syncingBar = false;
}

// The clamp lets callers overshoot: SB_BOTTOM passes lines.size(), and a line up from the top
// passes -1.
void ScrollTo(HWND hwnd, Rich& r, int line)
{
    Layout(hwnd, r);
    const int last = std::max(0, static_cast<int>(r.lines.size()) - 1);
    line = std::clamp(line, 0, last);
    if (line == r.firstLine) return;
    r.firstLine = line;
    InvalidateRect(hwnd, nullptr, TRUE);
    SyncScrollBar(hwnd, r);
}

// After the EDIT handled a message: formats follow the text, the caret stands in the wrapped
// layout and the caret's line is in view.
void AfterEdit(HWND hwnd, Rich& r, bool keepCaretInView)
{
    // Asked for before Layout, because Layout syncs too and would use up the answer; the repaint
    // at the end would then be missed.
    const bool changed = SyncFormats(hwnd, r);
    Layout(hwnd, r);
    // A shorter text leaves no first line past its last.
    r.firstLine = std::clamp(r.firstLine, 0, std::max(0, static_cast<int>(r.lines.size()) - 1));
    size_t start = 0, end = 0;
    Selection(hwnd, start, end);
    if (keepCaretInView && !r.lines.empty()) {
        const int line = LineOf(r, end);
        if (line < r.firstLine) ScrollTo(hwnd, r, line);
        // Goes down one line at a time until the bottom of the caret's line fits, since lines can
        // differ in height. A line taller than the view ends the loop by becoming the first one.
        while (line > r.firstLine && r.lines[static_cast<size_t>(line)].y + r.lines[static_cast<size_t>(line)].height - TopY(r) > VisibleHeight(hwnd))
            ScrollTo(hwnd, r, r.firstLine + 1);
    }
    if (keepCaretInView && r.horizontalBar && !r.lines.empty()) {
        const Line& line = r.lines[static_cast<size_t>(LineOf(r, end))];
        const int x = HorizontalScrollToCaret(ViewOf(hwnd, r), XOf(r, line, end));
        if (x != r.scrollX) InvalidateRect(hwnd, nullptr, TRUE);
        r.scrollX = x;
    }
    // Comes after the scrolling, since PointOf depends on firstLine and scrollX. The caret is
    // shared between windows, so it is left alone while another one has it.
    if (platform::CaretWindow() == hwnd) {
        const POINT p = PointOf(hwnd, r, end);
        SetCaretPos(p.x, p.y);
    }
    SyncScrollBar(hwnd, r);
    if (changed) InvalidateRect(hwnd, nullptr, TRUE);
}

void Paint(HWND hwnd, Rich& r)
{
    Layout(hwnd, r);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH back = CreateSolidBrush(r.background == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : r.background);
    FillRect(dc, &client, back);
    DeleteObject(back);
    const RECT area = TextArea(hwnd);
    // Keeps partly visible lines and text scrolled sideways out of the margin.
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    SetBkMode(dc, TRANSPARENT);
    size_t selStart = 0, selEnd = 0;
    Selection(hwnd, selStart, selEnd);
    const bool showSel = GetFocus() == hwnd || (StyleOf(hwnd) & ES_NOHIDESEL);
    const int top = TopY(r);
    for (size_t l = static_cast<size_t>(std::max(0, r.firstLine)); l < r.lines.size(); ++l) {
        const Line& line = r.lines[l];
        const int y = area.top + line.y - top;
        if (y >= area.bottom) break;
        int x = area.left - r.scrollX;
        for (size_t i = line.start; i < line.end;) {
            const std::uint16_t f = FormatAt(r, i);
            size_t j = i;
            int width = 0;
            const bool selected = showSel && i >= selStart && i < selEnd;
            // A run ends where the format or the selected state changes, so selecting the middle
            // of a word in one format gives three runs. The first character meets both tests, so j
            // moves on and the outer loop ends.
            while (j < line.end && FormatAt(r, j) == f && (showSel && j >= selStart && j < selEnd) == selected) {
                width += CharWidth(r, f, r.text[j]);
                ++j;
            }
            const Face& face = FaceOf(r, f);
            const RichFormat& format = r.formats[f];
            if (selected) {
                RECT sel { x, y, x + width, y + line.height };
                HBRUSH hi = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
                FillRect(dc, &sel, hi);
                DeleteObject(hi);
            }
            auto old = SelectObject(dc, face.font);
            SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : (format.autoColor ? GetSysColor(COLOR_WINDOWTEXT) : format.color));
            // Pieces of one format keep the measured positions, so a long run never goes to
            // the text layout in one call.
            int px = x;
            for (size_t k = i; k < j;) {
                const size_t n = std::min<size_t>(j - k, 256);
                // Smaller characters are lowered to the common baseline: with a line ascent of 20
                // and a face ascent of 12, the text starts 8 pixels below the line's top.
                TextOutW(dc, px, y + line.ascent - face.ascent, r.text.data() + k, static_cast<int>(n));
                for (size_t m = k; m < k + n; ++m) px += CharWidth(r, f, r.text[m]);
                k += n;
            }
            SelectObject(dc, old);
            x += width;
            i = j;
        }
    }
    EndPaint(hwnd, &ps);
}

// dwMask says which attributes count and dwEffects whether they are on; the rest of f is kept. A
// mask of bold and italic with only the bold effect turns bold on and italic off and leaves
// underline as it was.
RichFormat Apply(RichFormat f, const CHARFORMATW& cf)
{
    if (cf.dwMask & CFM_COLOR) {
        f.autoColor = (cf.dwEffects & CFE_AUTOCOLOR) != 0;
        f.color = cf.crTextColor & 0xFFFFFF;
    }
    // wcsnlen stops at the end of the array in case the name lacks its null; an empty name keeps
    // the old face.
    if ((cf.dwMask & CFM_FACE) && cf.szFaceName[0]) f.face.assign(cf.szFaceName, wcsnlen(cf.szFaceName, LF_FACESIZE));
    if ((cf.dwMask & CFM_SIZE) && cf.yHeight > 0) f.twips = std::min<LONG>(cf.yHeight, 1440 * 100);
    if (cf.dwMask & CFM_CHARSET) f.charset = cf.bCharSet;
    if (cf.dwMask & CFM_BOLD) f.bold = (cf.dwEffects & CFE_BOLD) != 0;
    if (cf.dwMask & CFM_ITALIC) f.italic = (cf.dwEffects & CFE_ITALIC) != 0;
    if (cf.dwMask & CFM_UNDERLINE) f.underline = (cf.dwEffects & CFE_UNDERLINE) != 0;
    return f;
}

// Reports every attribute this layer keeps, whatever mask the caller had set. The members that
// only CHARFORMAT2W has are not written.
void Fill(const RichFormat& f, CHARFORMATW& cf)
{
    cf.dwMask = CFM_COLOR | CFM_FACE | CFM_SIZE | CFM_CHARSET | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE;
    cf.dwEffects = (f.autoColor ? CFE_AUTOCOLOR : 0) | (f.bold ? CFE_BOLD : 0) | (f.italic ? CFE_ITALIC : 0) |
                   (f.underline ? CFE_UNDERLINE : 0);
    cf.crTextColor = f.autoColor ? GetSysColor(COLOR_WINDOWTEXT) : f.color;
    cf.yHeight = f.twips;
    cf.bCharSet = f.charset;
    // At most LF_FACESIZE - 1 characters are copied next, so the zeroed last one ends even a name
    // that fills the array.
    std::fill(std::begin(cf.szFaceName), std::end(cf.szFaceName), L'\0');
    std::wcsncpy(cf.szFaceName, f.face.c_str(), LF_FACESIZE - 1);
}

// cbSize tells which structure the caller has. CHARFORMAT2W begins with the members of
// CHARFORMATW, so both can be used through the smaller type; any other size is refused.
bool FormatSizeOk(const CHARFORMATW* cf)
{
    return cf && (cf->cbSize == sizeof(CHARFORMATW) || cf->cbSize == sizeof(CHARFORMAT2W));
}

LRESULT SetCharFormat(HWND hwnd, Rich& r, WPARAM which, const CHARFORMATW* cf)
{
    if (!FormatSizeOk(cf)) return FALSE;
    SyncFormats(hwnd, r);
    if (which & SCF_ALL) {
        // Each character's own format is altered, so differences outside the mask survive.
        for (auto& f : r.charFormat) f = FormatIndex(r, Apply(r.formats[f], *cf));
        r.formats[0] = Apply(r.formats[0], *cf);
    } else if (which & SCF_SELECTION) {
        size_t start = 0, end = 0;
        Selection(hwnd, start, end);
        for (size_t i = start; i < end && i < r.charFormat.size(); ++i)
            r.charFormat[i] = FormatIndex(r, Apply(r.formats[r.charFormat[i]], *cf));
    } else {
        // The default format is what text without a format of its own shows.
        r.formats[0] = Apply(r.formats[0], *cf);
    }
    r.faces.clear();
    r.layoutDirty = true;
    InvalidateRect(hwnd, nullptr, TRUE);
    // Other sizes can move line breaks and the caret, so both are placed anew, but the view is not
    // scrolled to the caret.
    AfterEdit(hwnd, r, false);
    return TRUE;
}

LRESULT RicheditHandle(HWND hwnd, Rich& r, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT: Paint(hwnd, r); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
        r.layoutDirty = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        AfterEdit(hwnd, r, false);
        return 0;
    case EM_SETCHARFORMAT: return SetCharFormat(hwnd, r, wp, reinterpret_cast<const CHARFORMATW*>(lp));
    case EM_GETCHARFORMAT: {
        auto* cf = reinterpret_cast<CHARFORMATW*>(lp);
        if (!FormatSizeOk(cf)) return 0;
        SyncFormats(hwnd, r);
        size_t start = 0, end = 0;
        Selection(hwnd, start, end);
        // A selection of mixed formats is answered with the format of its first character; at the
        // end of the text that is the default.
        Fill(r.formats[wp == SCF_DEFAULT ? 0 : FormatAt(r, start)], *cf);
        return cf->dwMask;
    }
    case EM_SETBKGNDCOLOR: {
        const COLORREF old = r.background == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : r.background;
        r.background = wp ? CLR_DEFAULT : static_cast<COLORREF>(lp) & 0xFFFFFF;
        InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case EM_SETEVENTMASK: {
        const DWORD old = r.eventMask;
        r.eventMask = static_cast<DWORD>(lp);
        return old;
    }
    case EM_GETEVENTMASK: return r.eventMask;
    case EM_AUTOURLDETECT: return 0;
    case EM_EXLIMITTEXT: return EditProc(hwnd, EM_LIMITTEXT, lp > 0 ? static_cast<WPARAM>(lp) : 0x10000, 0);
    case EM_EXGETSEL: {
        auto* range = reinterpret_cast<CHARRANGE*>(lp);
        size_t start = 0, end = 0;
        Selection(hwnd, start, end);
        if (range) *range = CHARRANGE { static_cast<LONG>(start), static_cast<LONG>(end) };
        return 0;
    }
    case EM_EXSETSEL: {
        const auto* range = reinterpret_cast<const CHARRANGE*>(lp);
        if (!range) return 0;
        EditProc(hwnd, EM_SETSEL, static_cast<WPARAM>(range->cpMin), range->cpMax);
        AfterEdit(hwnd, r, true);
        // Read back from the EDIT, so the result is the end it really set rather than the one
        // asked for.
        size_t start = 0, end = 0;
        Selection(hwnd, start, end);
        return static_cast<LRESULT>(end);
    }
    case EM_GETTEXTRANGE: {
        auto* range = reinterpret_cast<TEXTRANGEW*>(lp);
        if (!range || !range->lpstrText) return 0;
        SyncFormats(hwnd, r);
        const size_t size = r.text.size();
        // In a text of 5, a range of 3 to 10 becomes 3 to 5 and copies two characters. A negative
        // cpMax means the end of the text, and one between zero and cpMin gives an empty string.
        // The caller's buffer needs room for the null as well.
        const size_t from = std::min(static_cast<size_t>(std::max<LONG>(0, range->chrg.cpMin)), size);
        const size_t to = range->chrg.cpMax < 0 ? size : std::clamp(static_cast<size_t>(range->chrg.cpMax), from, size);
        std::copy(r.text.begin() + static_cast<std::ptrdiff_t>(from), r.text.begin() + static_cast<std::ptrdiff_t>(to), range->lpstrText);
        range->lpstrText[to - from] = L'\0';
        return static_cast<LRESULT>(to - from);
    }
    // Lines are counted in this layer's wrapped layout, so the EDIT is not asked.
    case EM_GETLINECOUNT: Layout(hwnd, r); return static_cast<LRESULT>(r.lines.size());
    case EM_GETFIRSTVISIBLELINE: return r.firstLine;
    case EM_LINEFROMCHAR: {
        Layout(hwnd, r);
        size_t start = 0, end = 0;
        Selection(hwnd, start, end);
        // Going through int makes 0xFFFFFFFF read as -1; a negative position asks for the line
        // where the selection starts.
        const auto pos = static_cast<std::intptr_t>(static_cast<int>(wp));
        return LineOf(r, pos < 0 ? start : std::min(static_cast<size_t>(pos), r.text.size()));
    }
    case EM_LINEINDEX: {
        Layout(hwnd, r);
        size_t start = 0, end = 0;
        Selection(hwnd, start, end);
        // Here a negative number asks for the line at the selection's end, and a line past the
        // last is answered with -1.
        const int line = static_cast<int>(wp) < 0 ? LineOf(r, end) : static_cast<int>(wp);
        return line < static_cast<int>(r.lines.size()) ? static_cast<LRESULT>(r.lines[static_cast<size_t>(line)].start) : -1;
    }
    case EM_POSFROMCHAR: {
        // The rich edit's form: wParam receives the point, lParam is the character.
        auto* out = reinterpret_cast<POINT*>(wp);
        if (!out) return 0;
        SyncFormats(hwnd, r);
        *out = PointOf(hwnd, r, std::min(static_cast<size_t>(std::max<LPARAM>(0, lp)), r.text.size()));
        return 0;
    }
    case EM_CHARFROMPOS: {
        const auto* pt = reinterpret_cast<const POINT*>(lp);
        return pt ? static_cast<LRESULT>(CharAt(hwnd, r, *pt)) : 0;
    }
    case WM_VSCROLL: {
        Layout(hwnd, r);
        // An estimate from the height of the first line, as others may differ: 200 pixels and a
        // line of 16 give 12. It is never below one, so paging moves even in a tiny view.
        const int page = std::max(1, VisibleHeight(hwnd) / std::max(1, r.lines.empty() ? 1 : r.lines.front().height));
        switch (LOWORD(wp)) {
        case SB_LINEUP: ScrollTo(hwnd, r, r.firstLine - 1); break;
        case SB_LINEDOWN: ScrollTo(hwnd, r, r.firstLine + 1); break;
        case SB_PAGEUP: ScrollTo(hwnd, r, r.firstLine - page); break;
        case SB_PAGEDOWN: ScrollTo(hwnd, r, r.firstLine + page); break;
        case SB_TOP: ScrollTo(hwnd, r, 0); break;
        case SB_BOTTOM: ScrollTo(hwnd, r, static_cast<int>(r.lines.size())); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: ScrollTo(hwnd, r, static_cast<short>(HIWORD(wp))); break;
        default: break;
        }
        return 0;
    }
    case WM_HSCROLL: {
        if (!r.horizontalBar) return 0;
        Layout(hwnd, r);
        const int x = HorizontalScrollTarget(ViewOf(hwnd, r), LOWORD(wp), HIWORD(wp), CharWidth(r, 0, L'x'));
        if (x == r.scrollX) return 0;
        r.scrollX = x;
        InvalidateRect(hwnd, nullptr, TRUE);
        // The caret follows the scrolled text, but the view must not be pulled back to it, or the
        // bar could not scroll the caret out of sight.
        AfterEdit(hwnd, r, false);
        return 0;
    }
    case EM_LINESCROLL: ScrollTo(hwnd, r, r.firstLine + static_cast<int>(lp)); return TRUE;
    case WM_MOUSEWHEEL: ScrollTo(hwnd, r, r.firstLine - GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA * 3); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (GetFocus() != hwnd) SetFocus(hwnd);
        // The click is resolved in this layer's layout, and the EDIT is given only the resulting
        // selection.
        const size_t at = CharAt(hwnd, r, POINT { GET_X_LPARAM(lp), GET_Y_LPARAM(lp) });
        size_t start = 0, end = 0;
        Selection(hwnd, start, end);
        (void)end;
        // With Shift the selection extends from its present start instead of beginning at the
        // clicked character.
        r.anchor = (wp & MK_SHIFT) ? start : at;
        EditProc(hwnd, EM_SETSEL, r.anchor, static_cast<LPARAM>(at));
        r.selecting = true;
        SetCapture(hwnd);
        AfterEdit(hwnd, r, true);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (r.selecting && GetCapture() == hwnd) {
            const size_t at = CharAt(hwnd, r, POINT { GET_X_LPARAM(lp), GET_Y_LPARAM(lp) });
            EditProc(hwnd, EM_SETSEL, r.anchor, static_cast<LPARAM>(at));
            AfterEdit(hwnd, r, true);
        }
        return 0;
    case WM_LBUTTONUP:
        if (r.selecting) {
            // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED back to this handler.
            r.selecting = false;
            if (GetCapture() == hwnd) ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED: r.selecting = false; return 0;
    case WM_SETCURSOR:
        if (LOWORD(static_cast<std::uintptr_t>(lp)) == HTCLIENT) {
            SetCursor(LoadCursorW(HINSTANCE(), IDC_IBEAM));
            return TRUE;
        }
        return DefWindowProcW(hwnd, msg, wp, lp);
    default: {
        // A new text shows from its start.
        if (msg == WM_SETTEXT) r.scrollX = 0;
        const LRESULT result = EditProc(hwnd, msg, wp, lp);
        // While the frame is measured the bars stay: showing or hiding one now would leave the
        // client area measured for the frame before.
        if (msg == WM_NCCALCSIZE) return result;
        // The message may have destroyed the window and r with it, so the table is asked before r
        // is used. The view follows the caret only for keys and inserted text; a query must not
        // scroll.
        if (g_riches.Find(hwnd)) AfterEdit(hwnd, r, msg == WM_CHAR || msg == WM_KEYDOWN || msg == WM_IME_CHAR || msg == EM_REPLACESEL);
        return result;
    }
    }
}

}  // namespace

LRESULT RichEditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE) {
        // Made before the EDIT sees the message, so that messages sent from inside EditProc
        // already find the state.
        Rich* made = g_riches.Create(hwnd);
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lp);
        made->verticalBar = cs && (cs->style & WS_VSCROLL);
        made->horizontalBar = cs && (cs->style & ES_MULTILINE) && (cs->style & WS_HSCROLL);
        const LRESULT result = EditProc(hwnd, msg, wp, lp);
        LeaveEditScrollBar(hwnd);
        if (Rich* r = g_riches.Find(hwnd)) SyncFormats(hwnd, *r);
        return result;
    }
    if (msg == WM_NCDESTROY) {
        if (Rich* r = g_riches.Find(hwnd))
            for (Face& face : r->faces)
                if (face.font) DeleteObject(face.font);
        // Erased before the EDIT handles the message: whatever it sends from then on finds no
        // state and goes to EditProc alone.
        g_riches.Erase(hwnd);
        return EditProc(hwnd, msg, wp, lp);
    }
    Rich* r = g_riches.Find(hwnd);
    if (!r) return EditProc(hwnd, msg, wp, lp);
    return RicheditHandle(hwnd, *r, msg, wp, lp);
}

}  // namespace platform::controls
