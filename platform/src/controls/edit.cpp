// The EDIT control: single- and multi-line text with a caret, a selection, one level of undo,
// the clipboard, and the change notifications Windows sends.
#include <algorithm>
#include <cwctype>
#include <vector>

#include "controls_internal.h"
#include "horizontal_scroll.h"
#include "platform/winmenu.h"

namespace platform::controls {
namespace {

constexpr size_t kDefaultLimit = 0x7FFF;      // what an edit accepts before EM_LIMITTEXT
constexpr size_t kLargestLimit = 0x7FFFFFFE;  // what EM_LIMITTEXT 0 stands for
constexpr int kMargin = 1;

// All state of one edit lives here, keyed by window in g_edits. Positions are indexes into `text`,
// with 0 <= anchor, caret <= text.size(); the anchor stays put while the caret moves, so either
// may be the larger. Code that shortens `text` must bring both back in range, and code that
// changes it once the edit is in use must raise `revision`, or the measured width goes stale.
struct Edit {
    std::wstring text;
    size_t anchor { 0 };
    size_t caret { 0 };
    size_t limit { kDefaultLimit };
    std::wstring undoText;
    // Anchor and caret as they stood beside `undoText`; Undo swaps all three with the live values,
    // so they have to be saved together.
    size_t undoAnchor { 0 };
    size_t undoCaret { 0 };
    bool canUndo { false };
    bool modified { false };
    bool focused { false };
    bool selecting { false };
    wchar_t passwordChar { 0 };
    HFONT font;
    RECT formatRect;
    bool formatRectSet { false };
    // Index of the line drawn at the top of the format rectangle. It counts for multi-line edits
    // only; painting and hit testing take 0 on a single-line one.
    int firstLine { 0 };
    // Pixels by which the text is shifted to the left. Drawing subtracts it from x and hit testing
    // adds it back, so both must use the same value.
    int scrollX { 0 };
    std::wstring balloonText;
    unsigned revision { 0 };  // counts the changes of `text`
    // Windows keeps the mode an edit was created in: ES_MULTILINE added later shows in the
    // style but changes nothing.
    bool multiline { false };
    bool syncsScrollBar { true };  // off under a rich edit, which counts its own wrapped lines
    // Made multi-line with WS_HSCROLL: the horizontal bar follows the longest line, and leaves
    // while every line fits.
    bool horizontalBar { false };
    // The widest line's width, kept for the text revision, font and password character it was
    // measured with: measuring every line at every redraw would be slow on long texts.
    struct Measure {
        // Starts at a value that a new edit's revision of 0 does not match, so the first request
        // always measures.
        unsigned revision { ~0u };
        HFONT font;
        wchar_t passwordChar { 0 };
        int longest { 0 };
    } measured;
};

StateTable<Edit> g_edits;

// Goes by the mode stored at creation. The style bit is read only for a window that has no state
// in the table.
bool Multi(HWND hwnd)
{
    const Edit* e = g_edits.Find(hwnd);
    return e ? e->multiline : (StyleOf(hwnd) & ES_MULTILINE) != 0;
}

size_t SelStart(const Edit& e) { return std::min(e.anchor, e.caret); }
size_t SelEnd(const Edit& e) { return std::max(e.anchor, e.caret); }

// Line starts: a line ends at "\n" (the "\r" before it is not shown).
std::vector<size_t> LineStarts(const std::wstring& text)
{
    // The first line starts at 0 even in an empty text, so the result is never empty and callers
    // may index it freely. "ab\r\ncd" gives {0, 4}, and a text ending in "\n" gets one more,
    // empty, line.
    std::vector<size_t> starts { 0 };
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == L'\n') starts.push_back(i + 1);
    return starts;
}

// Returns the position after the last shown character of the line that begins at `start`, leaving
// out "\r\n" or a lone "\n". For "ab\r\ncd" and start 0 the "\n" is at 3 and the result is 2.
size_t LineEnd(const std::wstring& text, size_t start)
{
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) return text.size();
    // The test end > start keeps an empty line from looking at the character before it, which
    // belongs to the line above or, at position 0, does not exist.
    return (end > start && text[end - 1] == L'\r') ? end - 1 : end;
}

int LineOf(const std::vector<size_t>& starts, size_t pos)
{
    return static_cast<int>(std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin()) - 1;
}

// The area text is laid out in: the rectangle given by EM_SETRECT if there is one, else the client
// area less the margin. It is worked out on each call, so it follows the window's size without
// being told.
RECT FormatRect(HWND hwnd, const Edit& e)
{
    if (e.formatRectSet) return e.formatRect;
    RECT r;
    GetClientRect(hwnd, &r);
    InflateRect(&r, -kMargin, 0);
    if (!Multi(hwnd)) r.top += kMargin;
    return r;
}

int LineHeight(const Edit& e) { return FontLineHeight(e.font); }

// Replaces each character by the password character, one for one, so an index into the line is
// also an index into what is shown. Widths must be taken from this string, not from the real text.
std::wstring Shown(const Edit& e, const std::wstring& line)
{
    return e.passwordChar ? std::wstring(line.size(), e.passwordChar) : line;
}

// Long lines are measured and drawn in pieces, so a megabyte of text never goes to the text
// layout in one call.
constexpr size_t kPiece = 1024;

int PieceWidth(HDC dc, const wchar_t* text, size_t count)
{
    SIZE size {};
    GetTextExtentPoint32W(dc, text, static_cast<int>(count), &size);
    return size.cx;
}

// Width of the first `count` characters of `line` in the edit's font.
int EditTextWidth(HDC dc, const Edit& e, const std::wstring& line, size_t count)
{
    if (count == 0) return 0;
    // Cuts the line before masking it, so that only the asked-for prefix is copied. The pieces
    // begin at the same offsets as in DrawRun for a whole line, which keeps caret and glyphs in
    // step.
    const std::wstring shown = Shown(e, line.substr(0, count));
    int width = 0;
    for (size_t at = 0; at < shown.size(); at += kPiece)
        width += PieceWidth(dc, shown.data() + at, std::min(kPiece, shown.size() - at));
    return width;
}

