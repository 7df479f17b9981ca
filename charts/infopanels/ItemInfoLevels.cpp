// The order-book levels of the panel: the bid/ask volume bar, the sell levels from the deepest
// to the best, the buy levels from the best to the deepest, and what a click on a level needs
// (the price cell's rectangle and, in the item panel, the level's price).
#include <algorithm>
#include <cmath>

#include "ItemInfoDraw.h"
#include "charts/common/PriceFormat.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/element/ChartRoutines.h"
#include "charts/infopanels/ItemInfoGraph.h"
#include "platform/format.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"

namespace {

// The info-window fields the panel knows, in their order: 卖一 … 卖十 are 2 … 11, 买一 … 买十
// 12 … 21.
constexpr int ItemInfoLevelsDefaultIds[22] = { 1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21 };
constexpr int ItemInfoLevelsFirstSellId = 2;
constexpr int ItemInfoLevelsFirstBuyId = 12;

const wchar_t* const ItemInfoLevelsSellLabels[Veko::DynItemData::LevelCount] = {
    L"卖一", L"卖二", L"卖三", L"卖四", L"卖五", L"卖六", L"卖七", L"卖八", L"卖九", L"卖十"
};
const wchar_t* const ItemInfoLevelsBuyLabels[Veko::DynItemData::LevelCount] = {
    L"买一", L"买二", L"买三", L"买四", L"买五", L"买六", L"买七", L"买八", L"买九", L"买十"
};

// The spacing as first seen in the process; -1 before that.
int itemInfoLevelsMargin = -1;

// The spread markets name their single level so.
bool ItemInfoLevelsSpreadMarket(int marketId) { return marketId >= 50000 && marketId <= 65000; }

}  // namespace

void ResetLevelMarginForTesting() { itemInfoLevelsMargin = -1; }

std::vector<int> CItemInfoGraph::LevelRowList()
{
    const auto& shown = GetUIPropertyMgr()->settings.shownFields;
    const auto found = shown.find(category);
    const std::vector<int> chosen = found == shown.end() ? std::vector<int>() : found->second;
    return FilterFieldIds(ItemInfoLevelsDefaultIds, 22, chosen);
}

