#include "frame/content/WindowLock.h"

#include "frame/options/FrameOptions.h"
#include "sdk/json/json_helpers.h"
#include "sdk/window/ContentWindowI.h"

namespace {

using Veko::Utility::Handle;
using Veko::Utility::JsonDataUnit;

// Holds the unit's lock for the scope, also when the change raises.
class UnitLock {
public:
    explicit UnitLock(JsonDataUnit& unit) : m_unit(unit), m_value(*unit.Lock()) {}
    ~UnitLock() { m_unit.Unlock(); }
    UnitLock(const UnitLock&) = delete;
    UnitLock& operator=(const UnitLock&) = delete;

    Json::Value& Value() { return m_value; }

private:
    JsonDataUnit& m_unit;
    Json::Value& m_value;
};

bool LockFlag(const Json::Value& userData)
{
    const Json::Value& flag = JsonGetMember(userData, L"LockCW");
    return flag.isBool() && flag.asBool();
}

}  // namespace

bool IsContentWindowLocked(Handle<Veko::Interface::ContentWindowI> window)
{
    if (!FrameOptions::ContentWindowsLocked() || !window) return false;
    const Handle<JsonDataUnit> unit = window->GetPersistentDataUnit(0);
    if (!unit) return false;
    return LockFlag(JsonGetMember(unit->GetData(), L"UserData"));
}

void ToggleContentWindowLock(Handle<Veko::Interface::ContentWindowI> window)
{
    if (!window) return;
    const Handle<JsonDataUnit> unit = window->GetPersistentDataUnit(0);
    if (!unit) return;
    UnitLock lock(*unit);
    Json::Value& value = lock.Value();
    // Only an object can carry the flag; any other "UserData" stays as it is.
    if (!value.isObject() || !JsonGetMember(value, L"UserData").isObject()) return;
    Json::Value& userData = value[L"UserData"];
    userData[L"LockCW"] = !LockFlag(userData);
}
