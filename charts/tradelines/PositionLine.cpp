/*
 * Draws a held position as a line at its cost price, labelled with direction, volume and profit,
 * and starts a temporary stop line when the line is pressed. SetData reads the record, and
 * KeepCost picks the cost field the settings name, again at each Draw because the setting can
 * change between paints. ProfitText does the arithmetic for both Draw and GetProfitText. Placement
 * and price texts come from the helpers the order lines use, so both kinds look alike on the
 * chart.
 */
#include "charts/tradelines/PositionLine.h"

#include <cmath>

#include "charts/component/UIPropertyMgr.h"
#include "charts/tradelines/OderLine.h"
#include "charts/tradelines/TradeLineMgr.h"
#include "charts/tradelines/TradeLineRelateWnd.h"
#include "platform/windlg.h"
#include "platform/winuser.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/TextFormat.h"

namespace {

bool PositionLineFactorApplies(double factor) { return std::isfinite(factor) && std::fabs(factor - 1.0) > 1e-8 && factor != 0; }

}  // namespace

std::wstring TradeLineCostField()
{
    const std::wstring& field = GetUIPropertyMgr()->settings.profitLossAvgPriceField;
    // KeepCost falls back to the same field 136; the two must agree, or the drawn line and a stop
    // started from it would use different costs.
    return field.empty() ? std::wstring(L"136") : field;
}

CPositionLine::CPositionLine(TradeLineMgr* mgr) : CTradeLine(mgr) { m_kind = TradeLinePosition; }

void CPositionLine::SetData(const Json::Value& data)
{
    m_data = data;
    // Five fields together identify a position. The separators keep neighbouring values apart, so
    // "1" and "12" do not read like "11" and "2", and a missing field still holds its place.
    m_id = TradeLineStringField(data, L"63") + L"|" + TradeLineStringField(data, L"112") + L"|" +
           TradeLineStringField(data, L"742") + L"|" + TradeLineStringField(data, L"119") + L"|" +
           TradeLineStringField(data, L"125");
    m_direction = TradeLineStringField(data, L"112");
    m_volumeText = TradeLineStringField(data, L"135");
    m_volume = WStringToInt(m_volumeText);
    // Forces KeepCost to read again; with the field name unchanged it would return early and keep
    // the previous record's cost.
    m_costField.clear();
    KeepCost();
}

void CPositionLine::KeepCost()
{
    const std::wstring& option = GetUIPropertyMgr()->settings.profitLossAvgPriceField;
    const wchar_t* field = option.empty() ? L"136" : option.c_str();
    if (!m_costField.empty() && m_costField == field) return;
    m_costField = field;
    m_costText = TradeLineStringField(m_data, field);
    m_cost = WStringToDouble(m_costText);
}

// Takes cost, direction and volume from the given record and not from the members, while the quote
// and the multiplier still come from this line's manager.
std::wstring CPositionLine::GetProfitText(const std::shared_ptr<Veko::BaseItemData>& stock, const Json::Value& position)
{
    return ProfitText(stock, WStringToDouble(TradeLineStringField(position, TradeLineCostField().c_str())),
                      TradeLineStringField(position, L"112"), WStringToInt(TradeLineStringField(position, L"135")));
}

