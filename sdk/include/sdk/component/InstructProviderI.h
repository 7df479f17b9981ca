// What a component implements to offer instructions: named commands that menus, toolbar
// buttons, shortcut keys and the search produce. The slot order is shared by every library.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/core/Shared.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

// "Instruct" (the name), "Name", "Description", "Searchable".
using InstructRecord = std::map<std::wstring, std::wstring>;
using InstructRecords = std::vector<InstructRecord>;
using InstructParams = std::map<std::wstring, std::wstring>;

class InstructProviderI : public virtual Utility::Shared {
public:
    // May be null when the provider offers none.
    virtual std::shared_ptr<InstructRecords> GetInstructs(const InstructParams& options) = 0;
    // The provider may write its results into `extra`.
    virtual void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value& extra) = 0;
    virtual Json::Value Execute(const std::wstring& name, const InstructParams& params, const InstructParams& extra) = 0;
};

}  // namespace Veko::Interface