// Draws `text` from x, leaving out the pieces that fall wholly outside [left, right).
void DrawRun(HDC dc, int x, int y, const std::wstring& text, int left, int right)
{
    for (size_t at = 0; at < text.size() && x < right; at += kPiece) {
        const size_t count = std::min(kPiece, text.size() - at);
        const int width = PieceWidth(dc, text.data() + at, count);
        // A piece left of the area is still measured, as the next one starts where it ends; only
        // the drawing is skipped. The loop ends at the first piece that starts at or past `right`.
        if (x + width > left) TextOutW(dc, x, y, text.data() + at, static_cast<int>(count));
        x += width;
    }
}

// Holds a screen device context with the edit's font selected, for measuring outside of painting.
// The destructor puts the old font back before it releases the context, so the edit's font does
// not stay selected in it.
struct MeasureDc {
    explicit MeasureDc(const Edit& e) : dc(GetDC(HWND())) { old = SelectObject(dc, e.font ? e.font : DefaultControlFont()); }
    ~MeasureDc()
    {
        SelectObject(dc, old);
        ReleaseDC(HWND(), dc);
    }
    HDC dc;
    platform::AnyGdiObject old;
};

// Gives the character boundary nearest to x, where x counts from the start of the line. With
// characters 8 pixels wide, x = 11 passes the first midpoint, 4, but lies below the second, (8 +
// 16) / 2 = 12, so the result is 1. An x beyond the last midpoint gives the line's end.
size_t CharFromX(const Edit& e, const std::wstring& line, int x)
{
    MeasureDc m(e);
    int previous = 0;
    for (size_t i = 1; i <= line.size(); ++i) {
        const int w = EditTextWidth(m.dc, e, line, i);
        if (x < (previous + w) / 2) return i - 1;
        previous = w;
    }
    return line.size();
}

size_t CharFromPoint(HWND hwnd, const Edit& e, POINT pt)
{
    const RECT fr = FormatRect(hwnd, e);
    const auto starts = LineStarts(e.text);
    int line = Multi(hwnd) ? e.firstLine + (pt.y - fr.top) / std::max(1, LineHeight(e)) : 0;
    // Points above the first or below the last line count as on that line, so the index below is
    // always valid.
    line = std::clamp(line, 0, static_cast<int>(starts.size()) - 1);
    const size_t start = starts[static_cast<size_t>(line)];
    const std::wstring text = e.text.substr(start, LineEnd(e.text, start) - start);
    return start + CharFromX(e, text, pt.x - fr.left + e.scrollX);
}

int VisibleLines(HWND hwnd, const Edit& e)
{
    const RECT fr = FormatRect(hwnd, e);
    // Counts whole lines only, but at least one, so that paging and scrolling to the caret still
    // work in a field lower than a line.
    return std::max(1, static_cast<int>(fr.bottom - fr.top) / std::max(1, LineHeight(e)));
}

// Scrolls so that the caret is inside the format rectangle.
void ScrollToCaret(HWND hwnd, Edit& e)
{
    const auto starts = LineStarts(e.text);
    const int line = LineOf(starts, e.caret);
    if (Multi(hwnd)) {
        const int visible = VisibleLines(hwnd, e);
        if (line < e.firstLine) e.firstLine = line;
        else if (line >= e.firstLine + visible) e.firstLine = line - visible + 1;
    }
    const size_t start = starts[static_cast<size_t>(line)];
    const std::wstring text = e.text.substr(start, LineEnd(e.text, start) - start);
    MeasureDc m(e);
    const int x = EditTextWidth(m.dc, e, text, e.caret - start);
    const RECT fr = FormatRect(hwnd, e);
    // The first field of the view is 0 here, where ViewOf gives the longest line's width; this way
    // moving the caret does not ask for every line to be measured.
    e.scrollX = HorizontalScrollToCaret(HorizontalView { 0, std::max<int>(1, fr.right - fr.left), e.scrollX }, x);
}

int LongestLineWidth(Edit& e)
{
    Edit::Measure& m = e.measured;
    // All three inputs must match for the kept width to hold. Anything new that changes how text
    // is measured has to join this test and the struct.
    if (m.revision == e.revision && m.font == e.font && m.passwordChar == e.passwordChar) return m.longest;
    MeasureDc dc(e);
    int longest = 0;
    for (const size_t start : LineStarts(e.text)) {
        const size_t count = LineEnd(e.text, start) - start;
        longest = std::max(longest, EditTextWidth(dc.dc, e, e.text.substr(start, count), count));
    }
    m = Edit::Measure { e.revision, e.font, e.passwordChar, longest };
    return longest;
}

int FormatWidth(HWND hwnd, const Edit& e)
{
    const RECT fr = FormatRect(hwnd, e);
    // At least 1, so that a format rectangle that is empty or turned inside out does not yield a
    // page of zero or less.
    return std::max<int>(1, fr.right - fr.left);
}

// Takes the edit as non-const because asking for the longest line may refresh the kept
// measurement.
HorizontalView ViewOf(HWND hwnd, Edit& e) { return HorizontalView { LongestLineWidth(e), FormatWidth(hwnd, e), e.scrollX }; }

// A multi-line edit with WS_VSCROLL keeps its scroll bar on its lines; while all lines fit
// the bar stays, disabled, as Windows' edit shows it. The horizontal bar goes first, as
// showing or hiding it changes the height the lines have.
void SyncScrollBar(HWND hwnd, Edit& e)
{
    if (!e.syncsScrollBar || !Multi(hwnd)) return;
    if (e.horizontalBar) SetHorizontalBar(hwnd, ViewOf(hwnd, e));
    if (!(StyleOf(hwnd) & WS_VSCROLL)) return;
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMax = static_cast<int>(LineStarts(e.text).size()) - 1;
    // The range is the line indexes 0 to count - 1 and the page is the number of whole visible
    // lines, so the bar's position is directly a value for firstLine.
    si.nPage = static_cast<UINT>(VisibleLines(hwnd, e));
    si.nPos = e.firstLine;
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

// The system caret stands where the next character goes.
POINT CaretPoint(HWND hwnd, const Edit& e);

void PlaceCaret(HWND hwnd, const Edit& e)
{
    // There is one system caret, so it is moved only while it belongs to this window; otherwise
    // another window's caret would jump.
    if (!e.focused || platform::CaretWindow() != hwnd) return;
    const POINT p = CaretPoint(hwnd, e);
    SetCaretPos(p.x, p.y);
}

// Each change to text, selection, scrolling or font that should show ends here: it invalidates the
// whole client area, then brings scroll bar and caret in line with the state. The state is looked
// up by window, so one that has none is just invalidated.
void EditRedraw(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, TRUE);
    if (Edit* e = g_edits.Find(hwnd)) {
        SyncScrollBar(hwnd, *e);
        PlaceCaret(hwnd, *e);
    }
}

