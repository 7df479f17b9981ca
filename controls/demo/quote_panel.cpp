/*
 * Shows one contract in a child window: a title line, four figures of the day and ten lines of
 * prices with volumes in a framed white box. Make creates the window and its controls and must
 * have succeeded before ShowContract, which rewrites their texts and colours from a Row and keeps
 * no reference to it. Painting has two layers: Paint draws the face and the box, and the child
 * controls draw their own text above it.
 */
#include "quote_panel.h"

#include "gallery_look.h"
#include "platform/format.h"
#include "statics/DrawHelpers.h"

namespace gallery {
namespace {

// The day's figures are drawn over a dark shading: their colours are the bright ones.
constexpr COLORREF kBoardCaption = RGB(205, 208, 215);
constexpr COLORREF kBoardUp = RGB(255, 96, 96);
constexpr COLORREF kBoardDown = RGB(80, 230, 110);
constexpr COLORREF kBoardVolume = RGB(255, 212, 60);
constexpr int kQuoteMargin = 8;
constexpr int kLevelHeight = 19;
constexpr int kBookTop = 80;  // under the title and the day's figures
constexpr size_t kPriceChars = 16;
constexpr size_t kVolumeChars = 14;

// Text that already fills the field still gets one blank in front, so it cannot touch the text
// before it; 6 characters padded to 16 get 10 blanks.
std::wstring Padded(const std::wstring& text, size_t chars)
{
    return text.size() >= chars ? L" " + text : std::wstring(chars - text.size(), L' ') + text;
}

// FillRect leaves out the right and bottom edges of `f`, so the frame lines lie at right - 1 and
// bottom - 1, on the last filled pixels.
void FrameBox(HDC dc, const RECT& f, COLORREF fill)
{
    const HBRUSH brush = ::CreateSolidBrush(fill);
    ::FillRect(dc, &f, brush);
    ::DeleteObject(brush);
    DrawSolidLine(dc, f.left, f.top, f.right - 1, f.top, kFrame);
    DrawSolidLine(dc, f.left, f.bottom - 1, f.right - 1, f.bottom - 1, kFrame);
    DrawSolidLine(dc, f.left, f.top, f.left, f.bottom - 1, kFrame);
    DrawSolidLine(dc, f.right - 1, f.top, f.right - 1, f.bottom, kFrame);
}

}  // namespace

QuotePanel::QuotePanel() = default;
QuotePanel::~QuotePanel() = default;

bool QuotePanel::Make(CWnd* parent, POINT topLeft, int width, CFont& font)
{
    // 80 + 2 * 5 * 19 + 10 = 280 pixels, whatever the parent's height; Bottom() later gives
    // topLeft.y plus this.
    const int height = kBookTop + 2 * kLevels * kLevelHeight + 10;
    if (!CreateEx(0, AfxDefaultWndClass(), L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                  CRect(topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height), parent, 0))
        return false;
    m_font = &font;

    int y = 6;
    m_title.Create(L"", WS_CHILD | WS_VISIBLE, CRect(kQuoteMargin, y, width - kQuoteMargin, y + 20), this);
    m_title.SetFont(&font);
    m_title.SetTextBKColor(Face());

    y += 24;
    m_summary.Create(L"", WS_CHILD | WS_VISIBLE, CRect(kQuoteMargin, y, width - kQuoteMargin, y + 42), this);
    m_summary.SetFont(&font);
    m_summary.SetVerticalLine(kFrame, 30);

    y = kBookTop;
    m_bookFrame = { kQuoteMargin, y, width - kQuoteMargin, height };
    // With the box at 80 the asks start at 84, 103 and so on to 160, the line drawn in Paint lies
    // at 179, and the first bid starts at 181. Paint repeats this sum, so both places must change
    // together.
    for (size_t i = 0; i < m_book.size(); ++i) {
        // The bids start below the line that parts them from the asks.
        const int top = y + 4 + static_cast<int>(i) * kLevelHeight + (i >= kLevels ? 2 : 0);
        m_book[i].Create(L"", WS_CHILD | WS_VISIBLE, CRect(kQuoteMargin + 8, top, width - kQuoteMargin - 8, top + kLevelHeight - 1),
                         this);
        m_book[i].SetFont(&font);
        m_book[i].SetTextBKColor(RGB(255, 255, 255));
    }
    m_bottom = topLeft.y + height;
    return true;
}

void QuotePanel::ShowContract(const Row& row)
{
    m_title.SetText(0, row.code);
    m_title.SetColorText(0, kText, nullptr);
    m_title.SetText(1, L"  " + row.market);
    m_title.SetColorText(1, kCaption, nullptr);
    m_title.Invalidate();

    // The values take their colours when added, so the columns are made afresh.
    const int side = row.Against(row.last);
    const COLORREF tone = side > 0 ? kBoardUp : side < 0 ? kBoardDown : kBoardCaption;
    CRect summary;
    m_summary.GetClientRect(&summary);
    const int column = summary.Width() / 4;
    m_summary.DeleteAll();
    m_summary.AddStaticGroupText(kBoardCaption, L"最新", tone, Price(row.last, row), column, DT_CENTER);
    m_summary.AddStaticGroupText(kBoardCaption, L"涨跌", tone, SignedPrice(row.Change(), row), column, DT_CENTER);
    m_summary.AddStaticGroupText(kBoardCaption, L"涨幅%", tone, platform::FormatW(L"%+.2f", row.ChangePercent()), column,
                                 DT_CENTER);
    m_summary.AddStaticGroupText(kBoardCaption, L"成交量", kBoardVolume,
                                 platform::FormatW(L"%lld", static_cast<long long>(row.volume)), column, DT_CENTER);
    m_summary.Invalidate();

    static const wchar_t* const kNames[kLevels] = { L"一", L"二", L"三", L"四", L"五" };
    for (int i = 0; i < 2 * kLevels; ++i) {
        const bool ask = i < kLevels;
        // The asks run backwards so that the first levels meet at the parting line: i = 0 gives
        // ask level 4 (卖五), i = 4 ask level 0 (卖一), i = 5 bid level 0 (买一) and i = 9 bid level 4
        // (买五).
        const int level = ask ? kLevels - 1 - i : i - kLevels;
        const int price = ask ? row.asks[level] : row.bids[level];
        const int volume = ask ? row.askVolumes[level] : row.bidVolumes[level];
        CVkColorStatic& line = m_book[static_cast<size_t>(i)];
        line.SetText(0, std::wstring(ask ? L"卖" : L"买") + kNames[level]);
        line.SetColorText(0, kCaption, nullptr);
        // Digits and blanks are equally wide: padded on the left, prices and volumes line up
        // on their right edges.
        line.SetText(1, Padded(Price(price, row), kPriceChars));
        line.SetColorText(1, Tone(price, row), nullptr);
        line.SetText(2, Padded(platform::FormatW(L"%d", volume), kVolumeChars));
        line.SetColorText(2, kVolume, nullptr);
        line.Invalidate();
    }
}

LRESULT QuotePanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: Paint(); return 0;
    // Paint covers the background itself; reporting it as erased avoids a flash between the two.
    case WM_ERASEBKGND: return 1;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// The panel's face and the book's white box, parted between the asks and the bids.
void QuotePanel::Paint()
{
    PaintFace(m_hWnd, [this](HDC dc, const RECT&) {
        FrameBox(dc, m_bookFrame, RGB(255, 255, 255));
        const int middle = m_bookFrame.top + 4 + kLevels * kLevelHeight;
        DrawSolidLine(dc, m_bookFrame.left + 6, middle, m_bookFrame.right - 6, middle, RGB(200, 204, 212));
    });
}

}  // namespace gallery
