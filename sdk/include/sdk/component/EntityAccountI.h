// One broker trading account, as the entity-account manager hands it out. Accounts live in the
// account component; every other library reaches them only through this interface.
//
// The slot order is shared by every library: later operations are appended, never reordered.
#pragma once

#include <string>

#include "sdk/core/Shared.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

class EntityAccountI : public virtual Utility::Shared {
public:
    // The account's id (an object whose "Type" is "EAccountID"), or null.
    virtual Json::Value GetAccountID() = 0;
    // Copies of the login and the status record.
    virtual Json::Value GetLoginInfo() = 0;
    virtual Json::Value GetStatus() = 0;
    // The option stored under `key`, null when there is none; an empty key gives the whole
    // option object. Among them "58", the trading password in stored form, and "249", the key
    // text of that form.
    virtual Json::Value GetOption(const std::wstring& key) = 0;
};

}  // namespace Veko::Interface
