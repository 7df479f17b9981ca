// The per-chart series library: the bars of every instrument a chart shows, the common time
// axis, one calculation per requested indicator item, and the answers the layers draw from
// (series, output lines, value ranges). The loaders (SeriesLoading.cpp) fill it from the quote
// data service, clean and adjust the prices and recalculate what the new bars touch.
//
// User-interface thread only; no lock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "charts/layers/SubStockItem.h"
#include "sdk/quote/SeriesRecords.h"

class CCalcIfWrapper;
class _outputdata;

namespace Veko {
struct BaseMarketData;
}

class DataLibI {
public:
    virtual ~DataLibI() = default;
    virtual int GetTimeAxis(std::vector<Veko::Utility::VirDate>& out) = 0;
    // 0 and `bars` untouched when the instrument has no bars.
    virtual int GetSeries(const Veko::STKPTR& stock, const Veko::KLineBar*& bars) = 0;
    virtual bool GetValueRange(const SubStockItemSet& items, int first, int last, double& min, double& max,
                               bool skipKind2, bool perTime) = 0;
};

// One ex-rights event. A = F1005 / 10000, B = F1006 / 10000 and E = F1009 / 10000 are shares per
// 10 shares, C = F1007 a price and D = F1008 an amount per 10 shares, both in quote units.
struct WeightRecord {
    std::uint16_t year { 0 };
    std::uint8_t month { 0 };
    std::uint8_t day { 0 };
    std::int32_t f1005 { 0 };
    std::int32_t f1006 { 0 };
    std::int32_t f1007 { 0 };
    std::int32_t f1008 { 0 };
    std::int32_t f1009 { 0 };
    std::int32_t f1010 { 0 };
    std::int32_t f1011 { 0 };
};

// The instrument's events from the quote data service's "WeightData". Without `out`, `count`
// becomes the number of entries offered; with it, `count` is the room on entry and the number
// of valid events written (date order) on return. False when there is no such answer.
bool GetWeightData(const Veko::STKPTR& stock, WeightRecord* out, int& count);
// The events must be in date order. An event whose share factor is not positive is skipped;
// prices are clamped into 32 bits.
void AdjustBarsForward(const WeightRecord* weights, int weightCount, Veko::KLineBar* bars, int barCount);
void AdjustBarsBackward(const WeightRecord* weights, int weightCount, Veko::KLineBar* bars, int barCount);
// Minute and hour cycles.
bool IsMinutePeriod(const std::wstring& dataType);
bool IsSecondPeriod(const std::wstring& dataType);
// True when the index is outside either array, the counts differ, an array is missing or the
// bars at the index differ in any field.
bool BarDiffers(int index, const Veko::KLineBar* a, int countA, const Veko::KLineBar* b, int countB);

class CDataLib : public DataLibI {
public:
    // 0 none, 1 forward, 2 backward.
    enum ExRights : std::int32_t { ExRightsNone = 0, ExRightsForward = 1, ExRightsBackward = 2 };

    CDataLib();
    ~CDataLib() override;
    CDataLib(const CDataLib&) = delete;
    CDataLib& operator=(const CDataLib&) = delete;

    int GetTimeAxis(std::vector<Veko::Utility::VirDate>& out) override;
    int GetSeries(const Veko::STKPTR& stock, const Veko::KLineBar*& bars) override;
    bool GetValueRange(const SubStockItemSet& items, int first, int last, double& min, double& max, bool skipKind2,
                       bool perTime) override;

    // Makes the calculations equal to `requested`; new items' ids and result names are written
    // back into it. Instruments no longer asked for lose their bars.
    void SetItems(SubStockItemSet& requested);
    void UpdateItems(const SubStockItemSet& removed, SubStockItemSet& added);
    // Items with a name get a calculation; ids and result names are written into `items`.
    void AddItems(SubStockItemSet& items);
    void RemoveItems(const SubStockItemSet& items);
    void RemoveSeriesOf(const std::vector<Veko::STKPTR>& stocks);
    void RemoveSeries(const Veko::STKPTR& stock);
    void RecalcAll();
    void RecalcAllIndexes() { RecalcAll(); }
    // Plain calculations have nothing to refresh; strategies read their parameters again and
    // are calculated anew.
    void RefreshCalcParams();
    void SetCalcFlag(std::uint8_t flag);
    void CalcKey(bool full, int a, int b, const Veko::DataKey& key);
    void FetchAllLines();
    int GetOutput(const SubStockItem& item, _outputdata** out, int line, std::wstring* name);
    int GetLineState(const SubStockItem& item, int line) const;
    void SetLineState(const SubStockItem& item, int line, int value);

