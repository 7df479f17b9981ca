#include "charts/trend/TrendChartModel.h"

#include <algorithm>

#include "TrendServices.h"

TrendChartModel::TrendChartModel(TrendChartI* owner) : owner(owner) {}

std::unique_ptr<TrendDay> TrendChartModel::NewDay(const Veko::Utility::VirDate& date) const
{
    return std::make_unique<TrendDay>(date, overlays);
}

void TrendChartModel::LayoutAndRebuildAxis()
{
    Layout();
    RebuildTimeAxis(stock);
}

void TrendChartModel::SetDays(const std::vector<Veko::Utility::VirDate>& dates)
{
    days.clear();
    for (const Veko::Utility::VirDate& date : dates) days[date] = NewDay(date);
    displayedDates = dates;
    LayoutAndRebuildAxis();
}

void TrendChartModel::PrependDay(const Veko::Utility::VirDate& date)
{
    if (!displayedDates.empty() && displayedDates.front() == date) return;
    displayedDates.insert(displayedDates.begin(), date);
    if (!days.count(date)) days[date] = NewDay(date);
    LayoutAndRebuildAxis();
}

void TrendChartModel::RemoveOldestDay(const Veko::Utility::VirDate& date)
{
    if (!displayedDates.empty()) displayedDates.erase(displayedDates.begin());
    // A date still displayed elsewhere keeps its day: every displayed date has one.
    if (std::find(displayedDates.begin(), displayedDates.end(), date) == displayedDates.end()) days.erase(date);
    LayoutAndRebuildAxis();
}

void TrendChartModel::ClearDays()
{
    days.clear();
    displayedDates.clear();
}

TrendDay* TrendChartModel::FindDay(const Veko::Utility::VirDate& date) const
{
    const auto found = days.find(date);
    return found == days.end() ? nullptr : found->second.get();
}

void TrendChartModel::ReloadDay(const Veko::STKPTR& stock, const Veko::Utility::VirDate& date)
{
    const trend_detail::TrendServices services;
    if (!services.quotes) return;
    const auto market = services.quotes->GetMarketData(stock.MarketID);
    if (!market) return;
    today = Veko::Utility::VirDate(market->MarketTime.Year, market->MarketTime.Month, market->MarketTime.Day);
    if (TrendDay* day = FindDay(date)) day->Load(stock, date, date == today ? L"Trend" : L"HisTrend");
    Layout();
}

int TrendChartModel::GetTodayRefPrice() const
{
    if (days.size() == 1) return days.begin()->second->refPrice;
    if (const TrendDay* day = FindDay(today)) return day->refPrice;
    return INT_MIN;
}

int TrendChartModel::GetDayRefPrice(const Veko::Utility::VirDate& date) const
{
    const TrendDay* day = FindDay(date);
    return day ? day->refPrice : INT_MIN;
}

bool TrendChartModel::AddOverlay(const Veko::STKPTR& stock)
{
    if (overlays.size() >= MaxOverlays) return false;
    for (const Veko::STKPTR& overlay : overlays)
        if (trend_detail::SameStock(overlay, stock)) return false;
    overlays.push_back(stock);
    for (auto& [date, day] : days) day->AddOverlay(stock);
    return true;
}

void TrendChartModel::RemoveOverlay(const Veko::STKPTR& stock)
{
    const auto found = std::find_if(overlays.begin(), overlays.end(),
                                    [&](const Veko::STKPTR& overlay) { return trend_detail::SameStock(overlay, stock); });
    if (found != overlays.end()) overlays.erase(found);
    for (auto& [date, day] : days) day->RemoveOverlay(stock);
    Layout();
}

void TrendChartModel::ClearOverlays()
{
    overlays.clear();
    for (auto& [date, day] : days) day->ClearOverlays();
    Layout();
}

Json::Value TrendChartModel::OverlaysToJson() const
{
    Json::Value list(Json::arrayValue);
    for (const Veko::STKPTR& overlay : overlays) list.append(overlay.ToText());
    return list;
}

void TrendChartModel::OverlaysFromJson(const Json::Value& list)
{
    overlays.clear();
    if (!list.isArray()) return;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        // Saved pages may hold anything here; what is not an instrument's text is skipped.
        const Json::Value& member = list[i];
        if (!member.isString()) continue;
        Veko::STKPTR stock;
        stock.FromText(member.asString());
        if (stock.MarketID < 0 || stock.VKCode.empty()) continue;
        const bool known = std::any_of(overlays.begin(), overlays.end(),
                                       [&](const Veko::STKPTR& overlay) { return trend_detail::SameStock(overlay, stock); });
        if (!known && overlays.size() < MaxOverlays) overlays.push_back(stock);
    }
}

std::vector<Veko::STKPTR> TrendChartModel::GetAllStocks() const
{
    std::vector<Veko::STKPTR> all { stock };
    all.insert(all.end(), overlays.begin(), overlays.end());
    return all;
}
