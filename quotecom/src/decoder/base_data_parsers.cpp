#include "quotecom/decoder/base_data_parsers.h"

#include <cstring>
#include <string_view>

#include "platform/codec.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/quote/DataKey.h"

namespace Veko::QuoteCom {

namespace {

template <class T>
T Read(const void* value)
{
    T out;
    std::memcpy(&out, value, sizeof(T));
    return out;
}

// The walker has checked that the terminator lies inside the record.
std::wstring Utf16Text(const void* value)
{
    const auto* bytes = static_cast<const std::uint8_t*>(value);
    std::u16string units;
    for (std::size_t at = 0;; at += 2) {
        const char16_t unit = static_cast<char16_t>(bytes[at] | bytes[at + 1] << 8);
        if (unit == 0) break;
        units.push_back(unit);
    }
    return platform::Utf16ToWide(units);
}

}  // namespace

Json::Value FieldJson(const void* value, int type)
{
    switch (type) {
    case kTypeAnsiText: return Json::Value(platform::AnsiToWide(std::string_view(static_cast<const char*>(value))));
    case kTypeUtf16Text: return Json::Value(Utf16Text(value));
    case kTypeInt8: return Json::Value(static_cast<int>(Read<std::uint8_t>(value)));
    case kTypeInt16: return Json::Value(static_cast<int>(Read<std::uint16_t>(value)));
    case kTypeInt32: return Json::Value(Read<std::int32_t>(value));
    case kTypeFloat: return Json::Value(static_cast<double>(Read<float>(value)));
    case kTypeDouble: return Json::Value(Read<double>(value));
    default: return Json::Value();
    }
}

void BaseDataDPParser::OnBegin()
{
    m_market = -1;
    m_code.clear();
    m_fields = Json::Value(Json::objectValue);
}

void BaseDataDPParser::OnField(int id, const void* value, int type)
{
    if (id == 10) {
        if (type == kTypeAnsiText) m_code = platform::AnsiToWide(std::string_view(static_cast<const char*>(value)));
    } else if (id == 11) {
        m_market = Read<std::uint16_t>(value);
    } else {
        m_fields[std::to_wstring(id)] = FieldJson(value, type);
    }
}

int BaseDataDPParser::Parse(const std::uint8_t* body, int length)
{
    const auto data = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!data) return 0;
    // A walk that fails part-way still stores what was read; one that cannot start reads nothing.
    OnBegin();
    Walk(body, length, true);
    const std::shared_ptr<Veko::STKPTR> stock = data->FindStock(m_market, m_code, Json::Value());
    if (!stock) return 0;
    Veko::DataKey key;
    key.Stock = *stock;
    key.DataType = KindName();
    data->SetExtDataRecord(key, m_fields, false);
    return 1;
}

}  // namespace Veko::QuoteCom
