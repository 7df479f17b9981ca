// InstructProvider: LineKit's eleven instructions (the tool panel, and deleting, hiding, showing,
// locking, unlocking and editing drawings, named by their identity in "UserData" or, for the
// variants ending in "2", the selected one), carried out by the drawing manager. Names are
// compared exactly; every call answers null. User-interface thread; no state.
#pragma once

#include <memory>
#include <string>

#include "sdk/component/InstructProviderI.h"

namespace Veko::LineKit {

class InstructProvider : public Interface::InstructProviderI {
public:
    std::shared_ptr<Interface::InstructRecords> GetInstructs(const Interface::InstructParams& options) override;
    // Does nothing: the instructions run only through Execute.
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value& extra) override;
    Json::Value Execute(const std::wstring& name, const Interface::InstructParams& params,
                        const Interface::InstructParams& extra) override;
};

}  // namespace Veko::LineKit
