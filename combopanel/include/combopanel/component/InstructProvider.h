// The library's instruction provider. InstructProviderBase leaves the list to the derived class
// and runs nothing: ExecuteJson does nothing, Execute answers null. InstructProvider lists the
// one instruction "HideShowCWContainer" ("隐藏显示窗口容器"), so the instruction search finds
// it; running it has no effect. User-interface thread; no state.
#pragma once

#include <memory>
#include <string>

#include "sdk/component/InstructProviderI.h"

namespace vktframe {

class InstructProviderBase : public Veko::Interface::InstructProviderI {
public:
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value& extra) override;
    Json::Value Execute(const std::wstring& name, const Veko::Interface::InstructParams& params,
                        const Veko::Interface::InstructParams& extra) override;
};

class InstructProvider : public InstructProviderBase {
public:
    std::shared_ptr<Veko::Interface::InstructRecords> GetInstructs(const Veko::Interface::InstructParams& options) override;
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value& extra) override;
};

}  // namespace vktframe