// Price difference times multiplier times volume, with the sign turned for a sell. A buy of 2 lots
// at 3500 with a multiplier of 10, a quote of 352000 and a rate of 100 gives a price of 3520, so
// 20 * 20 = 400 and "盈400.00"; the same position sold gives "亏400.00".
std::wstring CPositionLine::ProfitText(const std::shared_ptr<Veko::BaseItemData>& stock, double base,
                                       const std::wstring& direction, int volume)
{
    Veko::DynItemData quote {};
    if (const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">())
        if (m_mgr) quotes->CopyQuote(m_mgr->GetStockKey(), &quote, sizeof quote);
    int multiplier = m_mgr ? WStringToInt(TradeLineStringField(m_mgr->m_contractInfo, L"244")) : 0;
    // The contract record's multiplier goes first; the stock's own is used only when that one is
    // missing or zero.
    if (multiplier == 0 && stock && std::isfinite(stock->ContractMultiple)) multiplier = static_cast<int>(stock->ContractMultiple);
    // Before the first trade there is no current price, so the last clearing price stands in for
    // it.
    const std::int32_t picked = quote.Now != 0 ? quote.Now : quote.LastClear;
    const double price = stock && stock->PriceRate != 0 ? static_cast<double>(picked) / stock->PriceRate : 0.0;
    double difference = 0;
    if (direction == L"0") difference = price - base;
    else if (direction == L"1") difference = base - price;
    // Multiplied as doubles, so a large volume cannot overflow an int.
    double profit = difference * (static_cast<double>(multiplier) * volume);
    CTradeLineRelateWnd* relate = m_mgr ? m_mgr->RelateWnd() : nullptr;
    const double factor = relate ? relate->GetPriceFactor() : 1.0;
    if (PositionLineFactorApplies(factor)) profit *= factor;
    if (!std::isfinite(profit)) return L" ";
    if (profit > 1e-8) return L"盈" + TradeLinePriceText(std::fabs(profit), 2);
    if (profit < -1e-8) return L"亏" + TradeLinePriceText(std::fabs(profit), 2);
    // A profit of zero or an unknown direction gives a single blank, which Draw colours as flat
    // because it starts with neither word.
    return L" ";
}

void CPositionLine::Draw(HDC dc, POINT, double high, double low, int decimals, const RECT& area)
{
    m_labelText.clear();
    m_profitText.clear();
    CTradeLineRelateWnd* relate = m_mgr ? m_mgr->RelateWnd() : nullptr;
    if (m_data.isNull() || !relate || !relate->IsShowPositionLines()) return;
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    const HGDIOBJ oldFont = SelectObject(dc, ui->fonts.aidLineInfo.font);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = GetTextColor(dc);
    m_decimals = decimals;
    KeepCost();
    const std::wstring& direction = m_direction;
    const std::wstring& volume = m_volumeText;
    if (m_costText.empty() || direction.empty() || volume.empty()) {
        SelectObject(dc, oldFont);
        SetBkMode(dc, oldMode);
        return;
    }
    double price = m_cost;
    // The row comes from the unadjusted cost, like the range test below; the factor applied
    // afterwards changes only the text.
    const int y = TradeLineRowInArea(PriceToY(relate->IsInvertedAxis(), price, low, high, decimals, area, m_mgr->m_topOffset), area);
    const int pastRange = high > low ? (price > high ? 1 : price < low ? -1 : 0) : 0;
    m_labelRect = RECT { area.left, y - 2, area.right, y + 2 };
    const double factor = relate->GetPriceFactor();
    if (PositionLineFactorApplies(factor)) price *= factor;
    // One decimal more than the chart uses, because an average cost can fall between two ticks:
    // 101.255 stays visible on a chart with two decimals. Negative decimals keep their meaning of
    // %g.
    const std::wstring priceText = TradeLinePriceText(price, decimals < 0 ? decimals : decimals + 1);

    m_profitText = ProfitText(m_mgr->GetStockInfo(), m_cost, m_direction, m_volume);
    // The colour is taken from the first character of the text, so wording and colour cannot
    // disagree.
    const bool gain = m_profitText.rfind(L"盈", 0) == 0;
    const bool loss = m_profitText.rfind(L"亏", 0) == 0;
    const COLORREF profitColour = gain ? ui->colors.priceUp : loss ? ui->colors.priceDown : ui->colors.priceFlat;
    const HBRUSH profitBrush = gain ? ui->brushes.priceUp : loss ? ui->brushes.priceDown : ui->brushes.priceFlat;

    HGDIOBJ oldPen {};
    // With an unknown direction no pen is selected and the line is drawn with the current one; the
    // flag keeps the code from putting back a pen it never replaced.
    bool penChosen = false;
    if (direction == L"0" || direction == L"1") {
        m_labelText = priceText + (direction == L"0" ? L" 买 " : L" 卖 ") + volume + L"手";
        oldPen = SelectObject(dc, (direction == L"0" ? ui->themePens.buyPosition : ui->themePens.sellPosition).pen);
        penChosen = true;
    }
    MoveToEx(dc, area.left, y - 1, nullptr);
    LineTo(dc, area.right, y - 1);
    if (penChosen) SelectObject(dc, oldPen);

    const bool withProfit = relate->IsShowPositionProfit();
    // The box is sized for label and profit together, while the label's own width is measured
    // separately to place the profit behind it in its own colour.
    const std::wstring measured = withProfit ? m_labelText + m_profitText : m_labelText;
    SIZE extent {}, labelExtent {};
    GetTextExtentPoint32W(dc, measured.c_str(), static_cast<int>(measured.size()), &extent);
    GetTextExtentPoint32W(dc, m_labelText.c_str(), static_cast<int>(m_labelText.size()), &labelExtent);
    RECT box = TradeLineLabelBox(extent, y, area, relate->GetLabelSideX(), 9, 0);
    const bool details = relate->IsShowLineDetails() || IsMouseOver();
    if (details) {
        FillRect(dc, &box, ui->brushes.background);
        FrameRect(dc, &box, profitBrush);
        SetTextColor(dc, ui->colors.text);
        RECT text { box.left + 3, box.top, box.right, box.bottom };
        DrawTextW(dc, m_labelText.c_str(), -1, &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (withProfit) {
            SetTextColor(dc, profitColour);
            RECT profit { text.left + labelExtent.cx + 1, box.top, box.right, box.bottom };
            DrawTextW(dc, m_profitText.c_str(), -1, &profit, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
        if (pastRange) TradeLineDrawPastRangeMark(dc, box, pastRange > 0, area);
    }

    RECT strip {};
    relate->GetAxisLabelRect(&strip);
    SIZE tagExtent {}, priceExtent {};
    GetTextExtentPoint32W(dc, L"持仓", 2, &tagExtent);
    GetTextExtentPoint32W(dc, priceText.c_str(), static_cast<int>(priceText.size()), &priceExtent);
    const bool noStrip = strip.left == strip.right;
    RECT tag {};
    if (noStrip) tag = TradeLinePriceTagBox(priceExtent, y);
    else if (strip.right > area.right) tag = RECT { strip.left + 1, box.top, strip.left + tagExtent.cx + 6, box.bottom };
    else tag = RECT { strip.right - tagExtent.cx - 6, box.top, strip.right - 1, box.bottom };
    if (!noStrip) TradeLineKeepClearOf(m_mgr->m_nowPriceTag, area, y, tag, nullptr);
    SetTextColor(dc, profitColour);
    // With a strip the tag shows the word for a position; without one the price takes its place,
    // but only while the label, which already contains the price, is hidden.
    if (!noStrip) {
        FillRect(dc, &tag, ui->brushes.background);
        DrawTextW(dc, L"持仓", -1, &tag, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    } else if (!details) {
        FillRect(dc, &tag, ui->brushes.background);
        DrawTextW(dc, priceText.c_str(), -1, &tag, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    // A position has no cancel button, so one rectangle serves for both.
    m_closeRect = m_lineRect = tag;
    SetTextColor(dc, oldColour);
    SelectObject(dc, oldFont);
    SetBkMode(dc, oldMode);
}

// A press on the line's band creates a temporary stop line, filled from this position, and makes
// it the current line. The result is 2 when that line was added and 0 when the press was declined.
int CPositionLine::OnLButtonDown(UINT, POINT point)
{
    if (!PtInRect(&m_labelRect, point) || !m_mgr) return 0;
    const auto engine = Veko::Kernel::GetNamedService<Veko::Interface::VKTEngineI, L"VKTEngine">();
    // Starts at 0, so without an engine the position counts as unlocked.
    int locked = 0;
    if (engine) engine->GetProperty(L"Lock", &locked);
    if (locked == 1) return 0;
    if (const auto cloud = Veko::Kernel::GetNamedService<Veko::Interface::CloudServiceI, L"CloudService">())
        if (!cloud->IsLoggedIn()) return 0;
    CTradeLine* temp = MakeTradeLine(m_mgr, TradeLineStopTemp);
    if (!temp) return 0;
    temp->SetData(m_data);
    // Only a line that offers this interface takes the cost, direction and volume; any other kind
    // keeps just the record set above.
    if (auto* stop = dynamic_cast<TradeLineStopTempSetup*>(temp))
        stop->SetupFromPosition(WStringToDouble(TradeLineStringField(m_data, TradeLineCostField().c_str())),
                                TradeLineStringField(m_data, L"112"),
                                WStringToInt(TradeLineStringField(m_data, L"135")));
    m_mgr->AddLine(temp);
    // The line is added first, so that the current id names a line the manager already has.
    m_mgr->SetCurrentId(temp->GetId());
    return 2;
}
