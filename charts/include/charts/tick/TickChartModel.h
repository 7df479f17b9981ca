// The tick chart's coordinate model: a working copy of one trading day's ticks with per-tick
// volume and running average price, the visible window of ticks, the price axis (8 to 10
// intervals around the reference price), the volume and open-interest axes, and the screen
// points of the price, average, volume and open-interest lines; and the way back from pixels
// to values for the cursor and the query window.
//
// The tick chart element embeds one and owns it. It sets the inputs (tickSpacing, priceShare,
// the margins, chartRect and settings) and reads every other field; only the operations below
// write those. The names the tick chart's other designs use: SetData = SetTicks, ValueAtY =
// YToValue, HitTick = HitTestX, LastTick / NextTick / PrevTick = SelectLast / SelectNext /
// SelectPrevious, SetCurrentTick = RememberFirstVisible.
//
// User-interface thread only; nothing is locked. The base quote data and advanced data
// services are looked up at each use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "charts/tick/TickChartRecords.h"
#include "platform/wingdi.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/quote/VirDate.h"

namespace Veko {
struct BaseItemData;
}

// The tick chart's options that change the model's arithmetic; the chart reads them.
struct TickChartSettings {
    // "内容窗口.走势.闪电图中显示均线": the average line widens the price range.
    bool showAverageLine { true };
    // "内容窗口.走势.持仓量线抬高显示": the open-interest line keeps the lower half.
    bool raiseOpenInterest { false };
    // "内容窗口.公共参数.合约计算涨跌方式": the kind of reference price.
    int changeMethod { 1 };
};

// Decides whether a buffer of that many bytes may be allocated; tests refuse some.
using TickBufferAllocationHook = bool (*)(std::size_t bytes);
void SetTickBufferAllocationHookForTesting(TickBufferAllocationHook hook);

class TickChartModel {
public:
    TickChartModel();
    ~TickChartModel();
    TickChartModel(const TickChartModel&) = delete;
    TickChartModel& operator=(const TickChartModel&) = delete;

    // Loads a day's ticks (cumulative volumes as received); false when the instrument is not
    // known or a buffer cannot be had (the previous ticks stay).
    bool SetTicks(const Veko::TickRecord* records, int count, const Veko::STKPTR& stock, double firstAverage);
    // Lays out, chooses the window and builds both axes and all points; false without a price
    // step (after the layout and the window).
    bool Recalculate(const Veko::STKPTR& stock, bool allowUnitConversion, bool followLatest, UINT key,
                     double share);
    // Remembers the time of the first visible tick, or forgets it. Always true.
    bool RememberFirstVisible(bool clear);

    int PriceToY(float value, double factor, int step) const;
    int OpenInterestToY(std::uint32_t value) const;
    float YToValue(int y, bool useSelection) const;
    // The volume at y, or -1 outside the volume grid.
    std::int64_t VolumeYToValue(int y) const;

    // The tick at that x (the next one between two points); none outside the visible ticks.
    const TickPoint* HitTestX(int x);
    const TickPoint* SelectLast(int& x, int& y);
    const TickPoint* SelectNext(int& x, int& y);
    const TickPoint* SelectPrevious(int& x, int& y);

    RECT GetChartRect() const;
    RECT GetPriceRect() const;
    RECT GetVolumeRect() const;

    // The unit-conversion factor of the last price axis.
    double GetFactor() const { return m_factor; }

    float tickSpacing { 5.0f };
    int priceDecimals { 0 };
    int priceMagnification { 0 };
    int firstIndex { 0 };
    int lastIndex { 0 };
    float priceShare { 0.7f };
    int priceBottomMark { -1 };
    int selectedIndex { 0 };
    int cursorX { 0 };
    int cursorY { 0 };
    POINT titlePos {};
    POINT priceTitlePos {};
    POINT volumeTitlePos {};
    TickSegment topLine;
    // The tick chart's own; the model never writes it.
    TickSegment secondLine;
    TickSegment referenceLine;
    int capacity { 50 };
    int leftMargin { 0 };
    int rightMargin { 0 };
    int topMargin { 0 };
    int bottomMargin { 0 };
    int priceMax { 0 };
    int priceMin { 0 };
    TickPoint* ticks { nullptr };
    int tickCount { 0 };
    ChartPoint* pricePoints { nullptr };
    // None for a calculation of a day without volume.
    ChartPoint* averagePoints { nullptr };
    ChartPoint* volumePoints { nullptr };
    ChartPoint* openInterestPoints { nullptr };
    TickGridLine priceGrid[TickGridLineCount] {};
    TickGridLine volumeGrid[TickGridLineCount] {};
    RECT priceArea {};
    RECT volumeArea {};
    RECT chartRect {};
    double maxVolume { 0.0 };
    int openInterestMax { 0 };
    int openInterestMin { 0 };
    int priceLineCount { 0 };
    int visibleCount { 0 };
    int volumeLineCount { 0 };
    Veko::Utility::VirDate rememberedTime;
    double layoutShare { 0.0 };
    std::shared_ptr<Veko::BaseItemData> item;
    int marketKind { 0 };
    int priceStep { 0 };
    TickChartSettings settings;

private:
    // Storage that grows to four times the request and is never shrunk.
    template <class Record>
    struct Buffer {
        std::size_t capacity { 0 };
        std::unique_ptr<Record[]> array;

        bool Reserve(std::size_t count);
        void Free();
    };

    bool HasOpenInterestKind() const;
    void Layout();
    void ChooseWindow(bool followLatest, UINT key);
    void TakePriceRange();
    void BuildPriceAxis(const Veko::STKPTR& stock, bool allowUnitConversion);
    void BuildVolumeAxis();
    double ConversionFactor(const Veko::STKPTR& stock, bool allowUnitConversion) const;
    int ReferencePrice(const Veko::STKPTR& stock) const;
    int PointX(int index) const;
    // The visible ticks, clipped to the loaded ones: [begin, end).
    int VisibleBegin() const;
    int VisibleEnd() const;

    Buffer<TickPoint> m_tickBuffer;
    Buffer<ChartPoint> m_priceBuffer;
    Buffer<ChartPoint> m_averageBuffer;
    Buffer<ChartPoint> m_volumeBuffer;
    Buffer<ChartPoint> m_openInterestBuffer;
    double m_factor { 1.0 };
    // The points the last calculation wrote: [begin, end).
    int m_writtenBegin { 0 };
    int m_writtenEnd { 0 };
};