// Overwrites the single undo level, so it must run before the text is touched and only for a
// change that will really happen; otherwise the earlier step is lost for nothing.
void SaveUndo(Edit& e)
{
    e.undoText = e.text;
    e.undoAnchor = e.anchor;
    e.undoCaret = e.caret;
    e.canUndo = true;
}

// Puts `insert` in place of the selection, cut to the limit when `limited`. Notifies as a
// change of the text does. Returns false when nothing changed.
bool ReplaceSelection(HWND hwnd, Edit& e, std::wstring insert, bool limited, bool undoable = true)
{
    const size_t start = SelStart(e), end = SelEnd(e);
    // What stays once the selection is gone; the limit is checked against this. With limit 10, 8
    // characters, 2 of them selected, and 6 to insert, 6 remain and the insert is cut to 4.
    const size_t remaining = e.text.size() - (end - start);
    bool truncated = false;
    if (limited && remaining + insert.size() > e.limit) {
        // The text may already be over the limit, as SetText does not apply it and EM_LIMITTEXT
        // does not trim. The comparison keeps the unsigned subtraction from wrapping around, and
        // then nothing is inserted.
        insert.resize(e.limit > remaining ? e.limit - remaining : 0);
        truncated = true;
    }
    // Leaves before SaveUndo, so an attempt that changes nothing keeps the undo step and the
    // modified flag. EN_MAXTEXT still goes out if the limit was the cause.
    if (start == end && insert.empty()) {
        if (truncated) NotifyParent(hwnd, EN_MAXTEXT);
        return false;
    }
    if (undoable) SaveUndo(e);
    e.text.replace(start, end - start, insert);
    ++e.revision;
    e.anchor = e.caret = start + insert.size();
    e.modified = true;
    ScrollToCaret(hwnd, e);
    // EN_UPDATE comes when the text has changed but before the redraw is asked for, EN_CHANGE
    // after it. Parents may rely on this order, and Undo keeps the same one.
    NotifyParent(hwnd, EN_UPDATE);
    EditRedraw(hwnd);
    NotifyParent(hwnd, EN_CHANGE);
    if (truncated) NotifyParent(hwnd, EN_MAXTEXT);
    return true;
}

// `extend` leaves the anchor where it is, so the selection grows or shrinks; without it the
// selection collapses to the new caret. Positions past the end are brought back to it.
void MoveCaret(HWND hwnd, Edit& e, size_t pos, bool extend)
{
    e.caret = std::min(pos, e.text.size());
    if (!extend) e.anchor = e.caret;
    ScrollToCaret(hwnd, e);
    EditRedraw(hwnd);
}

// The text a paste inserts: a single-line edit takes the first line only.
std::wstring PasteText(HWND hwnd)
{
    std::wstring text = platform::ClipboardText();
    if (!Multi(hwnd)) {
        const size_t br = text.find_first_of(L"\r\n");
        if (br != std::wstring::npos) text.resize(br);
    }
    return text;
}

bool ReadOnly(HWND hwnd) { return (StyleOf(hwnd) & ES_READONLY) != 0; }

void Copy(HWND hwnd, const Edit& e)
{
    // A password edit never gives its text to the clipboard, and an empty selection leaves the
    // clipboard's content as it is.
    if (e.passwordChar || SelStart(e) == SelEnd(e)) return;
    platform::SetClipboardText(hwnd, e.text.substr(SelStart(e), SelEnd(e) - SelStart(e)));
}

void Cut(HWND hwnd, Edit& e)
{
    // The password test is repeated here although Copy has it too: without it the selection would
    // be deleted after Copy had refused to save it.
    if (ReadOnly(hwnd) || e.passwordChar) return;
    Copy(hwnd, e);
    ReplaceSelection(hwnd, e, L"", false);
}

void Paste(HWND hwnd, Edit& e)
{
    // Nothing to paste leaves the selection alone, as on Windows.
    if (ReadOnly(hwnd) || !IsClipboardFormatAvailable(CF_UNICODETEXT)) return;
    ReplaceSelection(hwnd, e, PasteText(hwnd), true);
}

void Undo(HWND hwnd, Edit& e)
{
    if (!e.canUndo || ReadOnly(hwnd)) return;
    // Undo is itself undoable, as Windows' single level of undo swaps the two texts.
    std::swap(e.text, e.undoText);
    // The swap goes around ReplaceSelection, so the revision has to be raised here as well, or the
    // horizontal bar would keep the old text's width.
    ++e.revision;
    std::swap(e.anchor, e.undoAnchor);
    std::swap(e.caret, e.undoCaret);
    e.anchor = std::min(e.anchor, e.text.size());
    e.caret = std::min(e.caret, e.text.size());
    e.modified = true;
    ScrollToCaret(hwnd, e);
    NotifyParent(hwnd, EN_UPDATE);
    EditRedraw(hwnd);
    NotifyParent(hwnd, EN_CHANGE);
}

