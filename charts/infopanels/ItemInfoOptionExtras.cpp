// The option section under the quote field rows: the underlying's price and change, the four
// option figures (break-even, premium, implied volatility, leverage) and, where it applies, the
// exchange's trading phase and the remaining life. Also the small cell grid it draws in, which
// the option and bond information shares.
#include <algorithm>
#include <cstring>

#include "ItemInfoDraw.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/infopanels/ItemInfoGraph.h"
#include "platform/format.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"

namespace {

// The figures are always pure red, whatever the theme.
constexpr COLORREF ItemInfoOptionExtrasFigureColour = RGB(255, 0, 0);

// The extension block's size; its first int carries it, the character after it the phase.
constexpr std::uint32_t ItemInfoOptionExtrasBlockSize = 48;

const wchar_t* ItemInfoOptionExtrasPhase(char phase)
{
    switch (phase) {
    case 'S': return L"启动（开市前）时段";
    case 'C': return L"集合竞价";
    case 'T': return L"连续交易";
    case 'B': return L"休市";
    case 'E': return L"闭市";
    case 'V': return L"波动性中断";
    case 'P': return L"临时停牌";
    default: return L"---";
    }
}

}  // namespace

void CItemInfoGraph::LayoutCellGrid(HDC dc, int y, InfoCellColumn* columns, RECT* rows, int rowCount, int columnCount,
                                    int labelChars)
{
    CUIPropertyMgr* properties = GetUIPropertyMgr();
    const HFONT font = properties->fonts.commonText.font;
    const int s = properties->metrics.itemPanelMargin;
    const int w = labelChars * iteminfodraw::Measure(dc, font, L"最").cx;
    const int h = std::max(iteminfodraw::Measure(dc, font, L"0").cy, iteminfodraw::Measure(dc, font, L"最").cy);
    const int left = drawRect.left;
    const int right = drawRect.right;
    const int e = columnCount == 2 ? (left + right) / 2 - 5 : right - s;
    columns[0].label = { s, 0, s + w, 0 };
    columns[0].value = { s + w, 0, e, 0 };
    if (columnCount == 2) {
        columns[1].label = { e + 10, 0, e + 10 + w, 0 };
        columns[1].value = { e + 10 + w, 0, right - s, 0 };
    }
    int top = y + 5;
    for (int i = 0; i < rowCount; ++i) {
        rows[i] = { left, top, right, top + h };
        top += h + s;
    }
}

void DrawInfoCell(HDC dc, const InfoCellColumn* columns, const RECT* rows, int index, COLORREF colour,
                  const std::wstring& label, const std::wstring& value, int columnCount)
{
    if (index < 1) return;
    CUIPropertyMgr* properties = GetUIPropertyMgr();
    SetBkMode(dc, TRANSPARENT);
    const InfoCellColumn& column = columns[columnCount == 2 && index % 2 == 0 ? 1 : 0];
    const RECT& row = rows[(index - 1) / std::max(1, columnCount)];
    const RECT labelBox { column.label.left, row.top, column.label.right, row.bottom };
    const RECT valueBox { column.value.left, row.top, column.value.right, row.bottom };
    iteminfodraw::Text(dc, properties->fonts.commonText.font, properties->colors.text, label, labelBox,
                       iteminfodraw::TextFlags | DT_LEFT);
    iteminfodraw::Text(dc, properties->fonts.commonNumber.font, colour, value, valueBox,
                       iteminfodraw::TextFlags | DT_RIGHT);
}

