// The instruction records of a provider, from a constant table in the provider's order.
#pragma once

#include <memory>
#include <span>

#include "sdk/component/InstructProviderI.h"

namespace zrmanage {

struct InstructRecordText {
    const wchar_t* instruct;
    const wchar_t* name;
    bool searchable;
    const wchar_t* description;
};

// A new vector of {"Instruct", "Name", "Searchable" ("true"/"false"), "Description"} per call.
std::shared_ptr<Veko::Interface::InstructRecords> MakeInstructRecords(std::span<const InstructRecordText> table);

}  // namespace zrmanage
