// Writes into records that a store keeps for the day.
//
// A member written outside Json::KeptBlocks lands among the thread's short-lived values and holds
// their whole chunk for as long as the record lives; a text written again with the same
// characters would leave its old copy as dead room in the kept chunk.
#pragma once

#include <string>

#include "sdk/json/value.h"

namespace Veko::Account {

// Sets the record's member to a copy of the value made among kept blocks (the value itself was
// made among short-lived ones), unless the member holds that value already.
inline void KeepMember(Json::Value& record, const wchar_t* name, const Json::Value& value)
{
    if (const Json::Value* held = record.isObject() ? record.find(name, name + std::char_traits<wchar_t>::length(name)) : nullptr;
        held && *held == value)
        return;
    const Json::KeptBlocks kept;
    record[name] = Json::Value(value);
}

}  // namespace Veko::Account
