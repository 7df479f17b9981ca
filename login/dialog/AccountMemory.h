// The login dialog's memory of its user in "Server.ini" [LoginInfo] of the configuration folder
// (the remembered account and its protected password, the auto-login flag and the chosen
// organisation), and the organisations offered by "OrgList.json" there.
//
// "OrgList.json" is an array of objects, each with one member: the organisation's code (decimal
// digits) naming its display name. Elements that are no object or have no member are skipped;
// a name that is no string is empty. UI thread (the dialog's start and success).
#pragma once

#include <string>
#include <vector>

#include "sdk/json/value.h"

namespace Veko::Login {

struct RememberedAccount {
    std::wstring account;
    std::wstring password;
};

struct Organisation {
    std::wstring codeText;
    // The code's leading digits as a number (0 without any), capped at the integer range.
    int code { 0 };
    std::wstring name;
};

// The account and the unprotected password; both empty when not remembered.
RememberedAccount ReadRememberedAccount();
// With `remember` the account and the protected password, else both empty; and AutoLogin.
void WriteRememberedAccount(bool remember, const std::wstring& account, const std::wstring& password, bool autoLogin);
std::wstring SavedOrgCode();
// VKOrgCode (decimal) and VKOrgName of [LoginInfo], and "jpath://KRLT/Veko/Global/VKOrgCode".
void SaveOrganisation(int code, const std::wstring& name);

std::vector<Organisation> ParseOrgList(const Json::Value& list);
// The organisations of "OrgList.json"; empty for a missing or unreadable file.
std::vector<Organisation> ReadOrgList();
// The last entry whose code text equals the saved code, else the first; -1 for no entries.
int ChooseOrganisation(const std::vector<Organisation>& list, const std::wstring& savedCode);

}  // namespace Veko::Login