// A single-line edit without ES_AUTOHSCROLL takes no more text than it can show.
bool FitsWithoutScrolling(HWND hwnd, const Edit& e, const std::wstring& insert)
{
    // Only TypeChar asks this question; Paste and EM_REPLACESEL are held by the character limit
    // alone.
    if (Multi(hwnd) || (StyleOf(hwnd) & ES_AUTOHSCROLL)) return true;
    std::wstring after = e.text;
    // Measures the text as it would be after the insert, with the selection already gone, so that
    // typing over selected text in a full field can still succeed.
    after.replace(SelStart(e), SelEnd(e) - SelStart(e), insert);
    MeasureDc m(e);
    const RECT fr = FormatRect(hwnd, e);
    return EditTextWidth(m.dc, e, after, after.size()) <= fr.right - fr.left;
}

void TypeChar(HWND hwnd, Edit& e, wchar_t ch)
{
    const DWORD style = StyleOf(hwnd);
    switch (ch) {
    // Control characters come before the read-only test, so that select all and copy work in a
    // read-only edit. Cut, Paste and Undo check for it themselves.
    case 0x01: e.anchor = 0; MoveCaret(hwnd, e, e.text.size(), true); return;  // Ctrl+A
    case 0x03: Copy(hwnd, e); return;
    case 0x16: Paste(hwnd, e); return;
    case 0x18: Cut(hwnd, e); return;
    case 0x1A: Undo(hwnd, e); return;
    default: break;
    }
    if (style & ES_READONLY) return;
    if (ch == VK_BACK) {
        if (SelStart(e) == SelEnd(e)) {
            if (e.caret == 0) return;
            size_t from = e.caret - 1;
            // "\r\n" is removed as one character; taking only the "\n" would leave a stray "\r" in
            // the text. For "ab\r\n" with the caret at 4, `from` goes to 3 and then 2.
            if (from > 0 && e.text[from] == L'\n' && e.text[from - 1] == L'\r') --from;
            // Deletion works by selecting the character and replacing the selection. As the undo
            // step is saved afterwards, undoing a backspace brings the character back selected.
            e.anchor = from;
        }
        ReplaceSelection(hwnd, e, L"", false);
        return;
    }
    if (ch == L'\r' || ch == L'\n') {
        // Either character is stored as the pair "\r\n", the line break the caret keys and
        // deletion treat as one unit.
        if (Multi(hwnd)) ReplaceSelection(hwnd, e, L"\r\n", true);
        return;
    }
    if (ch == L'\t' && !Multi(hwnd)) return;
    // Drops the remaining control characters; a tab gets this far only in a multi-line edit, where
    // it is inserted as text.
    if (ch < L' ' && ch != L'\t') return;
    // The digit test and the case conversion below apply to typed characters; pasted text does not
    // pass through here.
    if ((style & ES_NUMBER) && !(ch >= L'0' && ch <= L'9')) {
        MessageBeep(0);
        return;
    }
    if (style & ES_UPPERCASE) ch = static_cast<wchar_t>(std::towupper(ch));
    if (style & ES_LOWERCASE) ch = static_cast<wchar_t>(std::towlower(ch));
    const std::wstring insert(1, ch);
    if (!FitsWithoutScrolling(hwnd, e, insert)) {
        MessageBeep(0);
        return;
    }
    ReplaceSelection(hwnd, e, insert, true);
}

size_t LineStartOf(const std::wstring& text, size_t pos)
{
    const auto starts = LineStarts(text);
    return starts[static_cast<size_t>(LineOf(starts, pos))];
}

void KeyDown(HWND hwnd, Edit& e, int key)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const auto starts = LineStarts(e.text);
    const int line = LineOf(starts, e.caret);
    auto lineStart = [&](int l) { return starts[static_cast<size_t>(l)]; };
    switch (key) {
    case VK_LEFT: {
        // Without Shift, an arrow key on a selection only collapses it to the side the arrow
        // points to and does not step further.
        if (!shift && SelStart(e) != SelEnd(e)) return MoveCaret(hwnd, e, SelStart(e), false);
        size_t pos = e.caret;
        if (pos > 0) --pos;
        // Keeps the caret from stopping between "\r" and "\n". In "ab\r\ncd" Left from 4 goes to
        // 2, and Right from 2 goes to 4.
        if (pos > 0 && e.text[pos] == L'\n' && e.text[pos - 1] == L'\r') --pos;
        return MoveCaret(hwnd, e, pos, shift);
    }
    case VK_RIGHT: {
        if (!shift && SelStart(e) != SelEnd(e)) return MoveCaret(hwnd, e, SelEnd(e), false);
        size_t pos = e.caret;
        if (pos < e.text.size()) pos += (e.text[pos] == L'\r' && pos + 1 < e.text.size() && e.text[pos + 1] == L'\n') ? 2 : 1;
        return MoveCaret(hwnd, e, pos, shift);
    }
    case VK_HOME: return MoveCaret(hwnd, e, ctrl ? 0 : lineStart(line), shift);
    case VK_END: return MoveCaret(hwnd, e, ctrl ? e.text.size() : LineEnd(e.text, lineStart(line)), shift);
    case VK_UP:
    case VK_DOWN: {
        // On a single line Up and Down act as Left and Right; the nested call reads Shift again,
        // so extending the selection works the same.
        if (!Multi(hwnd)) return KeyDown(hwnd, e, key == VK_UP ? VK_LEFT : VK_RIGHT);
        const int target = line + (key == VK_UP ? -1 : 1);
        if (target < 0 || target >= static_cast<int>(starts.size())) return MoveCaret(hwnd, e, e.caret, shift);
        const size_t column = e.caret - lineStart(line);
        const size_t start = lineStart(target);
        // The column counts characters, not pixels, and is cut to the target line's end. It is not
        // remembered: going from column 10 over a line of 4 characters continues at column 4.
        return MoveCaret(hwnd, e, std::min(start + column, LineEnd(e.text, start)), shift);
    }
    case VK_DELETE: {
        if (ReadOnly(hwnd)) return;
        if (shift) return Cut(hwnd, e);
        if (SelStart(e) == SelEnd(e)) {
            if (e.caret >= e.text.size()) return;
            size_t to = e.caret + 1;
            if (e.text[e.caret] == L'\r' && to < e.text.size() && e.text[to] == L'\n') ++to;
            // As with backspace, the character after the caret, or a whole "\r\n", becomes the
            // selection that is then removed.
            e.anchor = to;
        }
        ReplaceSelection(hwnd, e, L"", false);
        return;
    }
    case VK_INSERT:
        if (ctrl) Copy(hwnd, e);
        else if (shift) Paste(hwnd, e);
        return;
    default: return;
    }
}

