// GuiStrategyProxy: a strategy instance as a chart drives it. Each instance makes one with its
// own new canvas and destroys it when it ends; the chart sets the instance's data key, reads
// the strategy as an indicator and copies the canvas's outputs.
//
// Threads: the chart calls from its UI thread while strategies draw on the canvas (which has
// its own lock); the lock here guards the indicator description. The proxy parameter belongs
// to one thread at a time.
#pragma once

#include <memory>
#include <mutex>

#include "sdk/component/GuiStrategyProxyI.h"
#include "sdk/component/StrategyI.h"

namespace Veko::Strategy {

class StrategyInst;

class GuiStrategyProxy final : public GuiStrategyProxyI {
public:
    // `instance` outlives the proxy.
    explicit GuiStrategyProxy(StrategyInst* instance);
    ~GuiStrategyProxy();
    GuiStrategyProxy(const GuiStrategyProxy&) = delete;
    GuiStrategyProxy& operator=(const GuiStrategyProxy&) = delete;

    std::wstring GetStgyId() override;
    void SetDataKey(const DataKey& key) override;
    DataKey GetDataKey() override;
    bool IsRunning() override;
    void SetProxyParam(const Json::Value& param) override;
    Json::Value GetProxyParam() override;
    // Also stored as the description's output count.
    std::uint8_t GetOutputCount() override;
    StrategyIndicatorInfo GetIndicatorInfo() override;
    bool GetOutputData(OutputDataObj& holder, int index) override;
    std::shared_ptr<CanvasI> GetCanvas() override;
    void SetIndicatorInfo(const StrategyIndicatorInfo& info) override;

private:
    StrategyInst* const m_instance;
    std::mutex m_lock;
    Json::Value m_param;
    StrategyIndicatorInfo m_info;
    std::shared_ptr<CanvasI> m_canvas;
};

}  // namespace Veko::Strategy
