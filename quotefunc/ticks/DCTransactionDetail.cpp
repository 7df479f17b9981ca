// The tick detail's window side: construction, the instrument and its columns, the layout of
// the column groups, the title line with its page buttons, and the input.
#include "ticks/DCTransactionDetail.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/afx/afxwin.h"
#include "platform/format.h"
#include "platform/gdiplus.h"
#include "platform/winuser.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/DpiScale.h"
#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"
#include "ticks/VolumeStaMarkets.h"

namespace zrfunc {

namespace {

namespace Interface = Veko::Interface;
using Veko::Kernel::GetNamedService;

// The names stay specific to this file: the library compiles in batches.
constexpr int TickDetailFirstReserve = 1024;
constexpr int TickDetailHeaderHeight = 22;
constexpr int TickDetailButtonGap = 6;
constexpr int TickDetailButtonTop = 2;
constexpr int TickDetailLeastPriceWidth = 5;
const wchar_t* const TickDetailTitles[] = { L"时间", L"价格", L"涨跌", L"现手", L"开仓", L"平仓", L"性质" };

bool TickDetailFullColumns(std::int32_t kind)
{
    return kind == 100 || kind == 101 || kind == 102 || kind == 110 || kind == 140;
}

int TickDetailDigits(long long value)
{
    int digits = 1;
    for (value = std::llabs(value); value >= 10; value /= 10) ++digits;
    return digits;
}

// The point of a mouse message in the client coordinates of `parent`.
POINT TickDetailPointIn(const MSG& message, HWND parent)
{
    POINT point { static_cast<short>(LOWORD(message.lParam)), static_cast<short>(HIWORD(message.lParam)) };
    if (message.hwnd && message.hwnd != parent) ::MapWindowPoints(message.hwnd, parent, &point, 1);
    return point;
}

}  // namespace

CDCTransactionDetail::CDCTransactionDetail(const OwnerHandle& ownerWindow, HWND parent)
    : CDCDetailFrame(ownerWindow, parent)
{
    if (parent && ::IsWindow(parent)) CreateList();
    volumeStaMarkets = LoadVolumeStaMarkets(VolumeStaMarketsFile());
    EnsureSubscriber();
    ReserveTicks(TickDetailFirstReserve);
    buffer.singleSideMarkets = volumeStaMarkets;
}

CDCTransactionDetail::~CDCTransactionDetail()
{
    // The callbacks go before the list and the ticks do.
    DetachHandler();
    ReleaseSubscriber();
    if (list.GetSafeHwnd()) list.DestroyWindow();
}

Veko::DataKey CDCTransactionDetail::TickKey() const
{
    Veko::DataKey key;
    key.Stock = stock;
    key.DataType = L"Tick";
    return key;
}

void CDCTransactionDetail::CreateList()
{
    if (list.GetSafeHwnd()) return;
    if (!list.CreateEx(0, list.className.c_str(), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), CWnd::FromHandle(parentWnd),
                       TickListId))
        return;
    list.incremental = true;
    ApplyListLook();
    list.headerHeight = TickDetailHeaderHeight;
    BuildColumns();
    FillBuffer();
}

void CDCTransactionDetail::ApplyListLook()
{
    list.SetBackgroundColour(QuoteTheme.background);
    list.textColour = QuoteTheme.text;
    list.SetHeaderFont(QuoteTheme.headerFontDesc);
    list.SetGridColour(QuoteTheme.grid);
    StripListColours colours;
    colours.background = QuoteTheme.background;
    colours.grid = QuoteTheme.grid;
    colours.time = QuoteTheme.text;
    colours.rise = QuoteTheme.priceRise;
    colours.fall = QuoteTheme.priceFall;
    colours.neutral = QuoteTheme.priceFlat;
    list.UseColours(colours);
    list.RedrawAllStrips();
}

void CDCTransactionDetail::MoveChildren(HWND parent)
{
    if (!list.GetSafeHwnd()) return;
    list.SetParent(CWnd::FromHandle(parent));
}