void CItemInfoGraph::DrawOptionExtras(HDC dc, int& y, SectionVariant variant)
{
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::OptionsDataSvcI, L"OptionsDataSvc">();
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!options || !quotes) return;
    CUIPropertyMgr* properties = GetUIPropertyMgr();
    const int s = properties->metrics.itemPanelMargin;
    InfoCellColumn columns[2];
    RECT rows[2] {};

    const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    const std::shared_ptr<Veko::STKPTR> subject = options->GetSubjectStock(stock);
    const std::shared_ptr<Veko::BaseItemData> underlying =
        advance && subject && subject->MarketID >= 0 ? quotes->GetItemData(*subject) : nullptr;
    if (underlying) {
        DrawSeparator(dc, y);
        LayoutCellGrid(dc, y, columns, rows, 1, 2, 4);
        Veko::DynItemData block;
        quotes->CopyQuote(*subject, &block, sizeof(block));
        const std::int32_t r =
            advance->PickValidValue(advance->GetRefPriceByKind(*subject, properties->settings.changeMethod), 0);
        const std::int32_t p = advance->PickValidValue(block.Now, 0);
        COLORREF colour {};
        PickPriceColor(p, r, nullptr, &colour);
        // Nothing to divide by without a price rate.
        const std::wstring format = platform::FormatW(L"%%.%df", underlying->Deci);
        const std::wstring price = underlying->PriceRate > 0
                                       ? platform::FormatW(format.c_str(), static_cast<double>(p) / underlying->PriceRate)
                                       : std::wstring(L"---");
        DrawInfoCell(dc, columns, rows, 1, colour, underlying->Name, price, 2);
        const double change = r != 0 ? (static_cast<double>(block.Now) - r) * 100 / r : 0.0;
        DrawInfoCell(dc, columns, rows, 2, colour, L"幅度", iteminfodraw::Figure(L"%.2f%%", change), 2);
        y = rows[0].bottom + s;
    }

    DrawSeparator(dc, y);
    LayoutCellGrid(dc, y, columns, rows, 2, 2, 3);
    std::wstring breakEven = L"---";
    if (item.PriceRate > 0) {
        const double strike = options->GetStrikePrice(stock);
        const double last = static_cast<double>(quote.Now) / item.PriceRate;
        const double point = options->GetCallPut(stock) < 0 ? strike + last : strike - last;
        breakEven = iteminfodraw::Figure(platform::FormatW(L"%%.%df", item.Deci).c_str(), point);
    }
    const auto asked = [&](bool (Veko::Interface::OptionsDataSvcI::*get)(const Veko::STKPTR&, double&), double scale,
                           const wchar_t* format) {
        double value = 0;
        if (!((*options).*get)(stock, value)) return std::wstring(L"---");
        return iteminfodraw::Figure(format, value * scale);
    };
    using Svc = Veko::Interface::OptionsDataSvcI;
    DrawInfoCell(dc, columns, rows, 1, ItemInfoOptionExtrasFigureColour, L"平衡点", breakEven, 2);
    DrawInfoCell(dc, columns, rows, 2, ItemInfoOptionExtrasFigureColour, L"溢价率",
                 asked(&Svc::GetPremiumPercent, 1, L"%.2f"), 2);
    DrawInfoCell(dc, columns, rows, 3, ItemInfoOptionExtrasFigureColour, L"隐波",
                 asked(&Svc::GetImpliedVolatility, 100, L"%.2f%%"), 2);
    DrawInfoCell(dc, columns, rows, 4, ItemInfoOptionExtrasFigureColour, L"杠杆", asked(&Svc::GetLeverage, 1, L"%.2f"),
                 2);
    y = rows[1].bottom + s;

    // The item panel shows the phase of stock options only.
    if (variant == SectionVariant::ItemPanel && groupFlag != 111) return;
    DrawSeparator(dc, y);
    LayoutCellGrid(dc, y, columns, rows, 2, 1, 2);
    unsigned char block[ItemInfoOptionExtrasBlockSize] {};
    const std::int32_t size = ItemInfoOptionExtrasBlockSize;
    std::memcpy(block, &size, sizeof(size));
    const wchar_t* phase = L"---";
    if (quotes->CopyItemDataByKind(2, stock, block, sizeof(block)) != 0)
        phase = ItemInfoOptionExtrasPhase(static_cast<char>(block[sizeof(size)]));
    DrawInfoCell(dc, columns, rows, 1, properties->colors.text, L"状态", phase, 1);
    std::wstring hint = L"---";
    const auto time = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
    Veko::Utility::VirDate expiry;
    if (time && options->GetExpiryDate(stock, expiry) && expiry.IsValid(false)) {
        const std::int32_t d = time->DaysBetweenDates(iteminfodraw::LocalNow(), expiry);
        if (d >= 1) hint = platform::FormatW(L"存续， 剩余%d天", d);
    }
    DrawInfoCell(dc, columns, rows, 2, properties->colors.text, L"提示", hint, 1);
    y = rows[1].bottom + s;
}
