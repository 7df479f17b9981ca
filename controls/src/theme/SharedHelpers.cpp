/*
 * Collects independent helpers without shared state: a bounded string copy, a header arrow, a
 * field reader for double-byte text, an MD5 digest and a lookup of trade window titles.
 */
#include "theme/SharedHelpers.h"

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <algorithm>
#include <utility>

#include "sdk/codec/md5.h"

namespace {

constexpr std::pair<const wchar_t*, const wchar_t*> TradeTitles[] = {
    { L"CDlgShortcutTrade", L"键盘下单" },   { L"CDlgTradeThree", L"三键下单" },
    { L"CFastMousePanelDlg", L"快鼠下单" },  { L"CDlgFutureMini", L"工具栏下单" },
    { L"CDlgTradeEmbedded", L"嵌入式下单" }, { L"CDlgTradeNormal", L"传统下单" },
    { L"CDlgTradeSpeed", L"闪电下单" },      { L"CDlgTradeNormal", L"传统下单" },
    { L"CDlgReportPosition", L"持仓栏下单" }, { L"CDlgReportOrder", L"委托栏下单" },
    { L"CDlgExercise", L"行权下单" },        { L"CDlgCancelExercise", L"放弃行权下单" },
    { L"CDlgAutoHedge", L"自对冲下单" },     { L"CHideOrderDlg", L"委托线拖动改单" },
};

// One less than the 16-byte buffers, leaving room for the terminating zero.
constexpr std::size_t FieldBytes = 15;

bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
// The range includes 0x7C, the code of "|", which is why the reader must step over whole
// characters.
bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFE; }

}  // namespace

int CopyWideStringTruncated(wchar_t* dest, int size, const wchar_t* source)
{
    if (!dest || !source || size < 1) return 0;
    // One place is kept for the zero: a size of 4 and the source "abcdef" copy "abc" and answer 3.
    const std::size_t count = std::min(std::wcslen(source), static_cast<std::size_t>(size - 1));
    std::wmemcpy(dest, source, count);
    dest[count] = L'\0';
    return static_cast<int>(count);
}

void FillDownTriangle(HDC dc, RECT rect)
{
    const POINT corners[3] = { { rect.left, rect.top }, { rect.right, rect.top },
                               { (rect.left + rect.right) / 2, rect.bottom } };
    HBRUSH brush = CreateSolidBrush(RGB(132, 132, 132));
    HRGN region = CreatePolygonRgn(corners, 3, WINDING);
    // If either object could not be made nothing is drawn, and the other is still deleted.
    if (brush && region) FillRgn(dc, region, brush);
    if (region) DeleteObject(region);
    if (brush) DeleteObject(brush);
}

const char* ReadBarSeparatedField(const char* position, char field[16])
{
    // Emptied before the null test, so a null position also leaves an empty text.
    if (field) field[0] = '\0';
    if (!position) return nullptr;
    const char* p = position;
    std::size_t kept = 0;
    char buffer[16] {};
    while (*p && *p != '|') {
        const auto c = static_cast<unsigned char>(p[0]);
        // A lead byte with a trail byte after it is one character; alone at the end it is one byte.
        const std::size_t width = IsLeadByte(c) && p[1] && IsTrailByte(static_cast<unsigned char>(p[1])) ? 2 : 1;
        for (std::size_t i = 0; i < width; ++i) {
            // Bytes beyond the limit are dropped but still scanned, so the answer lands after the
            // field's real end.
            if (kept < FieldBytes) buffer[kept++] = p[i];
        }
        p += width;
    }
    // At the terminating zero the position stays put, so reading on past the last field gives
    // empty fields.
    if (*p == '|') ++p;

    // Trimming follows the cut to 15 bytes. For "  AB  " end stops at 4 and begin at 2, so two
    // bytes are copied.
    std::size_t end = kept;
    while (end > 0 && buffer[end - 1] == ' ') --end;
    std::size_t begin = 0;
    while (begin < end && buffer[begin] == ' ') ++begin;
    if (field) {
        std::memcpy(field, buffer + begin, end - begin);
        field[end - begin] = '\0';
    }
    return p;
}

std::string Md5HexString(const char* text)
{
    if (!text) return {};
    return Veko::Utility::Md5Hex(reinterpret_cast<const std::uint8_t*>(text), std::strlen(text));
}

std::wstring TradeWindowTitle(const std::wstring& text)
{
    // Table order decides, not the position in the text: if several class names occur, the
    // earliest row wins.
    for (const auto& [className, title] : TradeTitles) {
        if (text.find(className) != std::wstring::npos) return title;
    }
    return {};
}