void CDCTransactionDetail::ShowChildren(bool show)
{
    if (list.GetSafeHwnd()) list.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

bool CDCTransactionDetail::ChangeStock(const Veko::STKPTR& key)
{
    const auto quotes = GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes || key.MarketID < 0) return false;
    const auto found = quotes->GetItemData(key);
    if (!found) return false;
    Veko::BaseItemData data = *found;
    item = data;
    TakeInstrument(key, data, GetGroupKind(100));
    SetupColumns();
    BuildColumns();
    LayoutGroups();
    PlaceList();
    if (const auto subscriber = GetSubscriber()) {
        subscriber->ClearRequests();
        subscriber->AddRequest(TickKey());
        subscriber->AddStock(stock);
    }
    if (const auto subscriptions = GetNamedService<Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">())
        subscriptions->RefreshSubscriptions(Json::Value());
    LoadTicks();
    Repaint();
    return true;
}

void CDCTransactionDetail::SetupColumns()
{
    columnWeights.clear();
    columnIds.clear();
    const auto quotes = GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes || item.MarketID < 0) return;
    Veko::DynItemData quote;
    quotes->CopyQuote(stock, &quote, sizeof(quote));
    // A rate of 0 leaves nothing to divide by: the price width is the least one.
    const long long whole = item.PriceRate > 0 ? quote.Now / item.PriceRate : 0;
    const int width = std::max(TickDetailDigits(whole) + item.Deci + (item.Deci > 0 ? 1 : 0), TickDetailLeastPriceWidth);
    const auto price = static_cast<float>(width);
    if (TickDetailFullColumns(GetGroupKind(100))) {
        columnIds = { TickTimeColumn, TickPriceColumn, TickChangeColumn, TickVolumeColumn, TickOpenColumn,
                      TickCloseColumn, TickNatureColumn };
        columnWeights = { 8, price, price, 4, 4, 4, 4 };
    } else {
        columnIds = { TickTimeColumn, TickPriceColumn, TickVolumeColumn };
        columnWeights = { 8, price, 6 };
    }
}

void CDCTransactionDetail::BuildColumns()
{
    if (!list.GetSafeHwnd()) return;
    list.RemoveAllColumns();
    list.headerHeight = static_cast<int>(static_cast<float>(unitHeight) * rowFactor);
    for (std::size_t i = 0; i < columnIds.size(); ++i) {
        const int id = columnIds[i];
        const float weight = i < columnWeights.size() ? columnWeights[i] : 0;
        const wchar_t* title = id >= 0 && id < static_cast<int>(std::size(TickDetailTitles)) ? TickDetailTitles[id] : L"";
        list.InsertColumn(static_cast<int>(i), title, static_cast<int>(static_cast<float>(unitWidth) * weight));
    }
    list.RedrawAllStrips();
}

bool CDCTransactionDetail::LayoutGroups()
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return false;
    const int listTop = rect.top + TitleHeight();
    int weights = 0;
    for (const float weight : columnWeights) weights += static_cast<int>(weight);
    const int groupWidth = weights * unitWidth;
    const int groups = std::max(groupWidth > 0 ? width / groupWidth : 1, 1);
    list.headerHeight = static_cast<int>(rowFactor * static_cast<float>(unitHeight));
    visibleRows = static_cast<int>(static_cast<float>(rect.bottom - listTop) / (rowFactor * static_cast<float>(unitHeight)));
    ticksPerGroup = visibleRows >= 2 ? visibleRows - 1 : 1;
    groupWidths.assign(static_cast<std::size_t>(groups), 0.0f);
    float rest = static_cast<float>(width);
    for (int g = 0; g + 1 < groups; ++g) {
        groupWidths[g] = static_cast<float>(width) / static_cast<float>(groups);
        rest -= std::trunc(groupWidths[g]);
    }
    groupWidths.back() = rest;
    const bool changed = groups != columnGroups;
    columnGroups = groups;
    return changed;
}

void CDCTransactionDetail::PlaceList()
{
    if (!list.GetSafeHwnd() || groupWidths.empty()) return;
    const int listTop = rect.top + TitleHeight();
    list.SetStripWidth(static_cast<int>(groupWidths.front()));
    FillBuffer();
    list.MoveWindow(rect.left, listTop, rect.right - rect.left, std::max<int>(rect.bottom - listTop, 0), TRUE);
    list.SetData(&buffer);
    list.RedrawAllStrips();
    list.Invalidate();
}

void CDCTransactionDetail::SetRect(int x, int y, int width, int height)
{
    const RECT wanted { x, y, x + width, y + height };
    if (::EqualRect(&wanted, &rect) && width > 0) return;
    const int oldPage = columnGroups * ticksPerGroup;
    rect = wanted;
    if (LayoutGroups()) CreateList();
    BuildColumns();
    PlaceList();
    // A rectangle without area keeps the layout, so the view comes back where it was.
    if (width <= 0 || height <= 0 || anchor == -1 || count < 1) return;
    anchor = AnchorAfterResize(anchor, oldPage, Layout(), Loaded());
    FillBuffer();
}

std::vector<std::wstring> CDCTransactionDetail::TitleTexts() const
{
    std::vector<std::wstring> texts { L" 成交明细-", item.Name, L"(" + item.BRCode + L")",
                                      L"  Home 首页、End 末页、PageUp 上翻、PageDown 下翻" };
    if (count > 0) {
        const PageNumbers numbers = TickPageNumbers(anchor, ticks[count - 1].Serial, Layout().Page());
        texts.push_back(platform::FormatW(L"   第%d页/共%d页", numbers.current, numbers.count));
    }
    return texts;
}

bool CDCTransactionDetail::TitleLook::operator==(const TitleLook& other) const
{
    return texts == other.texts && ::EqualRect(&place, &other.place) && picture == other.picture && size.cx == other.size.cx &&
           size.cy == other.size.cy && background == other.background && text == other.text &&
           std::memcmp(&font, &other.font, sizeof font) == 0 && std::equal(std::begin(images), std::end(images), other.images);
}

