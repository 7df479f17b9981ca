// The user's own strategies in the persistent database "期权自定义策略" of the database service:
// one data unit per strategy, named by a new GUID text when it is saved, holding one JSON object
// of texts ("szGroupID", "size", "strategyName", and "STK%d", "BS%d", "Volume%d", "BDFlag%d" per
// leg from 0). A loaded record's group identifier is the name of the unit it came from, which is
// what deleting removes.
//
// No state besides the service lookup; every operation opens the database afresh. UI thread.
#pragma once

#include <string>
#include <vector>

#include "options/strategy/legs/OrderLeg.h"
#include "sdk/json/value.h"

namespace zrfunc::stgy {

inline constexpr const wchar_t* CustomStrategyDatabase = L"期权自定义策略";

// Asks the name (preset to `defaultName`) and writes a new unit on OK; nothing without the
// database service, the database or a unit.
void SaveCustomStrategy(const std::vector<OrderLeg>& legs, const std::wstring& defaultName);
// The units in the database's order; units without legs, or whose legs, codes or name do not
// fit a strategy row, are left out.
std::vector<StrategyRecord> LoadCustomStrategies();
// False without the service or the database; the removal's own answer is not looked at.
bool DeleteCustomStrategy(const std::wstring& groupId);

// The two directions of the stored object.
Json::Value CustomStrategyToJson(const std::vector<OrderLeg>& legs, const std::wstring& name, const std::wstring& groupId);
// False when the object holds no legs or more than a row takes.
bool CustomStrategyFromJson(const Json::Value& stored, const std::wstring& unitName, StrategyRecord& out);

}  // namespace zrfunc::stgy
