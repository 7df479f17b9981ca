#include "quotecom/base64_text.h"

#include "sdk/codec/base64.h"

namespace Veko::QuoteCom {

std::string Base64EncodeBytes(const std::string& bytes)
{
    return Veko::Utility::Base64EncodeString(bytes);
}

std::wstring Base64EncodeValue24(const std::uint8_t (&value)[24])
{
    return Veko::Utility::Base64EncodeW(value, 24);
}

}  // namespace Veko::QuoteCom
