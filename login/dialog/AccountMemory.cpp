/*
 * Reads and writes the login dialog's remembered values in the server ini file and turns the
 * organisation list into entries. Passwords pass through ProtectText on the way out and
 * UnprotectText on the way in. ReadOrgList supplies the entries, and ChooseOrganisation picks one
 * by the saved code.
 */
#include "dialog/AccountMemory.h"

#include "platform/ini.h"
#include "platform/paths.h"
#include "sdk/codec/ProtectedText.h"
#include "sdk/files/JsonFile.h"
#include "sdk/kernel/JPath.h"
#include "service/LoginSettings.h"

namespace Veko::Login {

namespace {

constexpr const wchar_t* Section = L"LoginInfo";
constexpr const wchar_t* OrgCodeAddress = L"jpath://KRLT/Veko/Global/VKOrgCode";

void WriteKey(const wchar_t* key, const std::wstring& value)
{
    const std::wstring file = ServerIniPath();
    // An empty value writes an empty key; a null pointer would delete the key instead.
    WritePrivateProfileStringW(Section, key, value.c_str(), file.c_str());
}

}  // namespace

RememberedAccount ReadRememberedAccount()
{
    return { ReadServerIniText(Section, L"Username"), Utility::UnprotectText(ReadServerIniText(Section, L"Password")) };
}

void WriteRememberedAccount(bool remember, const std::wstring& account, const std::wstring& password, bool autoLogin)
{
    // Without remember, both keys are overwritten with empty text, which removes an account stored
    // earlier.
    WriteKey(L"Username", remember ? account : std::wstring());
    WriteKey(L"Password", remember ? Utility::ProtectText(password) : std::wstring());
    WriteKey(L"AutoLogin", autoLogin ? L"1" : L"0");
}

std::wstring SavedOrgCode() { return ReadServerIniText(Section, L"VKOrgCode"); }

void SaveOrganisation(int code, const std::wstring& name)
{
    SetJPathInt(OrgCodeAddress, code);
    WriteKey(L"VKOrgCode", std::to_wstring(code));
    WriteKey(L"VKOrgName", name);
}

std::vector<Organisation> ParseOrgList(const Json::Value& list)
{
    std::vector<Organisation> organisations;
    if (!list.isArray()) return organisations;
    for (const Json::Value& element : list) {
        if (!element.isObject() || element.empty()) continue;
        // Only the first member counts. An element {"12": "A"} gives the code text "12", the code
        // 12 and the name "A".
        const auto first = element.begin();
        Organisation organisation;
        organisation.codeText = first.name();
        organisation.code = LeadingDecimal(organisation.codeText);
        if ((*first).isString()) organisation.name = (*first).asString();
        organisations.push_back(std::move(organisation));
    }
    return organisations;
}

std::vector<Organisation> ReadOrgList()
{
    return ParseOrgList(Utility::ReadJsonFile(platform::GetCfgFolder() + L"/OrgList.json", {}));
}

int ChooseOrganisation(const std::vector<Organisation>& list, const std::wstring& savedCode)
{
    if (list.empty()) return -1;
    int chosen = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].codeText == savedCode) chosen = static_cast<int>(i);
    return chosen;
}

}  // namespace Veko::Login
