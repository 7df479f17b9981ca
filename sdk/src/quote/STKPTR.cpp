#include "sdk/quote/STKPTR.h"

#include <vector>

#include "platform/crt.h"
#include "platform/format.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextSplit.h"

namespace Veko {

int CompareStockCode(const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()); }

bool STKPTR::operator==(const STKPTR& other) const
{
    return MarketID == other.MarketID && CompareStockCode(VKCode, other.VKCode) == 0;
}

bool STKPTR::operator<(const STKPTR& other) const
{
    if (MarketID != other.MarketID) return MarketID < other.MarketID;
    return CompareStockCode(VKCode, other.VKCode) < 0;
}

std::wstring STKPTR::ToText() const { return platform::FormatW(L"(%d,%s)", MarketID, VKCode.c_str()); }

void STKPTR::FromText(const std::wstring& text)
{
    std::wstring body = text;
    if (!body.empty() && body.front() == L'(') body.erase(0, 1);
    if (!body.empty() && body.back() == L')') body.pop_back();

    std::vector<std::wstring> parts;
    SplitText(body, L",", parts);
    if (parts.size() != 2) {
        MarketID = -1;
        VKCode.clear();
        return;
    }
    MarketID = _wtoi(parts[0].c_str());
    VKCode = std::move(parts[1]);
}

STKPTR STKPTR::FromText(const wchar_t* text)
{
    STKPTR key;
    if (text) key.FromText(std::wstring(text));
    return key;
}

Json::Value STKPTR::ToJson() const
{
    Json::Value json(Json::objectValue);
    json[L"MarketID"] = MarketID;
    json[L"VKCode"] = VKCode;
    json[L"Market"] = Market;
    json[L"Serial"] = Serial;
    return json;
}

void STKPTR::FromJson(const Json::Value& value)
{
    if (!value.isObject()) return;
    MarketID = JsonGetInt(value, L"MarketID", -1);
    VKCode = JsonGetWString(value, L"VKCode", std::wstring());
    Market = JsonGetInt(value, L"Market", -1);
    Serial = JsonGetInt(value, L"Serial", -1);
}

}  // namespace Veko