// Inverse of CharFromPoint: the client position of the left edge of the character at pos. It may
// lie outside the format rectangle when the text is scrolled, and a position past the end is taken
// as the end.
POINT PosFromChar(HWND hwnd, const Edit& e, size_t pos)
{
    pos = std::min(pos, e.text.size());
    const auto starts = LineStarts(e.text);
    const int line = LineOf(starts, pos);
    const size_t start = starts[static_cast<size_t>(line)];
    MeasureDc m(e);
    const RECT fr = FormatRect(hwnd, e);
    const int x = fr.left - e.scrollX + EditTextWidth(m.dc, e, e.text.substr(start, pos - start), pos - start);
    const int y = fr.top + (line - (Multi(hwnd) ? e.firstLine : 0)) * LineHeight(e);
    return POINT { x, y };
}

POINT CaretPoint(HWND hwnd, const Edit& e) { return PosFromChar(hwnd, e, e.caret); }

void Paint(HWND hwnd, Edit& e)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    // Read-only and disabled edits ask the parent for colours with the message static controls
    // use, so a parent must handle that one to colour them.
    const bool grey = ReadOnly(hwnd) || !IsWindowEnabled(hwnd);
    HBRUSH brush = ControlBrush(hwnd, dc, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, grey ? COLOR_BTNFACE : COLOR_WINDOW);
    RECT client;
    GetClientRect(hwnd, &client);
    if (brush == HBRUSH(GetStockObject(NULL_BRUSH)) && GetBkMode(dc) == OPAQUE) {
        // A hollow brush with an opaque ground asked: the ground the parent set, over the whole
        // field, so that no glyph of the earlier text stays beside the new one.
        const HBRUSH ground = CreateSolidBrush(GetBkColor(dc));
        FillRect(dc, &client, ground);
        DeleteObject(ground);
    } else {
        FillRect(dc, &client, brush);
    }
    auto oldFont = SelectObject(dc, e.font ? e.font : DefaultControlFont());
    SetBkMode(dc, TRANSPARENT);
    const RECT fr = FormatRect(hwnd, e);
    // Set after the background is filled, so the margins are painted too while the text stays
    // inside the format rectangle.
    IntersectClipRect(dc, fr.left, fr.top, fr.right, fr.bottom);
    const int height = LineHeight(e);
    const auto starts = LineStarts(e.text);
    const size_t selStart = SelStart(e), selEnd = SelEnd(e);
    const bool showSel = e.focused || (StyleOf(hwnd) & ES_NOHIDESEL);
    const int first = Multi(hwnd) ? e.firstLine : 0;
    for (int l = first; l < static_cast<int>(starts.size()); ++l) {
        const int y = fr.top + (l - first) * height;
        if (y >= fr.bottom) break;
        const size_t start = starts[static_cast<size_t>(l)];
        const std::wstring line = e.text.substr(start, LineEnd(e.text, start) - start);
        const std::wstring shown = Shown(e, line);
        const int x = fr.left - e.scrollX;
        // The line is drawn whole in the normal colour first; the selected part is then filled and
        // drawn again on top, at an x measured from the same line start.
        DrawRun(dc, x, y, shown, fr.left, fr.right);
        if (showSel && selStart != selEnd) {
            // Cuts the selection to this line. For a line of 5 characters starting at 10 and a
            // selection from 3 to 12, a is 0 and b is 2. On a line outside the selection both ends
            // clamp to the same place and nothing is highlighted.
            const size_t a = std::clamp(selStart, start, start + line.size()) - start;
            const size_t b = std::clamp(selEnd, start, start + line.size()) - start;
            if (a < b) {
                RECT sel { x + EditTextWidth(dc, e, line, a), y, x + EditTextWidth(dc, e, line, b), y + height };
                RECT shownSel { std::max(sel.left, fr.left), sel.top, std::min(sel.right, fr.right), sel.bottom };
                FillRect(dc, &shownSel, SysBrush(COLOR_HIGHLIGHT));
                const COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
                const std::wstring part = shown.substr(a, b - a);
                DrawRun(dc, sel.left, y, part, fr.left, fr.right);
                SetTextColor(dc, oldColor);
            }
        }
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

// Replaces everything and starts afresh: caret at 0, no scrolling, no undo, not modified. The
// character limit is not applied here.
void SetText(HWND hwnd, Edit& e, const wchar_t* text)
{
    e.text = text ? text : L"";
    ++e.revision;
    e.anchor = e.caret = 0;
    e.firstLine = 0;
    e.scrollX = 0;
    e.canUndo = false;
    e.modified = false;
    EditRedraw(hwnd);
    // Windows tells the parent of a text set from outside on single-line edits only.
    if (!Multi(hwnd)) {
        NotifyParent(hwnd, EN_UPDATE);
        NotifyParent(hwnd, EN_CHANGE);
    }
}

// One column of a horizontal scroll by characters.
int CharStep(const Edit& e)
{
    MeasureDc m(e);
    SIZE one {};
    GetTextExtentPoint32W(m.dc, L"x", 1, &one);
    return std::max(1, static_cast<int>(one.cx));
}

void LineScroll(HWND hwnd, Edit& e, int dx, int dy)
{
    const int lines = static_cast<int>(LineStarts(e.text).size());
    // Scrolling may go on until the last line stands at the top. The clamp also lets callers pass
    // a distance that is too large, as SB_BOTTOM does with the line count.
    e.firstLine = std::clamp(e.firstLine + dy, 0, std::max(0, lines - 1));
    if (dx) e.scrollX = std::max(0, e.scrollX + dx * CharStep(e));
    EditRedraw(hwnd);
}

// The edit of a drop-down combo box leaves the list keys to its combo box.
bool ForwardToCombo(HWND hwnd, int key)
{
    HWND parent = GetParent(hwnd);
    wchar_t cls[16] {};
    // Only a parent whose class name is exactly "ComboBox" gets the keys. A longer name is cut to
    // fit the buffer at 15 characters, which cannot make it equal.
    if (!parent || !GetClassNameW(parent, cls, 16) || std::wstring(cls) != L"ComboBox") return false;
    const bool dropped = SendMessageW(parent, CB_GETDROPPEDSTATE, 0, 0) != 0;
    // F4, Up and Down always go to the combo box; Enter and Esc only while its list is open, so
    // that otherwise they keep their usual meaning.
    if (key != VK_F4 && key != VK_UP && key != VK_DOWN && !(dropped && (key == VK_RETURN || key == VK_ESCAPE)))
        return false;
    SendMessageW(parent, WM_KEYDOWN, static_cast<WPARAM>(key), 0);
    return true;
}

// The edit's own menu (it does not pass the request to its parent): undo, cut, copy, paste,
// delete and select all, each as the message it stands for.
void ShowContextMenu(HWND hwnd, const Edit& e, LPARAM at)
{
    if (GetFocus() != hwnd) SetFocus(hwnd);
    POINT p { GET_X_LPARAM(at), GET_Y_LPARAM(at) };
    if (at == -1) {
        // From the keyboard: in the middle of the field.
        RECT rc;
        GetClientRect(hwnd, &rc);
        p = POINT { rc.right / 2, rc.bottom / 2 };
        ClientToScreen(hwnd, &p);
    }
    const bool selection = SelStart(e) != SelEnd(e);
    const bool readOnly = ReadOnly(hwnd);
    const bool hidden = e.passwordChar != 0;
    const bool all = SelStart(e) == 0 && SelEnd(e) == e.text.size();
    // The items below use message numbers as their command ids, so the chosen id can be sent to
    // the edit as it is, and 0 is left to mean that nothing was chosen.
    auto state = [](bool enabled) { return enabled ? MF_STRING : MF_STRING | MF_GRAYED; };
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, state(e.canUndo && !readOnly), WM_UNDO, L"撤消(&U)");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, state(selection && !readOnly && !hidden), WM_CUT, L"剪切(&T)");
    AppendMenuW(menu, state(selection && !hidden), WM_COPY, L"复制(&C)");
    AppendMenuW(menu, state(!readOnly && IsClipboardFormatAvailable(CF_UNICODETEXT)), WM_PASTE, L"粘贴(&P)");
    // Delete stays available in a password edit, unlike cut and copy, because it does not put the
    // text on the clipboard.
    AppendMenuW(menu, state(selection && !readOnly), WM_CLEAR, L"删除(&D)");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, state(!e.text.empty() && !all), EM_SETSEL, L"全选(&A)");
    const UINT command = static_cast<UINT>(TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, p.x, p.y, hwnd, nullptr));
    DestroyMenu(menu);
    // The menu ran its own loop: the edit may be gone, so only messages reach it now.
    if (!command || !IsWindow(hwnd)) return;
    // Select all needs its parameters 0 and -1; the other commands take none.
    if (command == EM_SETSEL) SendMessageW(hwnd, EM_SETSEL, 0, -1);
    else SendMessageW(hwnd, command, 0, 0);
}

