// The instrument and data keys that saved pages, window states and column layouts carry as
// texts ("(2000,rb2705)") and JSON: any text read, and a key of a plain code written and read
// back to the same key.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/codec.h"
#include "sdk/json/exceptions.h"
#include "sdk/json/reader.h"
#include "sdk/quote/DataKey.h"
#include "sdk/quote/STKPTR.h"

namespace {

bool PlainCode(const std::wstring& code)
{
    return !code.empty() && std::all_of(code.begin(), code.end(), [](wchar_t c) {
        return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'.' ||
               c == L'_' || c == L'-';
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::wstring text = platform::Utf8ToWide(bytes);
    Veko::STKPTR stock;
    stock.FromText(text);
    if (stock.MarketID >= 0 && PlainCode(stock.VKCode)) {
        Veko::STKPTR again;
        again.FromText(stock.ToText());
        if (!(again == stock)) std::abort();
        Veko::STKPTR fromJson;
        fromJson.FromJson(stock.ToJson());
        if (!(fromJson == stock)) std::abort();
    }
    Veko::DataKey key;
    key.FromText(text);
    key.ToText();
    Json::Value root;
    try {
        if (Json::Reader().parseUtf8(bytes, root)) {
            Veko::STKPTR fromJson;
            fromJson.FromJson(root);
            Veko::DataKey keyFromJson;
            keyFromJson.FromJson(root);
            keyFromJson.ToJson();
        }
    } catch (const Json::RuntimeError&) {
    }
    return 0;
}
