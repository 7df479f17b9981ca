#include "manage/canvas/GuiStrategyProxy.h"

#include "manage/canvas/Canvas.h"
#include "manage/strategy/StrategyInst.h"

namespace Veko::Strategy {

GuiStrategyProxy::GuiStrategyProxy(StrategyInst* instance) : m_instance(instance), m_canvas(std::make_shared<Canvas>()) {}

GuiStrategyProxy::~GuiStrategyProxy() = default;

std::wstring GuiStrategyProxy::GetStgyId() { return m_instance ? m_instance->Id() : std::wstring(); }

void GuiStrategyProxy::SetDataKey(const DataKey& key)
{
    if (m_instance) m_instance->SetDataKey(key);
}

DataKey GuiStrategyProxy::GetDataKey() { return m_instance ? m_instance->GetDataKey(0) : DataKey(); }

bool GuiStrategyProxy::IsRunning() { return m_instance && m_instance->GetState() == StrategyInst::Running; }

void GuiStrategyProxy::SetProxyParam(const Json::Value& param) { m_param = param; }

Json::Value GuiStrategyProxy::GetProxyParam() { return m_param; }

std::uint8_t GuiStrategyProxy::GetOutputCount()
{
    auto* canvas = dynamic_cast<Canvas*>(m_canvas.get());
    const auto count = static_cast<std::uint8_t>(canvas ? canvas->GetOutputCount() : 0);
    std::lock_guard lock(m_lock);
    m_info.OutputCount = count;
    return count;
}

StrategyIndicatorInfo GuiStrategyProxy::GetIndicatorInfo()
{
    std::lock_guard lock(m_lock);
    return m_info;
}

bool GuiStrategyProxy::GetOutputData(OutputDataObj& holder, int index)
{
    auto* canvas = dynamic_cast<Canvas*>(m_canvas.get());
    return canvas && canvas->CopyOutput(holder, index);
}

std::shared_ptr<CanvasI> GuiStrategyProxy::GetCanvas() { return m_canvas; }

void GuiStrategyProxy::SetIndicatorInfo(const StrategyIndicatorInfo& info)
{
    std::lock_guard lock(m_lock);
    m_info = info;
}

}  // namespace Veko::Strategy
