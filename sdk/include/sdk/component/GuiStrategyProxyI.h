// The GUI strategy proxy: a chart strategy instance as the chart component drives it. The chart
// sets the instance's data key, reads its description as an indicator and copies its drawn
// outputs into holders of its own. Each instance owns its proxy; the proxy lives as long as
// the instance. Called from the user-interface thread. The slot order is shared by every
// library: never reorder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sdk/json/value.h"
#include "sdk/quote/DataKey.h"

// The formula engine's output record (QRCalc's header).
class _outputdata;

namespace Veko::Strategy {

class CanvasI;

// The chart's holder of one output line: the record it owns, which GetOutputData fills,
// allocating the record's two column arrays (new[] of CalcParam); the holder frees both.
class OutputDataObj {
public:
    virtual _outputdata* GetRecord() = 0;

protected:
    ~OutputDataObj() = default;
};

// A strategy described as an indicator; copied in and out whole.
struct StrategyIndicatorInfo {
    std::int32_t IndicatorId { 0 };
    std::uint8_t OutputCount { 0 };
    std::wstring Name;
    std::wstring Title;
};

class GuiStrategyProxyI {
public:
    virtual std::wstring GetStgyId() = 0;
    virtual void SetDataKey(const DataKey& key) = 0;
    virtual DataKey GetDataKey() = 0;
    virtual bool IsRunning() = 0;
    virtual void SetProxyParam(const Json::Value& param) = 0;
    virtual Json::Value GetProxyParam() = 0;
    virtual std::uint8_t GetOutputCount() = 0;
    virtual StrategyIndicatorInfo GetIndicatorInfo() = 0;
    // False, the holder untouched, for an index beyond the outputs.
    virtual bool GetOutputData(OutputDataObj& holder, int index) = 0;
    virtual std::shared_ptr<CanvasI> GetCanvas() = 0;
    virtual void SetIndicatorInfo(const StrategyIndicatorInfo& info) = 0;

protected:
    ~GuiStrategyProxyI() = default;
};

}  // namespace Veko::Strategy
