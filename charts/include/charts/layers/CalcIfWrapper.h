// One calculation of one indicator on one data key. CCalcIfWrapper owns a formula-engine object,
// the bar feeder the engine reads and the engine's output array; CStrategyCalcIfWrapper takes
// its output lines from a running strategy instance instead. The chart series library makes,
// drives and deletes them; the layers and the renderer read their output.
//
// User-interface thread only; no lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "charts/layers/IndexInfo.h"
#include "sdk/quote/DataKey.h"

namespace Veko {
struct KLineBar;
}
class CVkDataReady;

class CCalcIfWrapper {
public:
    CCalcIfWrapper();
    virtual ~CCalcIfWrapper();
    CCalcIfWrapper(const CCalcIfWrapper&) = delete;
    CCalcIfWrapper& operator=(const CCalcIfWrapper&) = delete;

    virtual std::wstring SetIndexName(const std::wstring& name);
    // A key with a negative market id gives an empty result and changes nothing.
    virtual std::wstring SetDataKey(const Veko::DataKey& key);
    virtual std::wstring Setup(const Veko::DataKey& key, const std::wstring& name, const std::wstring& oldInstanceId);
    // False without a feeder, on a cycle the indicator cannot be calculated on, or when the
    // engine fails; the count then keeps the last successful calculation's.
    virtual bool Calculate(bool full, std::uint8_t flag);
    // With a null `out`: the count. Otherwise the line's record, the name copied, the count.
    virtual int GetOutput(_outputdata** out, int line, std::wstring* name);
    virtual IndexInfoRecord* GetIndexInfo();
    virtual bool IsCalculated();
    virtual bool FetchLines();
    virtual std::wstring GetName();
    virtual bool IsStrategy();
    virtual int GetLineCount();
    virtual std::wstring GetTitle();

    // Lends the bars (not owned) and hands them, with the two library values, to the feeder.
    void SetBars(int a, int b, const Veko::KLineBar* bars, int count);
    // 1: time-sharing data; set by the library right after construction.
    void SetTimeSharing(std::int32_t flag) { m_timeSharing = flag; }
    CVkDataReady* GetFeeder() { return m_feeder.get(); }
    const Veko::DataKey& GetDataKey() const { return m_key; }

protected:
    void EnsureFeeder();

    std::wstring m_name;
    Veko::DataKey m_key;
    const Veko::KLineBar* m_bars { nullptr };
    std::int32_t m_barCount { 0 };
    std::unique_ptr<CalcInterface> m_engine;
    std::unique_ptr<CVkDataReady> m_feeder;
    _outputdata* m_outputs { nullptr };
    std::int32_t m_count { 0 };
    IndexInfoRecord m_info {};
    std::int32_t m_timeSharing { 0 };
};