CDCTransactionDetail::TitleLook CDCTransactionDetail::CurrentTitleLook() const
{
    TitleLook look;
    look.texts = TitleTexts();
    look.place = rect;
    look.picture = memGeneration;
    look.size = memSize;
    look.background = QuoteTheme.background;
    look.text = QuoteTheme.text;
    look.font = QuoteTheme.commonFontDesc;
    look.images[0] = QuoteTheme.firstPageImage;
    look.images[1] = QuoteTheme.lastPageImage;
    look.images[2] = QuoteTheme.pageBackImage;
    look.images[3] = QuoteTheme.pageForwardImage;
    return look;
}

void CDCTransactionDetail::Repaint()
{
    const int width = rect.right - rect.left;
    if (!parentDC || width <= 0) return;
    if (!PrepareMemory(width, std::max(TitleHeight(), 1))) return;
    TitleLook look = CurrentTitleLook();
    if (!(look == paintedTitle)) {
        const int textEnd = PaintTitleTexts(look.texts);
        PaintPageButtons(textEnd);
        paintedTitle = std::move(look);
    }
    CopyTitle(TitleHeight());
    if (!onlyNewTicks) list.RedrawAllStrips();
    onlyNewTicks = false;
    if (list.GetSafeHwnd()) list.Invalidate(FALSE);
}

void CDCTransactionDetail::PaintPageButtons(int textEnd)
{
    for (RECT& button : pageButtons) button = {};
    // From the right: next, previous, last, first; each hit rectangle in its slot of pageButtons.
    const struct {
        Gdiplus::Bitmap* image;
        int slot;
    } images[] = { { QuoteTheme.pageForwardImage, 3 }, { QuoteTheme.pageBackImage, 2 },
                   { QuoteTheme.lastPageImage, 1 }, { QuoteTheme.firstPageImage, 0 } };
    if (!QuoteTheme.pageForwardImage) return;
    const int step = ScaleX(static_cast<int>(QuoteTheme.pageForwardImage->GetWidth())) + TickDetailButtonGap;
    const int width = rect.right - rect.left;
    Gdiplus::Graphics graphics(memDC);
    int k = 2;
    for (const auto& button : images) {
        if (!button.image) continue;
        const int x = width - k * step;
        ++k;
        if (x <= textEnd) continue;
        const int w = ScaleX(static_cast<int>(button.image->GetWidth()));
        const int h = ScaleY(static_cast<int>(button.image->GetHeight()));
        const int y = ScaleY(TickDetailButtonTop);
        graphics.DrawImage(button.image, static_cast<Gdiplus::REAL>(x), static_cast<Gdiplus::REAL>(y),
                           static_cast<Gdiplus::REAL>(w), static_cast<Gdiplus::REAL>(h));
        pageButtons[button.slot] = { rect.left + x, rect.top + y, rect.left + x + w, rect.top + y + h };
    }
}

bool CDCTransactionDetail::HandleInput(const MSG* message)
{
    if (!message) return false;
    if (bool taken = false; PageKeyMessage(*message, taken)) return taken;
    switch (message->message) {
    case WM_LBUTTONDOWN: {
        const POINT point = TickDetailPointIn(*message, parentWnd);
        const int actions[] = { PageFirst, PageLast, PagePrevious, PageNext };
        for (int i = 0; i < 4; ++i) {
            if (!::PtInRect(&pageButtons[i], point)) continue;
            Page(actions[i]);
            return true;
        }
        return false;
    }
    case WM_MOUSEWHEEL:
        Page(GET_WHEEL_DELTA_WPARAM(message->wParam) < 0 ? PageNext : PagePrevious);
        return true;
    default: return false;
    }
}

bool CDCTransactionDetail::OnWindowMsg(std::int32_t code, std::int32_t)
{
    if (code == DetailOptionsCode) {
        FreeTicks();
        LoadTicks();
    } else if (code == DetailThemeCode) {
        paintedTitle = {};
        MeasureUnits();
        if (list.GetSafeHwnd()) {
            ApplyListLook();
            list.headerHeight = TickDetailHeaderHeight;
            BuildColumns();
        }
        Repaint();
    }
    return true;
}

void CDCTransactionDetail::FillBuffer()
{
    buffer.rowCount = std::min<int>(count, static_cast<int>(rows.size()));
    buffer.rows = rows.data();
    buffer.firstOffset = anchor;
    buffer.rowsPerStrip = ticksPerGroup;
    buffer.columnKinds = columnIds;
    buffer.marketId = stock.MarketID;
    buffer.stock = stock;
    buffer.priceChangeKind = PriceChangeMode;
    buffer.priceDecimals = displayDeci;
    buffer.priceMultiplier = displayMultiplier;
    buffer.priceDivisor = item.PriceRate;
    buffer.volumeDivisor = item.VolShowUnit;
}

}  // namespace zrfunc
