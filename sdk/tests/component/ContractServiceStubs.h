// A base for test fakes of the trade contract service that answer only the look-ups a test
// reaches: every order-side operation answers "not found".
#pragma once

#include <memory>
#include <string>

#include "sdk/component/VKTContractI.h"

namespace contracttest {

class UnreachedContractOps : public Veko::Interface::VKTContractI {
public:
    bool GetContractDetail(std::shared_ptr<const Json::Value>& out, const Json::Value&) override { out.reset(); return false; }
    bool FindContractOfCode(Json::Value& out, const Json::Value&, const std::wstring&) override { out = {}; return false; }
    bool GetContractRecord(Json::Value& out, const Json::Value&, const Json::Value&, const Json::Value&) override { out = {}; return false; }
    bool NormalizeContract(Json::Value& out, const Json::Value&) override { out = {}; return false; }
    bool GetContractInfo(Json::Value& out, const Json::Value&, const Json::Value&) override { out = {}; return false; }
    bool GetQuoteKey(Veko::STKPTR&, const Json::Value&) override { return false; }
    bool FillQuoteBlock(const Json::Value&, Veko::DynItemData&) override { return false; }
    bool SeparatesTodayPositions(const Json::Value&) override { return false; }
    bool IsFOKFAKUnsupported(const Json::Value&) override { return false; }
    bool IsSameContract(const Json::Value&, const Json::Value&) override { return false; }
    bool AcceptsNonPositivePrice(const Json::Value&) override { return false; }
    bool GetPriceKindConditions(const std::wstring&, int&, wchar_t&, wchar_t&, std::wstring&, std::wstring&) override { return false; }
};

}  // namespace contracttest