    // The axis from all bars of all series (a filter market below 0) or of the filter's series.
    void CollectSeriesTimes(const Veko::STKPTR& filter);
    // The axis from the bars whose trading day is `date`; `convert` with a market record first
    // moves each bar time from zone 8 to the market's zone for the test.
    void BuildDayTimeAxis(const Veko::Utility::VirDate& date, bool convert, const Veko::STKPTR& filter,
                          const Veko::BaseMarketData* market);
    bool GetItemRange(const SubStockItem& item, int first, int last, double& min, double& max, bool perTime);

    void LoadKLineSeries(const Veko::DataKey& key, std::uint8_t flag);
    void LoadTrendSeries(const std::vector<const Veko::TrendPoint*>& days, const std::vector<int>& counts,
                         const Veko::DataKey& key, std::uint8_t flag);

    void SetDataKind(std::int32_t kind) { m_dataKind = kind; }
    std::int32_t GetDataKind() const { return m_dataKind; }
    void SetExRightsMode(std::int32_t mode) { m_exRights = mode; }
    std::int32_t GetExRightsMode() const { return m_exRights; }
    std::uint8_t GetCalcFlag() const { return m_calcFlag; }
    const std::wstring& GetLastDataType() const { return m_lastDataType; }
    // The calculation of an item; null when there is none.
    CCalcIfWrapper* FindCalc(const SubStockItem& item) const;
    // Every item that has a calculation, in order.
    SubStockItemSet GetCurrentItems() const;
    // The same items in the library itself, valid until the items change.
    std::vector<const SubStockItem*> GetCurrentItemRefs() const;

private:
    struct Series {
        std::unique_ptr<Veko::KLineBar[]> bars;
        int count { 0 };
        int capacity { 0 };
    };
    using CalcMap = std::map<SubStockItem, std::unique_ptr<CCalcIfWrapper>>;
    // For every axis position, the index of the instrument's bar at that time or -1, and the
    // position where its run (bars one after another, or no bars) ends.
    struct AxisMatch {
        std::vector<int> index;
        std::vector<int> runEnd;
    };

    // Points every calculation on the instrument at its current bars (none after a removal).
    void LendSeries(const Veko::STKPTR& stock);
    // The new array replaces the series' and the calculations on the key are run.
    void StoreSeries(const Veko::DataKey& key, std::unique_ptr<Veko::KLineBar[]> bars, int count, int capacity,
                     bool full);
    void ConvertToZone8(const Veko::DataKey& key, Veko::KLineBar* bars, int count) const;
    void ApplyExRights(const Veko::STKPTR& stock, Veko::KLineBar* bars, int count) const;
    bool ItemRange(const SubStockItem& item, CCalcIfWrapper* calc, int first, int last, double& min, double& max,
                   bool perTime);
    const AxisMatch& AxisIndexes(const Veko::STKPTR& stock, const Veko::KLineBar* bars, int count);

    std::int32_t m_dataKind { 0 };
    std::int32_t m_feederA { -1 };
    std::int32_t m_feederB { 0 };
    std::int32_t m_exRights { ExRightsNone };
    std::map<Veko::STKPTR, Series> m_series;
    std::map<Veko::DataKey, CalcMap> m_calcs;
    std::vector<Veko::Utility::VirDate> m_timeAxis;
    std::map<std::wstring, std::map<int, int>> m_lineStates;
    std::uint8_t m_calcFlag { 0 };
    std::wstring m_lastDataType;
    // The description kind of each result name, asked once between recalculations.
    std::map<std::wstring, int> m_descriptionKinds;
    std::map<Veko::STKPTR, AxisMatch> m_axisIndexes;
    // Room the axis merge reuses from one rebuild to the next.
    std::vector<std::vector<Veko::Utility::VirDate>> m_mergeRuns;
    std::vector<Veko::Utility::VirDate> m_mergeScratch;
    std::vector<std::vector<Veko::Utility::VirDate>> m_sortedTimes;
};
