// InstructProvider: the account component's instruction "EAccountRefreshTestPrepare", which
// empties the cached data of every broker account the manager holds, so that a test of the data
// refresh can watch it come back.
//
// Threads: Execute runs on the instruction service's thread; it holds no data.
#pragma once

#include <memory>
#include <string>

#include "sdk/component/InstructProviderI.h"

namespace Veko::Account {

class InstructProvider : public Interface::InstructProviderI {
public:
    static constexpr const wchar_t* RefreshTestPrepare = L"EAccountRefreshTestPrepare";

    // The one instruction record.
    std::shared_ptr<Interface::InstructRecords> GetInstructs(const Interface::InstructParams& options) override;
    // Does nothing.
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value& extra) override;
    // Runs the instruction of exactly that name ("StealData" on each account); null always.
    Json::Value Execute(const std::wstring& name, const Interface::InstructParams& params,
                        const Interface::InstructParams& extra) override;
};

}  // namespace Veko::Account
