// CommonFunc: the record functions every account kind uses to name a contract and to reverse a
// direction. It holds nothing; the process keeps one, made on first need.
//
// Threads: any; the functions read only their arguments.
#pragma once

#include <string>
#include <string_view>

#include "sdk/json/value.h"

namespace Veko::Account {

class CommonFunc {
public:
    virtual ~CommonFunc() = default;

    // {"54": exchange code, "63": contract code}, ASCII letters capitalised, from "54" and "63"
    // or else from "ExchangeCode" and "ContractCode"; null when the record has neither pair.
    // A member that is no string gives its JSON text.
    Json::Value MakeContractKey(const Json::Value& record) const;
    // The two texts of that key without building it; false (texts untouched) when it is null.
    bool MakeContractKeyTexts(const Json::Value& record, std::wstring& exchange, std::wstring& contract) const;
    // Whether the record's key is the one of the two texts (as MakeContractKeyTexts would make
    // them), mostly without making its texts; `scratch` is room for those it has to make.
    enum class KeyMatch { None, Same, Other };
    KeyMatch MatchContractKey(const Json::Value& record, std::wstring_view exchange, std::wstring_view contract,
                              std::wstring& scratch) const;
    // "1" for "0", "0" for "1", null for anything else (numbers included).
    Json::Value OppositeDirection(const Json::Value& direction) const;
};

// The process's instance, made when there is none; it lives until the process ends.
CommonFunc& EnsureCommonFunc();

}  // namespace Veko::Account
