// The bar feeder of the formula engine: the callbacks through which the engine reads, during a
// calculation, the bars of the chart's own series, other cycles and other contracts, quotes,
// names, markets, times and the bond and option figures. CVkDataReady feeds K-line bars;
// CVkTrendDataReady feeds a time-sharing series, answering its own points to every series
// asked for.
//
// The feeder keeps no data beyond the bars its wrapper lends it (SetBars). Series of other
// keys are read from the base quote data service each time; keys it lacks are added to the
// receiver's subscriber, whose data reach the service's caches for a later calculation.
//
// Threads: one calculation at a time, on the user-interface thread that runs the wrapper's
// Calculate; the engine calls back synchronously. No lock of its own. Every callback catches
// everything and answers its failure value.
#pragma once

#include <cstdint>
#include <string>

#include "qrcalc/CalcInterface.h"
#include "sdk/quote/DataKey.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/window/QuoteSubscriber.h"

namespace Veko {
struct KLineBar;
struct BaseItemData;
}

class CVkDataReady : public CDataReadyBase, public Veko::Kernel::QuoteReceiver {
public:
    explicit CVkDataReady(const Veko::DataKey& key);
    ~CVkDataReady() override;
    CVkDataReady(const CVkDataReady&) = delete;
    CVkDataReady& operator=(const CVkDataReady&) = delete;

    // Re-targets the feeder before a calculation: key, the series library's two values, the
    // bars (not owned) and the unit-conversion flag; clears the subscriber's wanted sets.
    void SetBars(const Veko::DataKey& key, int a, int b, const Veko::KLineBar* bars, int count, std::uint8_t flag);
    void SetUnitConversion(std::uint8_t flag) { m_unitConversion = flag; }
    // What InputData is handed: the engine calls back through this pointer.
    void* EnginePointer() { return static_cast<CDataReadyBase*>(this); }

    int Reserved0(void* feeder) override;
    int GetMarketHours(void* feeder, std::uint16_t market, tag_MARKETHOURS* record) override;
    int Reserved2(void* feeder, int a) override;
    int Reserved3(void* feeder, int a, int b, int c) override;
    int Reserved4(void* feeder, int a, int b) override;
    int GetStockName(void* feeder, std::uint16_t market, const char* code, char* name128) override;
    int Reserved6(void* feeder, int a) override;
    int Reserved7(void* feeder, int a, int b, int c) override;
    int Reserved8(void* feeder, int a, int b, int c) override;
    int GetHisData(void* feeder, std::uint16_t market, const char* code, std::uint16_t period, int date, HisBar* bars,
                   int* count, int a, int b, int c) override;
    int GetExtraRecords(void* feeder, int a, int b, int c, int d, void* buffer, int* count, int e, int f) override;
    int GetRealtime(void* feeder, std::uint16_t market, const char* code, tag_REALTIME* record) override;
    int GetStockBaseData(void* feeder, std::uint16_t market, const char* code, void* record64) override;
    int GetWeightData(void* feeder, std::uint16_t market, const char* code, void* ignored, int* count) override;
    int GetMarketDateTime(void* feeder, std::uint16_t market, tag_MARKETDATETIME* record) override;
    int GetTradeStatus(void* feeder, std::uint16_t market) override;
    int GetGroupInfo(void* feeder, std::uint16_t market, const char* code, char* name, int* kind) override;
    int Reserved17(void* feeder, int a, int b, int c, int d) override;
    std::uint16_t GetTradingMinutes(void* feeder, int ignored) override;
    std::uint16_t GetTradingMinuteNow(void* feeder, std::uint16_t market) override;
    std::uint16_t GetTradingMinuteRaw(void* feeder, std::uint16_t market, int ignored) override;
    void AlignSeries(void* feeder, const void* main, int mainCount, std::uint16_t mainSize, int a, void* second,
                     int secondCount, std::uint16_t secondSize, int b, int c) override;
    int ToEngineMarket(void* feeder, std::uint16_t market) override;
    std::uint16_t GetEngineMarketKind(void* feeder, int number) override;
    int ResolveCode(void* feeder, const char* code, int* market, char* code30, int* field) override;
    int IsOfProduct(void* feeder, std::uint16_t market, const char* code, const char* text) override;
    int GetProductCategory(void* feeder, std::uint16_t market, const char* code) override;
    int GetBondRecord(void* feeder, std::uint16_t market, const char* code, void* record116) override;
    int Query(void* feeder, int request, std::intptr_t p2, std::intptr_t p3, std::intptr_t p4, std::intptr_t p5,
              std::intptr_t p6, std::intptr_t p7, std::intptr_t p8) override;

protected:
    friend class CVkTrendDataReady;

    // The feeder the engine passed back; this one when it passed none.
    CVkDataReady& Self(void* feeder);
    // The engine's code text as the stock it names in `market`; false for a text with no NUL
    // within 64 bytes.
    static bool StockOf(std::uint16_t market, const char* code, Veko::STKPTR& stock);
    // Price rate and unit factor of a contract; false without its item.
    bool PriceScale(const Veko::BaseItemData& item, double& rate, double& unit);
    // Own bars into HisBar records: at most `room`, the record limit and the own count.
    int WriteOwnBars(HisBar* out, int room, double rate, double unit) const;
    // Source bars passed into HisBar records: all of them for a code of the period table, else
    // those of the day `date`; a copied series moves to zone 8 when the chart option says so.
    int ConvertBars(const Veko::KLineBar* source, int count, bool copied, const Veko::STKPTR& stock, int period,
                    int date, double rate, double unit, HisBar* out) const;

    std::uint32_t m_reserved { 0 };
    // The multiplier of the "any" cycles: the own Param as a number.
    std::int32_t m_anyCount { 0 };
    Veko::DataKey m_key;
    const Veko::KLineBar* m_bars { nullptr };
    std::int32_t m_libraryA { 0 };
    std::int32_t m_libraryB { 0 };
    std::int32_t m_count { 0 };
    std::uint8_t m_unitConversion { 0 };
    std::int32_t m_timeZone { 0 };
    std::uint8_t m_spare { 0 };
    Veko::STKPTR m_stock;
    std::int32_t m_fridayExtension { 0 };
    std::uint8_t m_crossesMidnight { 0 };

private:
    int HisData(std::uint16_t market, const char* code, std::uint16_t period, int date, HisBar* bars, int* count);
    int ResolveCodeText(const char* code, int* market, char* code30, int* field);
    int QueryRequest(int request, std::intptr_t p2, std::intptr_t p3, std::intptr_t p4, std::intptr_t p5,
                     std::intptr_t p6, std::intptr_t p7, std::intptr_t p8);
    int BondField(int field, const Veko::STKPTR& stock, void* out, double* extra);
    int BondDays(int sub, const Veko::STKPTR& stock, void* out, int count, int* days);
    int OptionProperty(int property, const Veko::STKPTR& stock, void* out);
};

// The variant on time-sharing data: its own points answer every series asked for, and the
// real-time record carries only the reference price.
class CVkTrendDataReady : public CVkDataReady {
public:
    using CVkDataReady::CVkDataReady;
    ~CVkTrendDataReady() override;

    int GetHisData(void* feeder, std::uint16_t market, const char* code, std::uint16_t period, int date, HisBar* bars,
                   int* count, int a, int b, int c) override;
    int GetRealtime(void* feeder, std::uint16_t market, const char* code, tag_REALTIME* record) override;
};
