/*
 * Draws one instrument's quote cell into its own memory surface and turns a click on the bid or
 * ask price into an order request. LoadBoardTheme, SetTargets, SetStock and SetCellRect prepare
 * fonts, device contexts, data and geometry; Draw shows nothing until SetCellRect has made the
 * surface. A quote push only posts a window message, and OnQuoteNotice does the redrawing. Draw
 * leaves the price texts, widths and boxes in members, which the hover underline and the click
 * handling read afterwards, so an order carries the price that was last drawn.
 */
#include "boards/DCQuoteBoard.h"

#include <time.h>

#include <cmath>
#include <cstdlib>

#include "../../quotedata/options/OptionInfo.h"
#include "boards/DCQuoteBoards.h"
#include "boards/TradeAddinRequests.h"
#include "platform/afx/afxwin.h"
#include "platform/clock.h"
#include "platform/winuser.h"
#include "sdk/component/ActivityMgrSvcI.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/quote/MarketCategory.h"
#include "sdk/quote/OptionFormulas.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/TextFormat.h"
#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"
#include "shell/WindowPosts.h"

namespace zrfunc {

namespace {

using Veko::Kernel::GetNamedService;

constexpr int BoardSidePadding = 5;
// Stands for a missing price. PriceValue tests for it itself only when the advance data service is
// absent.
constexpr std::int32_t BoardInvalidPrice = static_cast<std::int32_t>(0x80000000u);

// Both services are looked up anew at each use and may be null, so every caller tests the result
// before using it.
auto BoardQuotes() { return GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">(); }
auto BoardOptions() { return GetNamedService<Veko::Interface::OptionsDataSvcI, L"OptionsDataSvc">(); }

struct BoardColourName {
    const wchar_t* name;
    COLORREF QuoteBoardColours::*value;
};

// Ties each theme entry to the member it fills, so LoadBoardTheme needs only a loop. The names are
// lookup keys and must match the theme's entries exactly.
constexpr BoardColourName BoardColourNames[] = {
    { L"报价牌普通边框色", &QuoteBoardColours::frame },
    { L"报价牌选中边框色", &QuoteBoardColours::selectedFrame },
    { L"报价牌普通文字色", &QuoteBoardColours::text },
    { L"报价牌名称文字色", &QuoteBoardColours::name },
    { L"报价牌名称背景色", &QuoteBoardColours::nameBack },
    { L"报价牌名称选中文字色", &QuoteBoardColours::selectedName },
    { L"报价牌名称选中背景色", &QuoteBoardColours::selectedNameBack },
    { L"报价牌高低价格背景色", &QuoteBoardColours::highLowBack },
    { L"报价牌买卖价格边框色", &QuoteBoardColours::priceFrame },
    { L"报价牌买卖价格文字色", &QuoteBoardColours::priceText },
    { L"报价牌涨价背景色", &QuoteBoardColours::riseBack },
    { L"报价牌跌价背景色", &QuoteBoardColours::fallBack },
};

struct BoardFontName {
    const wchar_t* name;
    HFONT QuoteBoardFonts::*font;
    // The quote windows' font a theme without this one falls back to.
    bool numeric;
};

// LoadBoardTheme creates and ReleaseFonts deletes exactly the fonts listed here; a font member
// left out of the table would be neither created nor freed.
constexpr BoardFontName BoardFontNames[] = {
    { L"报价牌缺省字体", &QuoteBoardFonts::normal, false },
    { L"报价牌缺省粗体", &QuoteBoardFonts::bold, false },
    { L"报价牌主价格字体", &QuoteBoardFonts::mainPrice, true },
    { L"报价牌副价格字体", &QuoteBoardFonts::tailPrice, true },
    { L"报价牌数量字体", &QuoteBoardFonts::volume, true },
    { L"报价牌期权价格字体", &QuoteBoardFonts::optionPrice, true },
};

// The insets are taken from both sides, so the width shrinks by twice dx: 100 wide with dx 5
// leaves 90.
RECT BoardShrunk(RECT rect, int dx, int dy)
{
    ::InflateRect(&rect, -dx, -dy);
    return rect;
}

void BoardFill(HDC dc, const RECT& rect, COLORREF colour)
{
    const HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

// The volume at a price in whole display units; a NaN or endless volume shows as 0.
int BoardVolume(double volume, std::int32_t unit)
{
    // A unit of zero or less counts as 1, which avoids dividing by zero. With unit 100 a volume of
    // 1250 gives 12.5 and shows as 12, since the cast drops the fraction.
    const double shown = volume / (unit > 0 ? unit : 1);
    // The range is tested before the cast because converting a double that does not fit an int is
    // undefined.
    if (!std::isfinite(shown) || std::fabs(shown) >= 2147483647.0) return 0;
    return static_cast<int>(shown);
}

// "%g" keeps six digits, which rounds a longer price: the order window then gets all of them.
std::wstring BoardOrderPriceText(const QuoteBoardPriceText& shown)
{
    // The drawn text is kept when it reads back as the same number. For 12345.67, "%g" gives
    // 12345.7, which does not, so the order gets 12345.67 from the longer format.
    if (std::wcstod(shown.text.c_str(), nullptr) == shown.value) return shown.text;
    return FormatText(L"%.15g", shown.value);
}

}  // namespace

// The clock is fixed at UTC+8, whatever the machine's time zone. 20:15:00 UTC becomes (20 + 8) %
// 24 = 4, shown as 04:15:00; a time that cannot be converted shows as 00:00:00.
std::wstring FormatBoardTime(std::int64_t unixSeconds)
{
    const time_t seconds = static_cast<time_t>(unixSeconds);
    struct tm utc {};
    if (!gmtime_r(&seconds, &utc)) return L"00:00:00";
    return FormatText(L"%02d:%02d:%02d", (utc.tm_hour + 8) % 24, utc.tm_min, utc.tm_sec);
}

std::wstring FormatBoardTime() { return FormatBoardTime(static_cast<std::int64_t>(::time(nullptr))); }

// Counts days in years of 365 days, so leap days add nothing. An invalid date, or a start that is
// not before the end, gives 0, so the result is not negative for an expiry already past.
int CalendarDaysBetween(const Veko::Utility::VirDate& from, const Veko::Utility::VirDate& to)
{
    if (!from.IsValid(true) || !to.IsValid(true) || !(from < to)) return 0;
    static constexpr int MonthStarts[12] = { 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334 };
    // February 29 counts as March 1's eve: the fixed lengths leave it out.
    const auto dayNumber = [](const Veko::Utility::VirDate& d) {
        // From February 28 to March 1 is thus 60 - 59 = 1 day in every year, and February 29 has
        // the same number as the 28th. The validity test above has to come first, because the
        // month indexes the table.
        const int day = d.Month == 2 && d.Day > 28 ? 28 : d.Day;
        return static_cast<std::int64_t>(d.Year) * 365 + MonthStarts[d.Month - 1] + day;
    };
    return static_cast<int>(dayNumber(to) - dayNumber(from));
}

// The last two characters become the small tail and the rest the large main part; a decimal point
// counts as a character. "3512.5" splits into "3512" and ".5", while "35" has an empty main part.
std::pair<std::wstring, std::wstring> SplitBoardPrice(const std::wstring& text)
{
    if (text.size() <= 2) return { std::wstring(), text };
    return { text.substr(0, text.size() - 2), text.substr(text.size() - 2) };
}

CDCQuoteBoard::CDCQuoteBoard(HWND pageWnd, const OwnerHandle& owner, CDCQuoteBoards* page, bool inChildFrame,
                             std::uint32_t id)
    : pageWnd(pageWnd), ownerHandle(owner), page(page), inChildFrame(inChildFrame), id(id)
{
    EnsureSubscriber();
}

CDCQuoteBoard::~CDCQuoteBoard()
{
    // The subscriber is released first, before the things a redraw needs. The surface goes before
    // the fonts because Draw leaves a font selected in memDC, and a GDI object should not be
    // deleted while a device context holds it.
    ReleaseSubscriber();
    ReleaseSurface();
    ReleaseFonts();
}

// Can be called again for a new theme: the old fonts are deleted before their handles are
// overwritten, which would otherwise leak them.
void CDCQuoteBoard::LoadBoardTheme()
{
    timeText = FormatBoardTime();
    const DpiScale scale;
    // Fractions are cut off: at a factor of 1.25 the price row's 51 becomes 63. Row heights use
    // the horizontal factor, while theme font heights use the vertical one.
    const auto scaled = [&](int value) { return static_cast<int>(value * scale.factorX); };
    nameRowHeight = scaled(20);
    highLowRowHeight = scaled(20);
    priceRowHeight = scaled(51);
    volumeRowHeight = scaled(22);
    priceMargin = scaled(10);

    for (const BoardColourName& colour : BoardColourNames) {
        // Cleared first so that no colour of the previous theme is carried over; an entry the
        // lookup leaves untouched stays black.
        colours.*colour.value = 0;
        GetThemeColor(colours.*colour.value, colour.name);
    }
    ReleaseFonts();
    for (const BoardFontName& font : BoardFontNames) {
        LOGFONTW desc {};
        if (GetThemeFont(desc, font.name)) {
            desc.lfHeight = static_cast<LONG>(desc.lfHeight * scale.factorY);
        } else {
            // The quote windows' descriptions are scaled already.
            desc = font.numeric ? QuoteTheme.numberFontDesc : QuoteTheme.commonFontDesc;
        }
        fonts.*font.font = ::CreateFontIndirectW(&desc);
    }
}

// The device contexts are borrowed: the board draws to them but does not release them. They have
// to be set before SetCellRect, which makes no surface without a page context.
void CDCQuoteBoard::SetTargets(HDC pageDCIn, HDC backDCIn, const RECT& pageRectIn)
{
    pageDC = pageDCIn;
    backDC = backDCIn;
    pageRect = pageRectIn;
}

// Besides the instrument itself, an option's underlying is subscribed, because the implied
// volatilities are computed from its price.
void CDCQuoteBoard::SetStock(const Veko::STKPTR& key)
{
    stock = key;
    item.reset();
    if (const auto quotes = BoardQuotes()) item = quotes->GetItemData(stock);
    if (item) nameText = item->Name;
    const auto subscriber = GetSubscriber();
    const auto options = BoardOptions();
    isOption = options && options->IsOption(stock);
    if (isOption) {
        const auto subject = options->GetSubjectStock(stock);
        underlying = subject ? *subject : Veko::STKPTR();
        if (subscriber && underlying.MarketID >= 0) {
            subscriber->AddStock(underlying);
            subscriber->Subscribe();
        }
    }
    if (!subscriber) return;
    subscriber->AddStock(stock);
    subscriber->Subscribe();
}

// Places the cell within the page and makes the memory surface on the first call that has a page
// context and a positive size. While a surface exists, a call updates only the rectangles.
void CDCQuoteBoard::SetCellRect(int x, int y, int width, int height)
{
    cellRect = { x, y, x + width, y + height };
    if (!pageDC || width <= 0 || height <= 0) return;
    if (page) pageRect = page->pageRect;
    if (memDC) return;
    memDC = ::CreateCompatibleDC(pageDC);
    memBitmap = ::CreateCompatibleBitmap(pageDC, width, height);
    // The bitmap the context came with is kept, since ReleaseSurface must select it back before
    // deleting ours.
    oldBitmap = ::SelectObject(memDC, memBitmap);
}

void CDCQuoteBoard::SetSubscribed(bool subscribed)
{
    const auto subscriber = GetSubscriber();
    if (!subscriber) return;
    if (subscribed) subscriber->Subscribe();
    else subscriber->Unsubscribe();
}

// Pushes for other instruments are dropped, the option's underlying included; its price is read
// afresh when the board next draws. Nothing is drawn here: the message carries the board's id, and
// drawing is left to the window's thread.
void CDCQuoteBoard::OnQuoteUpdate(const Veko::QuotePush* push, const Json::Value&)
{
    if (!push || push->Stock.MarketID != stock.MarketID || Veko::CompareStockCode(push->Stock.VKCode, stock.VKCode) != 0)
        return;
    if (!pageWnd || !::IsWindow(pageWnd)) return;
    PostContentWindowMsgEx(pageWnd, BoardQuoteMsg, BoardQuoteKind, static_cast<std::int32_t>(id), 0, ownerHandle);
}

void CDCQuoteBoard::OnQuoteNotice()
{
    timeText = FormatBoardTime();
    Draw();
}

// The boxes are in cell coordinates, with the origin at the cell's top left corner. For an odd
// width the ask box gets the extra pixel: 101 splits into 50 and 51.
void CDCQuoteBoard::UpdatePriceBoxes()
{
    const int width = cellRect.right - cellRect.left;
    const int top = nameRowHeight + highLowRowHeight;
    const int bottom = top + priceRowHeight;
    bidBox = { 0, top, width / 2, bottom };
    askBox = { width / 2, top, width, bottom };
}

// Builds the whole cell in memory before copying it out, so partly drawn states do not reach the
// screen. The volatilities must be ready before the price boxes that print them, the frame follows
// the fills that would cover it, and the underline comes last because it uses the text widths the
// boxes have just measured.
void CDCQuoteBoard::Draw()
{
    if (!memDC) return;
    Veko::DynItemData quote;
    if (const auto quotes = BoardQuotes()) quotes->CopyQuote(stock, &quote, sizeof(quote));
    const int width = cellRect.right - cellRect.left;
    const int height = cellRect.bottom - cellRect.top;
    UpdatePriceBoxes();
    ::SelectObject(memDC, fonts.normal);
    ::SetBkMode(memDC, TRANSPARENT);

    DrawNameRow(width);
    DrawHighLowRow(quote, width);
    volatilities = isOption ? ComputeImpliedVolatilities(quote) : Volatilities {};
    // Prices are coloured against the last settlement, or against the last close when the
    // settlement is zero or negative.
    const std::int32_t reference = quote.LastClear >= 1 ? quote.LastClear : quote.LastClose;
    DrawPriceBox(bidBox, quote.Levels[0].BidPrice, true, volatilities.bid, reference, bid);
    DrawPriceBox(askBox, quote.Levels[0].AskPrice, false, volatilities.ask, reference, ask);
    DrawVolumeRow(quote, width, height);
    DrawFrame({ 0, 0, width, height }, selected ? colours.selectedFrame : colours.frame);
    DrawHoverUnderline();

    ++drawCount;
    // The cell goes into the page's back surface first, then the whole page is copied to the
    // window; without a back surface the result stays in memDC.
    if (backDC) {
        ::BitBlt(backDC, cellRect.left, cellRect.top, width, height, memDC, 0, 0, SRCCOPY);
        if (pageDC)
            ::BitBlt(pageDC, pageRect.left, pageRect.top, pageRect.right - pageRect.left, pageRect.bottom - pageRect.top,
                     backDC, 0, 0, SRCCOPY);
    }
}

void CDCQuoteBoard::DrawNameRow(int width)
{
    BoardFill(memDC, { 0, 0, width, nameRowHeight }, selected ? colours.selectedNameBack : colours.nameBack);
    const RECT inner = BoardShrunk({ 0, 0, width, nameRowHeight }, BoardSidePadding, 0);
    const HFONT nameFont = selected ? fonts.bold : fonts.normal;
    DrawLine(nameFont, selected ? colours.selectedName : colours.name, inner, nameText,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    nameWidth = TextWidth(nameFont, nameText);
    const int timeWidth = TextWidth(fonts.normal, timeText);
    // The time gives way to the name: it is drawn only when both fit with room to spare. The name
    // is measured in the font it was drawn in, as bold text is usually wider.
    timeShown = nameWidth + timeWidth < inner.right - inner.left;
    if (timeShown)
        DrawLine(fonts.normal, selected ? colours.selectedName : colours.text, inner, timeText,
                 DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
}

void CDCQuoteBoard::DrawHighLowRow(const Veko::DynItemData& quote, int width)
{
    const RECT row { 0, nameRowHeight, width, nameRowHeight + highLowRowHeight };
    BoardFill(memDC, row, colours.highLowBack);
    const RECT inner = BoardShrunk(row, BoardSidePadding, 0);
    const std::wstring low = FormatText(L"L:%s", PriceText(quote.Low).c_str());
    const std::wstring high = FormatText(L"H:%s", PriceText(quote.High).c_str());
    // The difference is taken in 64 bits and capped afterwards, as the missing-price marker would
    // overflow 32 bits: a bid of 0 against that marker gives 2147483648, capped to 2147483647.
    const std::int64_t gap = std::llabs(static_cast<std::int64_t>(quote.Levels[0].BidPrice) - quote.Levels[0].AskPrice);
    const std::wstring spread = PriceText(static_cast<std::int32_t>(std::min<std::int64_t>(gap, 0x7FFFFFFF)));
    DrawLine(fonts.normal, colours.text, inner, low, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    DrawLine(fonts.normal, colours.text, inner, high, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    // The spread sits between low and high and is left out when the three texts together are wider
    // than the row.
    spreadShown = TextWidth(fonts.normal, low) + TextWidth(fonts.normal, high) + TextWidth(fonts.bold, spread) <=
                  inner.right - inner.left;
    if (spreadShown) DrawLine(fonts.bold, colours.text, inner, spread, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Draws one side and records its value, text and widths in `shown`, which is the board's `bid` or
// `ask`. Options get one centred text plus the volatility; other instruments get the price in two
// font sizes.
void CDCQuoteBoard::DrawPriceBox(const RECT& box, std::int32_t price, bool isBid, double volatility,
                                 std::int32_t reference, QuoteBoardPriceText& shown)
{
    // Widened to 64 bits so that the missing-price marker cannot overflow the subtraction. A price
    // equal to the reference is not rising and gets the falling colour.
    const bool rising = static_cast<std::int64_t>(price) - reference >= 1;
    BoardFill(memDC, box, rising ? colours.riseBack : colours.fallBack);
    const RECT label = BoardShrunk(box, BoardSidePadding, BoardSidePadding);
    const UINT near = DT_TOP | DT_SINGLELINE;
    DrawLine(fonts.normal, colours.priceText, label, isBid ? L"买" : L"卖", near | (isBid ? DT_LEFT : DT_RIGHT));
    if (isOption)
        DrawLine(fonts.normal, colours.priceText, label, FormatText(L"%.3f", volatility), near | (isBid ? DT_RIGHT : DT_LEFT));

    shown = {};
    shown.value = PriceValue(price);
    shown.text = FormatText(L"%g", shown.value);
    const int baseline = box.bottom - priceMargin;
    if (isOption) {
        shown.optionWidth = TextWidth(fonts.optionPrice, shown.text);
        DrawLine(fonts.optionPrice, colours.priceText, { box.left, box.top, box.right, baseline }, shown.text,
                 DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
    } else {
        std::tie(shown.main, shown.tail) = SplitBoardPrice(shown.text);
        shown.mainWidth = TextWidth(fonts.mainPrice, shown.main);
        shown.tailWidth = TextWidth(fonts.tailPrice, shown.tail);
        // The main part ends at this line and the tail starts there, so the two sizes meet without
        // a gap.
        int centre = box.left + (box.right - box.left) / 2;
        // A main part wider than half the box pushes the line to the right instead of being cut at
        // the left: in a box from 0 to 100, a width of 60 moves it from 50 to 60.
        if (centre - shown.mainWidth < box.left) centre = box.left + shown.mainWidth;
        DrawLine(fonts.mainPrice, colours.priceText, { box.left, box.top, centre, baseline }, shown.main,
                 DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
        DrawLine(fonts.tailPrice, colours.priceText, { centre, box.top, box.right, baseline }, shown.tail,
                 DT_LEFT | DT_BOTTOM | DT_SINGLELINE);
    }
    DrawFrame(box, colours.priceFrame);
}

void CDCQuoteBoard::DrawVolumeRow(const Veko::DynItemData& quote, int width, int height)
{
    // The row runs to the cell's bottom edge, so it takes up whatever height the rows above leave.
    const RECT row { 0, nameRowHeight + highLowRowHeight + priceRowHeight, width, height };
    BoardFill(memDC, row, colours.highLowBack);
    const RECT inner = BoardShrunk(row, BoardSidePadding, 0);
    const std::int32_t unit = item ? item->VolShowUnit : 1;
    bidVolumeText = FormatText(L"%d", BoardVolume(quote.Levels[0].BidVolume, unit));
    askVolumeText = FormatText(L"%d", BoardVolume(quote.Levels[0].AskVolume, unit));
    DrawLine(fonts.volume, colours.text, inner, bidVolumeText, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    DrawLine(fonts.volume, colours.text, inner, askVolumeText, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
}

// The hollow brush keeps the cell's contents from being painted over. Rectangle leaves out the
// right and bottom edges, so passing the full width and height still draws the border inside the
// surface.
void CDCQuoteBoard::DrawFrame(const RECT& rect, COLORREF colour)
{
    const HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    const HGDIOBJ oldPen = ::SelectObject(memDC, pen);
    const HGDIOBJ oldBrush = ::SelectObject(memDC, ::GetStockObject(HOLLOW_BRUSH));
    ::Rectangle(memDC, rect.left, rect.top, rect.right, rect.bottom);
    ::SelectObject(memDC, oldBrush);
    ::SelectObject(memDC, oldPen);
    ::DeleteObject(pen);
}

void CDCQuoteBoard::DrawHoverUnderline()
{
    if (!pageWnd || !::IsWindow(pageWnd)) return;
    POINT cursor {};
    if (!::GetCursorPos(&cursor)) return;
    ::ScreenToClient(pageWnd, &cursor);
    // From page window coordinates to cell coordinates, in which the boxes are kept: with the page
    // at 10 and the cell at 200, a cursor at 260 becomes 50.
    cursor.x -= pageRect.left + cellRect.left;
    cursor.y -= pageRect.top + cellRect.top;
    const HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    const HGDIOBJ oldPen = ::SelectObject(memDC, pen);
    for (const auto& [box, shown] : { std::pair { bidBox, &bid }, std::pair { askBox, &ask } }) {
        if (!::PtInRect(&box, cursor)) continue;
        const int centre = box.left + (box.right - box.left) / 2;
        const int y = box.bottom - priceMargin + 1;
        // An option's text is centred, so the line reaches half its width to either side; a split
        // price has its main part's width to the left and its tail's to the right.
        const int from = isOption ? centre - shown->optionWidth / 2 : centre - shown->mainWidth + 1;
        const int to = isOption ? centre + shown->optionWidth / 2 : centre + shown->tailWidth + 2;
        ::MoveToEx(memDC, from, y, nullptr);
        ::LineTo(memDC, to, y);
    }
    ::SelectObject(memDC, oldPen);
    ::DeleteObject(pen);
}

// Turns the integer price into a real one by the instrument's rate: 35125 at a rate of 10 is
// 3512.5. An unknown instrument, an unusable rate or a missing price gives 0, which
// PointPriceOrder refuses to order at.
double CDCQuoteBoard::PriceValue(std::int32_t price) const
{
    if (!item || item->PriceRate <= 0 || price == 0) return 0;
    std::int32_t valid = price;
    if (const auto advance = GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">())
        valid = advance->PickValidValue(price, 0);
    else if (price == BoardInvalidPrice)
        valid = 0;
    return static_cast<double>(valid) / item->PriceRate;
}

std::wstring CDCQuoteBoard::PriceText(std::int32_t price) const { return FormatText(L"%g", PriceValue(price)); }

// Solves for the volatility at the bid and at the ask; all other inputs are shared. A missing
// service, underlying or strike leaves its input at 0 instead of stopping the calculation.
CDCQuoteBoard::Volatilities CDCQuoteBoard::ComputeImpliedVolatilities(const Veko::DynItemData& quote) const
{
    double S = 0;
    if (const auto quotes = BoardQuotes()) {
        Veko::DynItemData subject;
        quotes->CopyQuote(underlying, &subject, sizeof(subject));
        // The underlying's current price is used, or its last settlement while there is no current
        // one. It is divided by the underlying's own rate, not the option's.
        if (const auto subjectItem = quotes->GetItemData(underlying); subjectItem && subjectItem->PriceRate != 0)
            S = static_cast<double>(subject.Now != 0 ? subject.Now : subject.LastClear) / subjectItem->PriceRate;
    }
    const auto options = BoardOptions();
    const Veko::OptionInfo record = options ? options->GetOptionInfo(stock) : Veko::OptionInfo();
    const double K = record.PriceDivisor() != 0 ? static_cast<double>(record.StrikeValue()) / record.PriceDivisor() : 0;
    SYSTEMTIME local {};
    ::GetLocalTime(&local);
    const Veko::Utility::VirDate now(local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond);
    // The current day counts as a full one, so the time stays above zero on the expiry day: 0 days
    // left gives 1/365, 30 days give 31/365.
    const double T = (CalendarDaysBetween(now, record.ExpiryDate()) + 1) / 365.0;
    // Every value other than -1 is treated as a put.
    const bool isPut = record.CallPut() != -1;
    const double sigma0 = record.BaseVolatility();
    return { Veko::ImpliedVolatility(isPut, S, K, sigma0, BoardInterestRate, T, PriceValue(quote.Levels[0].BidPrice)),
             Veko::ImpliedVolatility(isPut, S, K, sigma0, BoardInterestRate, T, PriceValue(quote.Levels[0].AskPrice)) };
}

// The point must be in cell coordinates, like the boxes. A click outside both boxes still selects
// the board and sends the linkage, but orders nothing.
void CDCQuoteBoard::OnClick(POINT point)
{
    selected = true;
    UpdatePriceBoxes();
    if (::PtInRect(&bidBox, point)) PointPriceOrder(BoardOrderPriceText(bid));
    else if (::PtInRect(&askBox, point)) PointPriceOrder(BoardOrderPriceText(ask));
    if (page) {
        page->UnselectOtherBoards(this);
        page->RecordSelection(this);
    }
    SendLinkage();
}

// Announces the board's instrument through the activity service as a stock linkage. A board
// without a page announces nothing.
void CDCQuoteBoard::SendLinkage()
{
    const auto activities = GetNamedService<Veko::Interface::ActivityMgrSvcI, L"ActivityMgrSvc">();
    if (!activities || !page) return;
    Json::Value activity(Json::objectValue);
    activity[L"ActivityParam"][L"Stock"] = stock.ToText();
    activity[L"ActivityParam"][L"InChildFrame"] = inChildFrame;
    activity[L"Function"] = L"Linkage";
    activity[L"Type"] = L"Stock";
    activities->DoActivity(activity, ownerHandle);
}

void CDCQuoteBoard::PointPriceOrder(const std::wstring& shownText)
{
    if (!EnablePointOrder) return;
    // A missing price opens no order window.
    const double price = std::wcstod(shownText.c_str(), nullptr);
    if (!std::isfinite(price) || price <= 0) return;
    // The gates may answer later through the callback, when the board may be gone: the weak
    // pointer is tested before `this` is touched. On false this call stops, and only the callback
    // can still open the order.
    if (!PointOrderPassesTheGates(CWnd::FromHandle(pageWnd), stock, [life = std::weak_ptr<int>(pointOrderLife), this, shownText] {
            if (!life.expired()) OpenPointOrder(shownText);
        }))
        return;
    OpenPointOrder(shownText);
}

// Windows of other add-ins are closed before the new request. With a page, the page does that for
// its boards; a board on its own goes through its own list.
void CDCQuoteBoard::OpenPointOrder(const std::wstring& shownText)
{
    const std::wstring category = Veko::GetMarketCategoryName(stock);
    ShowArbitrageOrderOfSpread(stock);
    const std::wstring addin = GetTradeAddinName(category);
    currentAddin = addin;
    if (page) {
        page->currentAddin = addin;
        page->CloseOtherAddinWindows(addin);
    } else {
        CloseOtherAddinWindows(addin);
    }
    const std::int32_t answer = RequestAddinOrder(pageWnd, GetTradeAddinId(category), stock, addin, shownText);
    // A nonzero answer identifies the add-in's window. It is recorded under the add-in's name, by
    // which CloseOtherAddinWindows decides what to keep.
    if (answer != 0 && !addinWindows.count(answer)) addinWindows[answer] = addin;
    if (answer != 0) lastAddinWindow = answer;
}

void CDCQuoteBoard::CloseOtherAddinWindows(const std::wstring& addin)
{
    for (auto it = addinWindows.begin(); it != addinWindows.end();) {
        if (it->second == addin) {
            ++it;
            continue;
        }
        // The request reads the entry, so it must come before the erase, which returns the
        // iterator to go on with.
        RequestTradeAddin(it->first, AddinIdOfName(it->second), it->second);
        it = addinWindows.erase(it);
    }
}

// Measures on the memory surface, so without one every width is 0. The previous font is put back,
// leaving the caller's selection unchanged.
int CDCQuoteBoard::TextWidth(HFONT font, const std::wstring& text) const
{
    if (!memDC || text.empty()) return 0;
    const HGDIOBJ old = ::SelectObject(memDC, font);
    SIZE size {};
    ::GetTextExtentPoint32W(memDC, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(memDC, old);
    return size.cx;
}

void CDCQuoteBoard::DrawLine(HFONT font, COLORREF colour, RECT rect, const std::wstring& text, UINT format)
{
    if (text.empty()) return;
    const HGDIOBJ old = ::SelectObject(memDC, font);
    ::SetTextColor(memDC, colour);
    ::DrawTextW(memDC, text.c_str(), static_cast<int>(text.size()), &rect, format);
    ::SelectObject(memDC, old);
}

void CDCQuoteBoard::ReleaseFonts()
{
    for (const BoardFontName& font : BoardFontNames) {
        if (fonts.*font.font) ::DeleteObject(fonts.*font.font);
        // Clearing the handle makes a second call harmless; both LoadBoardTheme and the destructor
        // come here.
        fonts.*font.font = nullptr;
    }
}

// The original bitmap is selected back first, because a bitmap still selected into a device
// context cannot be deleted. The cleared memDC then lets SetCellRect build a new surface and makes
// Draw return at once until it has.
void CDCQuoteBoard::ReleaseSurface()
{
    if (!memDC) return;
    ::SelectObject(memDC, oldBitmap);
    ::DeleteObject(memBitmap);
    ::DeleteDC(memDC);
    memDC = nullptr;
    memBitmap = nullptr;
    oldBitmap = nullptr;
}

}  // namespace zrfunc
