#include "app/CloudForm.h"

#include "platform/codec.h"
#include "service/UrlText.h"

namespace zrcloud {

CloudForm::CloudForm(const std::wstring& phone) : m_body("loginName=" + EscapeBytes(platform::WideToAnsi(phone))) {}

CloudForm& CloudForm::Add(const char* name, const std::wstring& value)
{
    return AddBytes(name, platform::WideToAnsi(value));
}

CloudForm& CloudForm::AddBytes(const char* name, const std::string& bytes)
{
    m_body += std::string("&") + name + "=" + EscapeBytes(bytes);
    return *this;
}

CloudForm& CloudForm::Tail(const std::wstring& brokerId)
{
    m_body += "&deviceId=1&orgNumber=" + EscapeBytes(platform::WideToAnsi(brokerId)) + "&OS=WINDOWS&version=1.0.0.13";
    return *this;
}

}  // namespace zrcloud
