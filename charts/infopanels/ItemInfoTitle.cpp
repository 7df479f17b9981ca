// The panel's title line (code and name, or one centred name, with the main-contract mark) and
// the legs of a virtual contract with its spread formula and leg ratios.
#include <algorithm>
#include <cmath>
#include <limits>

#include "ItemInfoDraw.h"
#include "charts/common/DrawHelpers.h"
#include "charts/common/PriceFormat.h"
#include "charts/component/ChartHelpers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/infopanels/ItemInfoGraph.h"
#include "platform/format.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VStockMgrSvc2I.h"

namespace {

constexpr int ItemInfoTitleOptionCategory = 4;
constexpr int ItemInfoTitleSpreadCategory = 16;

// A leg ratio as the whole number "%d" shows: NaN is 0, beyond int the nearest end.
int ItemInfoTitleRatioDigits(double ratio)
{
    if (std::isnan(ratio)) return 0;
    const double whole = std::trunc(ratio);
    if (whole >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (whole <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}

}  // namespace

void CItemInfoGraph::DrawTitle(HDC dc, int& y)
{
    CUIPropertyMgr* properties = GetUIPropertyMgr();
    const ChartColors& colors = properties->colors;
    const int s = properties->metrics.itemPanelMargin;
    SetBkMode(dc, TRANSPARENT);
    const COLORREF nameColour = zrgraph::IsInSelfStockBlock(stock) ? colors.customStockName : colors.name;
    const HFONT codeFont = properties->fonts.infoCode.font;
    const int top = drawRect.top;

    if (category == ItemInfoTitleOptionCategory || category == ItemInfoTitleSpreadCategory || virtualContract) {
        const std::wstring text = item.Name.empty() ? item.BRCode : item.Name;
        const SIZE size = iteminfodraw::Measure(dc, codeFont, text);
        const RECT box { drawRect.left, top + s, drawRect.right, top + s + size.cy };
        iteminfodraw::Text(dc, codeFont, nameColour, text, box, iteminfodraw::TextFlags | DT_CENTER);
        y = top + size.cy + 2 * s;
        return;
    }

    const std::wstring code = item.BRCode.empty() ? item.VKCode : item.BRCode;
    const std::wstring& name = item.Name;
    const SIZE codeSize = iteminfodraw::Measure(dc, codeFont, code);
    const SIZE nameSize = iteminfodraw::Measure(dc, codeFont, name);
    const int height = std::max(codeSize.cy, nameSize.cy);
    const int slack = (drawRect.right - drawRect.left - codeSize.cx - nameSize.cx) / 2;
    const RECT codeBox { drawRect.left + slack, top + s, drawRect.left + slack + codeSize.cx, top + s + height };
    const RECT nameBox { codeBox.right, top + s, codeBox.right + nameSize.cx, top + s + height };
    iteminfodraw::Text(dc, properties->fonts.commonText.font, colors.code, code, codeBox,
                       iteminfodraw::TextFlags | DT_CENTER);
    iteminfodraw::Text(dc, codeFont, nameColour, name, nameBox, iteminfodraw::TextFlags | DT_LEFT);

    const int mark = item.MainContractMark;
    if (mark != 0) {
        // Any other mark reads "主" in the name's colour.
        const std::wstring text = mark == 2 ? L"次" : L"主";
        const COLORREF colour = mark == 1 ? colors.mainContractText : mark == 2 ? colors.subMainContractText : nameColour;
        const HFONT font = properties->fonts.commonSmallerText.font;
        const SIZE size = iteminfodraw::Measure(dc, font, text);
        const int left = nameBox.right + ScaleByDpi(2);
        if (left + size.cx <= drawRect.right) {
            const RECT box { left, nameBox.top, left + size.cx, nameBox.top + size.cy };
            iteminfodraw::Text(dc, font, colour, text, box, DT_SINGLELINE | DT_TOP | DT_LEFT | DT_NOPREFIX);
        }
    }
    y = top + height + 2 * s;
}

void CItemInfoGraph::DrawVirtualLegs(HDC dc, int& y)
{
    CUIPropertyMgr* properties = GetUIPropertyMgr();
    const ChartColors& colors = properties->colors;
    const int s = properties->metrics.itemPanelMargin;
    const HFONT textFont = properties->fonts.commonText.font;
    const HFONT numberFont = properties->fonts.commonNumber.font;
    SetBkMode(dc, TRANSPARENT);
    const int h = std::max(iteminfodraw::Measure(dc, numberFont, L"0").cy,
                           iteminfodraw::Measure(dc, textFont, L"品种信息").cy);

    const Veko::STKPTR key(item.MarketID, item.VKCode, -1, -1);
    const auto virtuals = Veko::Kernel::GetNamedService<Veko::Interface::VStockMgrSvc2I, L"VStockMgrSvc2">();
    if (virtuals) {
        legs.clear();
        for (const Veko::Interface::VStockLeg& leg : virtuals->GetLegs(key)) legs.push_back({ leg.key, leg.direction, leg.quantity });
    }

    const int width = drawRect.right - drawRect.left - 4;
    const int nameWidth = width / 2;
    const int valueWidth = width / 4;
    const auto cells = [&](int left, int top, RECT& name, RECT& last, RECT& change) {
        name = { left, top, left + nameWidth, top + h };
        last = { name.right, top, name.right + valueWidth, top + h };
        change = { last.right, top, last.right + valueWidth, top + h };
    };
    RECT name {}, last {}, change {};
    cells(drawRect.left + 2, y + 2, name, last, change);
    iteminfodraw::Text(dc, textFont, colors.text, L"标的", name, iteminfodraw::TextFlags | DT_LEFT);
    iteminfodraw::Text(dc, textFont, colors.text, L"最新", last, iteminfodraw::TextFlags | DT_RIGHT);
    iteminfodraw::Text(dc, textFont, colors.text, L"涨跌幅", change, iteminfodraw::TextFlags | DT_RIGHT);
    y += s + h;

    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    if (quotes && advance) {
        const int kind = properties->settings.changeMethod;
        for (const ItemInfoLeg& leg : legs) {
            const auto legItem = quotes->GetItemData(leg.stock);
            if (!legItem) continue;
            cells(drawRect.left + 1, y + 2, name, last, change);
            iteminfodraw::Text(dc, textFont, colors.text, legItem->Name, name, iteminfodraw::TextFlags | DT_LEFT);
            const std::int32_t reference = advance->GetRefPriceByKind(leg.stock, kind);
            Veko::DynItemData legQuote;
            quotes->CopyQuote(leg.stock, &legQuote, sizeof(legQuote));
            COLORREF colour = colors.priceFlat;
            PickPriceColor(legQuote.Now, reference, nullptr, &colour);
            std::wstring lastText = L"---";
            std::wstring changeText = L"---";
            if (legQuote.Now != 0) {
                if (legItem->PriceRate > 0)
                    lastText = ::FormatPrice(static_cast<double>(advance->PickValidValue(legQuote.Now, 0)) / legItem->PriceRate,
                                             legItem->Deci);
                changeText = platform::FormatW(L"%.2f%%", advance->GetPriceChangePercent(leg.stock, kind));
            }
            iteminfodraw::Text(dc, numberFont, colour, lastText, last, iteminfodraw::TextFlags | DT_RIGHT);
            iteminfodraw::Text(dc, numberFont, colour, changeText, change, iteminfodraw::TextFlags | DT_RIGHT);
            y += s + h;
        }
    }

    if (!legs.empty()) {
        DrawSeparator(dc, y);
        const auto line = [&](const std::wstring& label, const std::wstring& value) {
            const SIZE labelSize = iteminfodraw::Measure(dc, textFont, label);
            const RECT labelBox { drawRect.left + 1, y + 2, drawRect.left + 1 + labelSize.cx, y + 2 + h };
            const RECT valueBox { labelBox.right + 2, y + 2, drawRect.right - 2, y + 2 + h };
            iteminfodraw::Text(dc, textFont, colors.text, label, labelBox, iteminfodraw::TextFlags | DT_LEFT);
            iteminfodraw::Text(dc, numberFont, colors.text, value, valueBox, iteminfodraw::TextFlags | DT_RIGHT);
            y += s + h;
        };
        std::wstring formula;
        if (virtuals) {
            Json::Value info;
            virtuals->GetVStockInfo(info, key);
            const Json::Value express = info.isObject() ? info.get(L"Express", Json::Value()) : Json::Value();
            if (express.isString()) formula = express.asString();
            const std::wstring prefix = L"V_FOREX_";
            const std::size_t at = formula.find(prefix);
            if (at != std::wstring::npos) formula.erase(at, prefix.size());
        }
        line(L"价差公式", formula);
        std::wstring ratios;
        for (std::size_t i = 0; i < legs.size(); ++i) {
            if (i) ratios += L":";
            ratios += platform::FormatW(L"%d", ItemInfoTitleRatioDigits(legs[i].ratio));
        }
        line(L"配比", ratios);
    }
    y += s;
}
