// The chart's element messages that the content window and the quote subscriber send.
#include "charts/trend/TrendGraph.h"
#include "charts/trend/TrendOwnerI.h"
#include "charts/trend/TrendQuoteSubscriber.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "platform/crt.h"
#include "platform/format.h"

namespace {

// "YYYYMMDD"; anything else is no day (today).
Veko::Utility::VirDate TrendMessageRowsDay(const Json::Value& text)
{
    if (!text.isString() || text.asString().size() != 8) return {};
    const int value = _wtoi(text.asString().c_str());
    if (value <= 0) return {};
    const Veko::Utility::VirDate day(value / 10000, value / 100 % 100, value % 100);
    return day.IsValid(true) ? day : Veko::Utility::VirDate();
}

}  // namespace

int CTrendGraph::OnMsg(UINT command, void*, WPARAM wParam, LPARAM)
{
    switch (command) {
    case 1026: RefreshReference(); break;
    case 1027: RestoreParams(); break;
    case 1028: SaveParams(); break;
    case 1032:
        if (!m_subscriber) break;
        if (wParam) {
            m_subscriber->Subscribe();
            Invalidate();
        } else {
            m_subscriber->Unsubscribe();
        }
        break;
    case 10000:
        // A pane of a multi window follows its window, not its page record.
        if (wParam && m_multiKind == 0) RestoreParams();
        break;
    default: break;
    }
    return 1;
}

void CTrendGraph::RestoreParams()
{
    if (!m_owner) return;
    const Json::Value params = m_owner->GetParams();
    if (!params.isObject() || !params[L"ActiveStock"].isString()) return;
    Veko::STKPTR stock;
    stock.FromText(params[L"ActiveStock"].asString());
    if (stock.MarketID < 0 || stock.VKCode.empty()) return;
    ChangeStock(stock, TrendMessageRowsDay(params[L"Date"]));
}

void CTrendGraph::SaveParams()
{
    if (!m_owner || m_stock.MarketID < 0) return;
    Json::Value params = m_owner->GetParams();
    if (!params.isObject()) params = Json::Value(Json::objectValue);
    params[L"ActiveStock"] = m_stock.ToText();
    const bool chosen = m_chosenDate.IsValid(true) && m_chosenDate.Year > 0;
    params[L"Date"] = chosen ? platform::FormatW(L"%04d%02d%02d", m_chosenDate.Year, m_chosenDate.Month, m_chosenDate.Day)
                             : std::wstring();
    Json::Value trend = params[L"Trend"].isObject() ? params[L"Trend"] : Json::Value(Json::objectValue);
    trend[L"SubStks"] = m_coordinate->m_model.OverlaysToJson();
    trend[L"RelativeCord"] = m_coordinate->m_model.relativeOverlay != 0;
    params[L"Trend"] = trend;
    m_owner->SetParams(params);
}
