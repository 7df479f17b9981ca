// The certification forms of the cloud ("//login", "//getCode", "//registerByCode",
// "//checkRegister", "//changePwd"): "loginName=" and the phone, the form's own fields in
// order, then the tail "&deviceId=1&orgNumber=" + the cloud broker + "&OS=WINDOWS&version=
// 1.0.0.13", and after it the fields that follow the tail (the picture's).
// Every value is percent-encoded over its bytes in the ANSI code page, so that a password
// holding "&" or "=" stays one value; the cloud server decodes them.
#pragma once

#include <string>

namespace zrcloud {

class CloudForm {
public:
    explicit CloudForm(const std::wstring& phone);

    CloudForm& Add(const char* name, const std::wstring& value);
    // A value given as its bytes already.
    CloudForm& AddBytes(const char* name, const std::string& bytes);
    CloudForm& Tail(const std::wstring& brokerId);
    // The body, ready for the wire.
    const std::string& Body() const { return m_body; }

private:
    std::string m_body;
};

}  // namespace zrcloud