LRESULT EditHandle(HWND hwnd, Edit& e, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_SETTEXT:
        DefWindowProcW(hwnd, msg, wp, lp);
        SetText(hwnd, e, reinterpret_cast<LPCWSTR>(lp));
        return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<LPWSTR>(lp);
        if (!buffer || wp == 0) return 0;
        // wp counts the terminating null, the returned length does not: a buffer of 4 gets at most
        // 3 characters and returns 3.
        const size_t n = std::min(e.text.size(), static_cast<size_t>(wp) - 1);
        std::copy_n(e.text.data(), n, buffer);
        buffer[n] = L'\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(e.text.size());
    case WM_SETFONT:
        e.font = HFONT(static_cast<std::uint32_t>(wp));
        if (LOWORD(static_cast<std::uintptr_t>(lp))) EditRedraw(hwnd);
        return 0;
    case WM_GETFONT: return static_cast<LRESULT>(e.font.value);
    case WM_PAINT: Paint(hwnd, e); return 0;
    // Claims the background as erased, since Paint fills the whole client area itself; erasing
    // here as well would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: EditRedraw(hwnd); return 0;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        if (!Multi(hwnd)) return code;
        // A multi-line edit takes every key but those its dialog keeps: Tab and Esc, and
        // Enter unless ES_WANTRETURN asks for it.
        const auto* key = reinterpret_cast<const MSG*>(lp);
        if (key && (key->message == WM_KEYDOWN || key->message == WM_CHAR)) {
            const auto vk = static_cast<int>(key->wParam);
            if (vk == VK_TAB || vk == VK_ESCAPE) return code;
            if (vk == VK_RETURN && !(StyleOf(hwnd) & ES_WANTRETURN)) return code;
        }
        return code | DLGC_WANTALLKEYS;
    }
    case WM_SETFOCUS:
        // PlaceCaret does nothing unless the edit is focused and owns the caret, so the flag and
        // CreateCaret must both come before it.
        e.focused = true;
        CreateCaret(hwnd, HBITMAP(), 1, LineHeight(e));
        PlaceCaret(hwnd, e);
        ShowCaret(hwnd);
        EditRedraw(hwnd);
        NotifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        e.focused = false;
        // By now another window may have made its own caret, which must not be destroyed.
        if (platform::CaretWindow() == hwnd) DestroyCaret();
        EditRedraw(hwnd);
        NotifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_CHAR:
    case WM_IME_CHAR: TypeChar(hwnd, e, static_cast<wchar_t>(wp)); return 0;
    case WM_KEYDOWN:
        if (ForwardToCombo(hwnd, static_cast<int>(wp))) return 0;
        KeyDown(hwnd, e, static_cast<int>(wp));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (GetFocus() != hwnd) SetFocus(hwnd);
        const POINT pt { GET_X_LPARAM(lp), GET_Y_LPARAM(lp) };
        // Shift extends from the existing anchor; a plain click sets anchor and caret together,
        // and the moves that follow extend from there.
        MoveCaret(hwnd, e, CharFromPoint(hwnd, e, pt), (wp & MK_SHIFT) != 0);
        e.selecting = true;
        // With the mouse captured, moves outside the window still arrive, so the selection can be
        // dragged beyond the field. Losing the capture in any way ends the dragging through
        // WM_CAPTURECHANGED.
        SetCapture(hwnd);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (e.selecting && GetCapture() == hwnd)
            MoveCaret(hwnd, e, CharFromPoint(hwnd, e, POINT { GET_X_LPARAM(lp), GET_Y_LPARAM(lp) }), true);
        return 0;
    case WM_LBUTTONUP:
        if (e.selecting) {
            e.selecting = false;
            if (GetCapture() == hwnd) ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED: e.selecting = false; return 0;
    case WM_VSCROLL: {
        const int visible = VisibleLines(hwnd, e);
        switch (LOWORD(wp)) {
        case SB_LINEUP: LineScroll(hwnd, e, 0, -1); break;
        case SB_LINEDOWN: LineScroll(hwnd, e, 0, 1); break;
        case SB_PAGEUP: LineScroll(hwnd, e, 0, -visible); break;
        case SB_PAGEDOWN: LineScroll(hwnd, e, 0, visible); break;
        // LineScroll takes distances, so absolute targets such as the top or a thumb position are
        // passed as the difference from firstLine.
        case SB_TOP: LineScroll(hwnd, e, 0, -e.firstLine); break;
        case SB_BOTTOM: LineScroll(hwnd, e, 0, static_cast<int>(LineStarts(e.text).size())); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: LineScroll(hwnd, e, 0, static_cast<short>(HIWORD(wp)) - e.firstLine); break;
        default: break;
        }
        return 0;
    }
    case WM_HSCROLL: {
        if (!Multi(hwnd)) return 0;
        const int x = HorizontalScrollTarget(ViewOf(hwnd, e), LOWORD(wp), HIWORD(wp), CharStep(e));
        if (x == e.scrollX) return 0;
        e.scrollX = x;
        EditRedraw(hwnd);
        return 0;
    }
    case WM_CONTEXTMENU: ShowContextMenu(hwnd, e, lp); return 0;
    case WM_CUT: Cut(hwnd, e); return 0;
    case WM_COPY: Copy(hwnd, e); return 0;
    case WM_PASTE: Paste(hwnd, e); return 0;
    case WM_CLEAR:
        if (!ReadOnly(hwnd)) ReplaceSelection(hwnd, e, L"", false);
        return 0;
    case WM_UNDO:
    case EM_UNDO: Undo(hwnd, e); return e.canUndo ? TRUE : FALSE;
    case EM_CANUNDO: return e.canUndo ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER: e.canUndo = false; return 0;
    case EM_GETSEL: {
        const DWORD start = static_cast<DWORD>(SelStart(e)), end = static_cast<DWORD>(SelEnd(e));
        if (wp) *reinterpret_cast<DWORD*>(wp) = start;
        if (lp) *reinterpret_cast<DWORD*>(lp) = end;
        // The two DWORDs carry the full positions; the return value has only 16 bits for each, so
        // it is -1 as soon as one does not fit.
        return (start > 0xFFFF || end > 0xFFFF) ? -1 : static_cast<LRESULT>(MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end)));
    }
    case EM_SETSEL: {
        // The cast through int makes a 32-bit -1 negative even where WPARAM is 64 bits wide.
        const auto start = static_cast<std::intptr_t>(static_cast<int>(wp));
        const auto end = static_cast<std::intptr_t>(static_cast<int>(lp));
        const size_t size = e.text.size();
        if (start < 0) {
            e.anchor = e.caret;  // -1 removes the selection and keeps the caret
        } else {
            e.anchor = std::min(static_cast<size_t>(start), size);
            // A negative end means the end of the text, so 0 and -1 select everything. Anchor and
            // caret are taken in the order given, and the view does not scroll; EM_SCROLLCARET is
            // there for that.
            e.caret = end < 0 ? size : std::min(static_cast<size_t>(end), size);
        }
        EditRedraw(hwnd);
        return 0;
    }
    case EM_REPLACESEL: {
        const auto* text = reinterpret_cast<LPCWSTR>(lp);
        ReplaceSelection(hwnd, e, text ? text : L"", true, wp != 0);
        // A replacement that cannot be undone leaves an older text in the undo buffer. It no
        // longer belongs to the current one, so undo is switched off.
        if (!wp) e.canUndo = false;
        return 0;
    }
    case EM_SCROLLCARET: ScrollToCaret(hwnd, e); EditRedraw(hwnd); return TRUE;
    case EM_LIMITTEXT: {
        const size_t limit = static_cast<size_t>(static_cast<DWORD>(wp));
        // A limit of 0 asks for the largest one, which differs between multi-line and single-line
        // edits. A smaller limit than the present length cuts nothing; it only stops further
        // input.
        e.limit = limit == 0 ? (Multi(hwnd) ? 0xFFFFFFFFu : kLargestLimit) : limit;
        return 0;
    }
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(e.limit);
    case EM_GETRECT:
        if (lp) *reinterpret_cast<RECT*>(lp) = FormatRect(hwnd, e);
        return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
        // Only a multiline edit takes a formatting rectangle; a single-line one keeps its own.
        if (!Multi(hwnd)) return 0;
        if (lp) {
            e.formatRect = *reinterpret_cast<const RECT*>(lp);
            e.formatRectSet = true;
        } else {
            e.formatRectSet = false;
        }
        if (msg == EM_SETRECT) EditRedraw(hwnd);
        return 0;
    case EM_LINESCROLL:
        if (!Multi(hwnd)) return FALSE;
        LineScroll(hwnd, e, static_cast<int>(wp), static_cast<int>(lp));
        return TRUE;
    case EM_SCROLL: {
        if (!Multi(hwnd)) return FALSE;
        const int before = e.firstLine;
        EditHandle(hwnd, e, WM_VSCROLL, wp, 0);
        return MAKELONG(static_cast<WORD>(e.firstLine - before), TRUE);
    }
    case EM_GETFIRSTVISIBLELINE: return Multi(hwnd) ? e.firstLine : 0;
    case EM_GETLINECOUNT: return static_cast<LRESULT>(LineStarts(e.text).size());
    case EM_LINEINDEX: {
        const auto starts = LineStarts(e.text);
        // A negative index asks for the caret's line. An index past the last line returns -1,
        // since 0 is a valid position.
        const int line = static_cast<int>(wp) < 0 ? LineOf(starts, e.caret) : static_cast<int>(wp);
        return line < static_cast<int>(starts.size()) ? static_cast<LRESULT>(starts[static_cast<size_t>(line)]) : -1;
    }
    case EM_LINEFROMCHAR: {
        const auto starts = LineStarts(e.text);
        const auto pos = static_cast<std::intptr_t>(static_cast<int>(wp));
        return LineOf(starts, pos < 0 ? e.caret : std::min(static_cast<size_t>(pos), e.text.size()));
    }
    case EM_LINELENGTH: {
        const auto pos = static_cast<std::intptr_t>(static_cast<int>(wp));
        if (pos > static_cast<std::intptr_t>(e.text.size())) return 0;
        const size_t start = LineStartOf(e.text, pos < 0 ? e.caret : static_cast<size_t>(pos));
        return static_cast<LRESULT>(LineEnd(e.text, start) - start);
    }
    case EM_GETLINE: {
        const auto starts = LineStarts(e.text);
        auto* buffer = reinterpret_cast<LPWSTR>(lp);
        if (!buffer || wp >= starts.size()) return 0;
        const size_t start = starts[wp];
        // The caller puts the buffer's size in its first WORD; it has to be read before the copy
        // overwrites it.
        const size_t room = *reinterpret_cast<const WORD*>(buffer);
        const size_t n = std::min(room, LineEnd(e.text, start) - start);
        std::copy_n(e.text.data() + start, n, buffer);  // not terminated, as on Windows
        return static_cast<LRESULT>(n);
    }
    case EM_GETMODIFY: return e.modified ? TRUE : FALSE;
    case EM_SETMODIFY: e.modified = wp != 0; return 0;
    case EM_SETREADONLY: {
        const DWORD style = StyleOf(hwnd);
        // The style bit is the only record of the read-only state, and ReadOnly reads it each
        // time, so the change takes effect with the next message.
        SetWindowLongPtrW(hwnd, GWL_STYLE, wp ? (style | ES_READONLY) : (style & ~ES_READONLY));
        EditRedraw(hwnd);
        return TRUE;
    }
    case EM_SETPASSWORDCHAR: e.passwordChar = static_cast<wchar_t>(wp); EditRedraw(hwnd); return 0;
    case EM_GETPASSWORDCHAR: return e.passwordChar;
    case EM_SETMARGINS: return 0;
    case EM_POSFROMCHAR: {
        const POINT p = PosFromChar(hwnd, e, static_cast<size_t>(wp));
        return MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
    }
    case EM_CHARFROMPOS: {
        const POINT pt { GET_X_LPARAM(lp), GET_Y_LPARAM(lp) };
        const size_t pos = CharFromPoint(hwnd, e, pt);
        return MAKELONG(static_cast<WORD>(pos), static_cast<WORD>(LineOf(LineStarts(e.text), pos)));
    }
    case EM_SHOWBALLOONTIP: {
        const auto* tip = reinterpret_cast<const EDITBALLOONTIP*>(lp);
        if (!tip || tip->cbStruct != sizeof(EDITBALLOONTIP)) return FALSE;
        e.balloonText = tip->pszText ? tip->pszText : L"";
        return TRUE;
    }
    case EM_HIDEBALLOONTIP: e.balloonText.clear(); return TRUE;
    default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace

