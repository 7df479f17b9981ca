// The item information panel's section stack: which sections a paint runs, in which order, the
// separators between them, the refresh of the panel's quote copy and reference price, and the
// rectangles the levels leave for the menus and the order area. Shared with the sections: the
// separator, the price colour and the panel's price text.
#include "charts/common/InstrumentTests.h"
#include "charts/common/PriceFormat.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/infopanels/ItemInfoGraph.h"
#include "controls/CustomTab.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"

namespace {

constexpr int ItemInfoSectionsIndexCategory = 5;
constexpr int ItemInfoSectionsOptionCategory = 4;

}  // namespace

void PickPriceColor(std::int32_t value, std::int32_t reference, HDC dc, COLORREF* colour)
{
    ValidateValueInPlace(&value);
    ValidateValueInPlace(&reference);
    CUIPropertyMgr* properties = GetUIPropertyMgr();
    COLORREF picked = properties->colors.priceFlat;
    if (value != 0 && value != reference) picked = value > reference ? properties->colors.priceUp : properties->colors.priceDown;
    if (dc) SetTextColor(dc, picked);
    if (colour) *colour = picked;
}

std::wstring CItemInfoGraph::FormatPanelPrice(std::int32_t price)
{
    // A record without a price rate has no prices to show, and nothing to divide by.
    if (price == 0 || item.PriceRate <= 0) return L"---";
    return ::FormatPrice(ValidValueOf(price) * priceFactor / item.PriceRate, item.Deci);
}

void CItemInfoGraph::DrawSeparator(HDC dc, int& y)
{
    CUIPropertyMgr* properties = GetUIPropertyMgr();
    ++y;
    const HGDIOBJ old = SelectObject(dc, properties->pens.boundary);
    MoveToEx(dc, drawRect.left, y, nullptr);
    LineTo(dc, drawRect.right, y);
    SelectObject(dc, old);
    y += properties->metrics.itemPanelMargin;
}

int CItemInfoGraph::GetTabHeight()
{
    if (!tab || !tab->GetSafeHwnd()) return 0;
    RECT client {};
    ::GetClientRect(tab->GetSafeHwnd(), &client);
    return client.bottom - client.top;
}

void CItemInfoGraph::PaintSections(HDC dc, int& y, SectionVariant variant)
{
    CUIPropertyMgr* properties = GetUIPropertyMgr();
    const bool orderBook = variant == SectionVariant::OrderBook;
    FillRect(dc, &drawRect, properties->brushes.background);
    DrawTitle(dc, y);

    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const bool shortPath = !quotes || (!orderBook && bottomTab != L"笔" && category == 0);
    if (shortPath) {
        DrawSeparator(dc, y);
    } else {
        quotes->CopyQuote(stock, &quote, sizeof(quote));
        const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
        referencePrice = advance ? advance->GetRefPriceByKind(stock, properties->settings.changeMethod) : quote.LastClear;

        if (category != ItemInfoSectionsIndexCategory) {
            DrawLevels(dc, y, quote, variant);
            if (orderBook) {
                levelsArea = drawRect;
                levelsArea.bottom = y;
                belowLevelsArea.left = drawRect.left;
                belowLevelsArea.right = drawRect.right;
                belowLevelsArea.top = y;
            } else {
                const RECT element = *GetRect();
                levelsArea = element;
                levelsArea.bottom = element.top + y;
                belowLevelsArea.left = element.left;
                belowLevelsArea.right = element.right;
                belowLevelsArea.top = element.top + y;
            }
        }

        if (orderBook) {
            DrawQuoteFields(dc, y, variant);
            DrawSeparator(dc, y);
        } else {
            // A cell of a multi-stock window with a deeper book shows its levels only.
            const bool fieldRows = windowKind != 0 || levelCount == 1;
            if ((bottomTab == L"笔" || bottomTab == L"资") && fieldRows) DrawQuoteFields(dc, y, variant);
            if (fieldRows) DrawSeparator(dc, y);
            if ((groupFlag == 102 || groupFlag == 202) && bottomTab == L"资") {
                DrawInstrumentInfo(dc, y);
                y = drawRect.bottom - GetTabHeight();
            }
        }
    }

    if (virtualContract) {
        DrawVirtualLegs(dc, y);
        DrawSeparator(dc, y);
    }
    if (!orderBook && bottomTab == L"资" && category == ItemInfoSectionsOptionCategory) {
        DrawInstrumentInfo(dc, y);
        y = drawRect.bottom - GetTabHeight();
    }
}
