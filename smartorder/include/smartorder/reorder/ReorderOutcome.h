// How a re-order's attempt ends: the finish-state code of an order status (a normal end or
// one after a stop), the attempt read back from the entity account's order cache, the result
// texts of ReorderMsgCfg.json, and the add line that describes a new re-order in the log.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/json/value.h"
#include "smartorder/LockedMap.h"

namespace Veko::AutoOrder {

// The code of an order status ("156"); 0 for a status the table does not know.
std::int32_t MapFinishState(const std::wstring& status, bool stop);
// Whether the status ends an attempt: "3", "4", "5" or "e".
bool EndsAttempt(const std::wstring& status);

struct AttemptState {
    // "157" + "--" + "163".
    std::wstring text;
    bool ended { false };
    std::int32_t total { 0 };
    std::int32_t traded { 0 };
    std::int32_t code { 0 };
};
// The attempt's order as the account's order cache shows it now; nothing known without the
// account or its row.
AttemptState QueryAttempt(const Json::Value& eAccountId, const std::wstring& orderId, bool stop);

// "新增|id|exchange|contract|volume|direction|offset|price type|limit price type|offset|limit price".
std::wstring FormatAddLine(const Json::Value& record);

// The result texts by code, from the file (a JSON array of {"ResultCode", "ResultMsg"}); a root
// that is no array leaves the table empty. Text of a code without an entry: empty.
using ResultTexts = LockedMap<std::wstring, std::int32_t>;
void LoadResultTexts(const std::wstring& path, ResultTexts& texts);
// Cfg/Strategy/ReorderMsgCfg.json of the installation (the program folder's "..\cfg\Strategy").
std::wstring ResultTextsPath();

}  // namespace Veko::AutoOrder