// Creates the state at WM_NCCREATE and erases it at WM_NCDESTROY; in between messages go to
// EditHandle with that state. A message for a window without state gets the default handling.
LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE) {
        Edit* e = g_edits.Create(hwnd);
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lp);
        // A name value below 0x10000 is a resource ordinal and not a pointer, so it must not be
        // read as a string. The initial text is stored directly, without notifications and without
        // counting as a modification.
        if (cs && cs->lpszName && reinterpret_cast<std::uintptr_t>(cs->lpszName) >= 0x10000) e->text = cs->lpszName;
        // ES_PASSWORD takes effect on single-line edits only; EM_SETPASSWORDCHAR can change the
        // character later.
        if (cs && (cs->style & ES_PASSWORD) && !(cs->style & ES_MULTILINE)) e->passwordChar = L'*';
        if (cs && (cs->style & ES_MULTILINE)) e->limit = kDefaultLimit;
        e->multiline = cs && (cs->style & ES_MULTILINE);
        e->horizontalBar = e->multiline && (cs->style & WS_HSCROLL);
        // A single line shows no scroll bar, as on Windows; dropping the bars before the frame
        // is measured leaves all of the window to the text.
        if (cs && !e->multiline && (cs->style & (WS_HSCROLL | WS_VSCROLL)))
            SetWindowLongPtrW(hwnd, GWL_STYLE, static_cast<LONG_PTR>(StyleOf(hwnd) & ~(WS_HSCROLL | WS_VSCROLL)));
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    if (msg == WM_NCDESTROY) {
        g_edits.Erase(hwnd);
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    Edit* e = g_edits.Find(hwnd);
    if (!e) return DefWindowProcW(hwnd, msg, wp, lp);
    return EditHandle(hwnd, *e, msg, wp, lp);
}

void LeaveEditScrollBar(HWND hwnd)
{
    // From then on SyncScrollBar returns at once, so neither bar is touched by redraws and the
    // caller can set them itself.
    if (Edit* e = g_edits.Find(hwnd)) e->syncsScrollBar = false;
}

// Lets a caller notice a changed text by comparing two numbers instead of two strings. An edit
// whose text has not changed since creation also gives 0, the same as a window without state.
unsigned EditTextRevision(HWND hwnd)
{
    const Edit* e = g_edits.Find(hwnd);
    return e ? e->revision : 0;
}

}  // namespace platform::controls
