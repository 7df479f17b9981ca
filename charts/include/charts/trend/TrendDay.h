// One trading day of the time-sharing chart's main instrument: its minute points, their
// statistics, its overlaid instruments' series and every screen point the chart draws for the
// day. The model (TrendChartModel) owns the days; the drawing elements read them.
// User-interface thread.
#pragma once

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "charts/trend/TrendOverlaySeries.h"
#include "charts/trend/TrendRecords.h"
#include "platform/wintypes.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/quote/SeriesRecords.h"

class TrendDay {
public:
    // The kinds of HitTest.
    enum SeriesKind { PriceLine = 0, AverageLine = 1, VolumeBars = 2, OpenInterestLine = 3, LeadingLine = 4 };

    TrendDay(const Veko::Utility::VirDate& date, const std::vector<Veko::STKPTR>& overlays);

    // Loads "Trend" (today, into capacity trading minutes + 1) or "HisTrend"; false, keeping
    // what the day had, when a service is missing or the series is empty.
    bool Load(const Veko::STKPTR& stock, const Veko::Utility::VirDate& date, const std::wstring& dataType);
    void AddOverlay(const Veko::STKPTR& stock);
    void RemoveOverlay(const Veko::STKPTR& stock);
    void ClearOverlays();
    void ComputeStats();
    // The Close of the first later point with one; unchanged when there is none.
    void FillZeroClose(int index);
    // The price points of the main instrument or of an overlay; (null, 0) for neither.
    const TrendScreenPoint* GetSeriesPoints(const Veko::STKPTR& stock, int& count) const;
    // Widens the range by the day and its overlays; the day's reference price.
    int GetPriceRange(int& highest, int& lowest, bool relative) const;

    bool ComputeScreenPoints(double pixelsPerPrice, bool relative);
    void BuildDeliveryLine(const Veko::STKPTR& stock, int scaleCentre, const RECT& upperHalf, const RECT& priceRect,
                           double pixelsPerPrice);
    int HitTest(int kind, int x, TrendScreenPoint* out) const;
    // 0 (not -1) for an instrument that is neither the main one nor overlaid.
    int HitTestStock(const Veko::STKPTR& stock, int x, TrendScreenPoint* out) const;

    int pointCount() const { return count; }

    int scaleCentre { 0 };
    int scaleMin { INT_MAX };
    int scaleMax { INT_MIN };
    int openInterestMax { 0 };
    int openInterestMin { 0 };
    unsigned volumeTop { 0 };

    int highestClose { INT_MIN };
    int lowestClose { INT_MAX };
    int highestAverage { INT_MIN };
    int lowestAverage { INT_MAX };
    unsigned highestOpenInterest { 0 };
    unsigned lowestOpenInterest { UINT_MAX };
    unsigned highestVolume { 0 };

    int refPrice { 0 };
    Veko::Utility::VirDate date;

    // Sized to the capacity when first loaded; `count` of them hold data.
    std::vector<Veko::TrendPoint> points;
    int count { 0 };
    int capacity { 0 };

    RECT priceRect {};
    RECT volumeRect {};
    Veko::STKPTR stock;

    // Empty until first computed.
    std::vector<TrendScreenPoint> pricePoints;
    std::vector<TrendScreenPoint> volumePoints;
    std::vector<TrendScreenPoint> averagePoints;
    std::vector<TrendScreenPoint> openInterestPoints;
    std::vector<TrendScreenPoint> leadingPoints;
    std::unique_ptr<TrendDeliveryLine> deliveryLine;

    int marginTop { 0 };
    int marginBottom { 0 };
    int marginLeft { 0 };
    int marginRight { 0 };
    int raisedOpenInterest { 0 };
    int highestCloseCopy { INT_MIN };

    std::map<Veko::STKPTR, std::unique_ptr<TrendOverlaySeries>> overlays;
    // The point times in zone 8, one per loaded point.
    std::vector<Veko::Utility::VirDate> displayTimes;

private:
    void FreeArrays();
    void CleanHistory();
    void CleanToday();
    const std::vector<TrendScreenPoint>* ArrayOfKind(int kind) const;

    // The service's bytes of the last fetch, kept for the next reload.
    Veko::Bytes m_raw;
};
