// The time-sharing chart's data and coordinate model: the days it shows (today alone or with up
// to nine history days), the overlaid instruments, the common price and volume scales with
// their grids, the time axis and the look-ups from an x, a time or a key to a point. The
// coordinate graph embeds it; the chart drives it; the drawing elements read it.
// User-interface thread; no lock.
#pragma once

#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "charts/trend/TrendDay.h"
#include "charts/trend/TrendRecords.h"
#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"

class TrendChartI;

class TrendChartModel {
public:
    using VirDate = Veko::Utility::VirDate;
    static constexpr int MaxOverlays = 7;

    explicit TrendChartModel(TrendChartI* owner = nullptr);

    // Days. Each change keeps the displayed dates and the day map in step.
    void SetDays(const std::vector<VirDate>& dates);
    void PrependDay(const VirDate& date);
    void RemoveOldestDay(const VirDate& date);
    void ClearDays();
    void ReloadDay(const Veko::STKPTR& stock, const VirDate& date);
    int GetTodayRefPrice() const;
    int GetDayRefPrice(const VirDate& date) const;
    TrendDay* FindDay(const VirDate& date) const;

    // Overlays: at most seven, none twice (code compared without case). The caller lays out
    // after AddOverlay.
    bool AddOverlay(const Veko::STKPTR& stock);
    void RemoveOverlay(const Veko::STKPTR& stock);
    void ClearOverlays();
    Json::Value OverlaysToJson() const;
    // Members that are not texts of an instrument are skipped: saved pages feed it.
    void OverlaysFromJson(const Json::Value& list);
    std::vector<Veko::STKPTR> GetAllStocks() const;

    // Scales and layout.
    void SetDrawingMargins(int titleHeight, int bottomHeight, int leftMargin, int rightMargin);
    void Layout();
    void ComputePriceScale();
    void ComputeVolumeScale();
    int GetPriceGrid(const TrendGridLine*& lines, bool mirrored);
    int PriceAtY(int y, bool mirrored) const;
    unsigned VolumeAtY(int y) const;
    // The factor of the last layout; 0 while the scale spans nothing.
    double PixelsPerPrice() const { return m_pixelsPerPrice; }

    // Screen points, time axis and look-ups.
    std::optional<TrendScreenPoint> PricePointAt(const VirDate& date, int x) const;
    std::optional<TrendScreenPoint> OverlayPointAt(const Veko::STKPTR& stock, const VirDate& date, int x) const;
    float AverageAt(const VirDate& date, int x) const;
    const TrendScreenPoint* GetOpenInterestPoints(const VirDate& date, int& count) const;
    VirDate FindPointTime(const VirDate& date, int x, const VirDate& time);
    std::optional<TrendScreenPoint> NextPoint(const VirDate& time);
    std::optional<TrendScreenPoint> PrevPoint(const VirDate& time);
    std::optional<TrendScreenPoint> LastPointOfToday();
    VirDate ToDisplayTime(const VirDate& time) const;
    bool RebuildTimeAxis(const Veko::STKPTR& stock);

    int layoutChanged { 0 };
    TrendChartI* owner { nullptr };
    Veko::STKPTR stock;
    RECT pricePane {};
    RECT volumePane {};
    std::map<VirDate, std::unique_ptr<TrendDay>> days;
    std::vector<VirDate> displayedDates;
    VirDate today;

    int priceLineCount { 11 };
    std::vector<TrendGridLine> priceGrid;
    std::vector<TrendGridLine> mirroredGrid;
    int volumeLineCount { 5 };
    std::vector<TrendGridLine> volumeGrid;
    std::vector<TrendTimeLabel> timeLabels;
    VirDate cursorDate;

    int scaleCentre { 0 };
    int scaleMin { INT_MAX };
    int scaleMax { INT_MIN };
    unsigned volumeMax { 0 };
    int openInterestMax { 0 };
    int openInterestMin { 0 };

    int centredScale { 1 };
    int raisedOpenInterest { 0 };
    int leftMargin { 0 };
    int rightMargin { 0 };
    int titleHeight { 0 };
    int timeZoneFlag { 0 };
    std::vector<Veko::STKPTR> overlays;
    std::uint8_t relativeOverlay { 1 };

private:
    double m_pixelsPerPrice { 0 };

    std::unique_ptr<TrendDay> NewDay(const VirDate& date) const;
    void LayoutAndRebuildAxis();
    void LayOutColumns();
    void ComputePriceGrid(int refPrice);
    VirDate FinishLabelTime(VirDate time, bool crossesMidnight, int fridayExtension) const;
    bool BuildDateLabels(std::vector<TrendTimeLabel>& labels, bool crossesMidnight, int fridayExtension) const;
    bool BuildHistoryLabels(std::vector<TrendTimeLabel>& labels, const VirDate& date, bool crossesMidnight,
                            int fridayExtension) const;
    bool BuildTodayLabels(std::vector<TrendTimeLabel>& labels, bool crossesMidnight, int fridayExtension) const;
};
