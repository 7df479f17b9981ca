// StgyParamSet: the platform's parameter set of one instance (StgyParamSetI).
//
// Threads: any thread; m_lock guards m_items and is held for one step at a time, with nothing
// but JSON copying under it. ModifyParam and the JSON form take it step by step, so another
// thread may act in between.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "sdk/component/StgyParamSetI.h"

namespace Veko::Strategy {

// Orders texts by their UTF-16 code units, as the stored sets were ordered: a character
// beyond U+FFFF sorts among the surrogates, before U+E000.
struct Utf16Less {
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};

class StgyParamSet : public StgyParamSetI {
public:
    std::uint32_t Size() override;
    Json::Value GetItem(std::uint32_t position) override;
    Json::Value GetParam(const std::wstring& key) override;
    void AddParam(const Json::Value& item) override;
    void ModifyParam(const Json::Value& item) override;
    void RemoveParam(const std::wstring& key) override;
    Json::Value ToVekoVar() override;
    void FromVekoVar(const Json::Value& items) override;

    // The key an item is stored under: its "Id" as the JSON library writes it as text.
    static std::wstring KeyOf(const Json::Value& item);

private:
    std::mutex m_lock;
    std::map<std::wstring, Json::Value, Utf16Less> m_items;
};

}  // namespace Veko::Strategy