void CItemInfoGraph::DrawLevels(HDC dc, int& y, const Veko::DynItemData& block, SectionVariant variant)
{
    // The depth comes from the wire as one byte; the block holds ten levels.
    const int count = std::min<int>(item.AskBidCount, Veko::DynItemData::LevelCount);
    if (count <= 0 || item.VolShowUnit <= 0) return;
    CUIPropertyMgr* properties = GetUIPropertyMgr();
    const ChartColors& colors = properties->colors;
    const int s = properties->metrics.itemPanelMargin;
    if (itemInfoLevelsMargin < 0) itemInfoLevelsMargin = s;
    const int m = itemInfoLevelsMargin;
    const bool priceMaps = variant == SectionVariant::ItemPanel;
    const bool havePriceRate = item.PriceRate > 0;
    SetBkMode(dc, TRANSPARENT);

    double bids = 0;
    double asks = 0;
    for (int i = 0; i < count; ++i) {
        if (block.Levels[i].BidVolume > 0) bids += block.Levels[i].BidVolume;
        if (block.Levels[i].AskVolume > 0) asks += block.Levels[i].AskVolume;
    }
    if (showBidAskBar && asks + bids > 0) {
        const int width = drawRect.right - drawRect.left;
        const int x = static_cast<int>(width * bids / (asks + bids));
        const RECT up { 0, y, x, y + 4 };
        const RECT down { x, y, width, y + 4 };
        FillRect(dc, &up, properties->brushes.priceUp);
        FillRect(dc, &down, properties->brushes.priceDown);
        y += 4 + s;
    } else {
        DrawSeparator(dc, y);
    }

    std::int32_t widest = 0;
    for (int i = 0; i < count; ++i) widest = std::max({ widest, block.Levels[i].BidPrice, block.Levels[i].AskPrice });
    const std::wstring sample =
        widest == 0 || !havePriceRate ? std::wstring(L"---") : ::FormatPrice(static_cast<double>(widest) / item.PriceRate, item.Deci);
    const HFONT labelFont = properties->fonts.commonText.font;
    const HFONT numberFont = properties->fonts.commonNumber.font;
    const HFONT firstFont = properties->fonts.level1Value.font;
    const int sampleText = iteminfodraw::Measure(dc, labelFont, sample).cx;
    const int sampleNumber = iteminfodraw::Measure(dc, numberFont, sample).cx;
    const int mid = (drawRect.left + drawRect.right) / 2;
    const int labelRight = labelSize.cx + m;
    const int priceLeft = labelRight + 5;
    const int priceRight = std::max(mid - 5, priceLeft + sampleText);
    const int priceRight1 = std::max(mid - 5, priceLeft + sampleNumber);
    const int volRight = drawRect.right - m;
    const int h = std::max(labelSize.cy, numberSize.cy);
    const int h1 = std::max(labelSize.cy, levelNumberSize.cy);

    Veko::DynItemData fresh = block;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (quotes) quotes->CopyQuote(stock, &fresh, sizeof(fresh));
    const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    const std::int32_t reference =
        advance ? advance->GetRefPriceByKind(stock, properties->settings.changeMethod) : fresh.LastClear;
    if (priceMaps) {
        sellLevelPrices.clear();
        buyLevelPrices.clear();
    }
    const std::vector<int> rows = LevelRowList();
    const auto shown = [&rows](int id) { return std::find(rows.begin(), rows.end(), id) != rows.end(); };
    const bool enlargeFirst = properties->settings.level1FontEnlarge != 0;

    // One row from `y`; its bottom.
    const auto row = [&](bool sell, int level, const std::wstring& label, bool zeroVolumeWithoutPrice) {
        const bool enlarged = level == 0 && enlargeFirst;
        const int bottom = y + (enlarged ? h1 : h);
        const RECT labelBox { m, y, labelRight, bottom };
        iteminfodraw::Text(dc, labelFont, colors.text, label, labelBox, iteminfodraw::TextFlags | DT_LEFT);

        const Veko::DynItemData::Level& entry = fresh.Levels[level];
        const std::int32_t price = sell ? entry.AskPrice : entry.BidPrice;
        std::wstring priceText = L"---";
        COLORREF priceColour = colors.priceFlat;
        if (price != 0 && havePriceRate) {
            priceText = FormatPanelPrice(price);
            PickPriceColor(price, reference, nullptr, &priceColour);
        }
        const HFONT font = enlarged ? firstFont : numberFont;
        const RECT priceBox { priceLeft, y, enlarged ? priceRight1 : priceRight, bottom };
        iteminfodraw::Text(dc, font, priceColour, priceText, priceBox, iteminfodraw::TextFlags | DT_RIGHT);

        const std::wstring key = platform::FormatW(sell ? L"Sell %d" : L"Buy %d", level + 1);
        hotAreas[key] = priceBox;
        if (priceMaps && havePriceRate)
            (sell ? sellLevelPrices : buyLevelPrices)[key] = static_cast<double>(price) / item.PriceRate;

        const double volume = sell ? entry.AskVolume : entry.BidVolume;
        const std::wstring volumeText = zeroVolumeWithoutPrice && price == 0
                                            ? std::wstring(L"0")
                                            : platform::FormatW(L"%.0f", volume / item.VolShowUnit);
        const RECT volumeBox { (enlarged ? priceRight1 : priceRight) + 10, y, volRight, bottom };
        iteminfodraw::Text(dc, font, colors.volumeText, volumeText, volumeBox, iteminfodraw::TextFlags | DT_LEFT);
        return bottom;
    };

    if (count == 1) {
        const bool spread = ItemInfoLevelsSpreadMarket(stock.MarketID);
        if (shown(ItemInfoLevelsFirstSellId)) {
            y = row(true, 0, spread ? L"卖出价差" : L"卖出", true);
            DrawSeparator(dc, y);
        }
        if (shown(ItemInfoLevelsFirstBuyId)) {
            y = row(false, 0, spread ? L"买入价差" : L"买入", true);
            DrawSeparator(dc, y);
        }
        return;
    }
    bool drawn = false;
    for (int i = count - 1; i >= 0; --i) {
        if (!shown(ItemInfoLevelsFirstSellId + i)) continue;
        y = row(true, i, ItemInfoLevelsSellLabels[i], false) + s;
        drawn = true;
    }
    if (drawn) DrawSeparator(dc, y);
    drawn = false;
    for (int i = 0; i < count; ++i) {
        if (!shown(ItemInfoLevelsFirstBuyId + i)) continue;
        y = row(false, i, ItemInfoLevelsBuyLabels[i], false) + s;
        drawn = true;
    }
    if (drawn) DrawSeparator(dc, y);
}
