#include "database/NamedDataUnit.h"

#include <utility>

#include "database/PackedValue.h"
#include "sdk/component/DatabaseServiceI.h"
#include "sdk/component/MsgCenterAccess.h"

namespace Veko::Platform {

namespace {

// The unit's own lock, taken through the plain unit, which announces nothing.
class UnitGuard {
public:
    explicit UnitGuard(Utility::JsonDataUnit& unit) : m_unit(unit), m_value(unit.Utility::JsonDataUnit::Lock()) {}
    ~UnitGuard() { m_unit.Utility::JsonDataUnit::Unlock(); }
    UnitGuard(const UnitGuard&) = delete;
    UnitGuard& operator=(const UnitGuard&) = delete;
    Json::Value& Value() const { return *m_value; }

private:
    Utility::JsonDataUnit& m_unit;
    Json::Value* m_value;
};

}  // namespace

NamedDataUnit::NamedDataUnit(std::wstring name, const Json::Value& value, Json::Value ownerOptions)
    : JsonDataUnit(value), m_name(std::move(name)), m_ownerOptions(std::move(ownerOptions))
{
}

bool NamedDataUnit::IsEmpty()
{
    // A packed value is never null: null is too small to pack.
    UnitGuard guard(*this);
    return m_packed.empty() && guard.Value().isNull();
}

void NamedDataUnit::Unpack(Json::Value& value) const
{
    if (m_packed.empty()) return;
    // The unit keeps the tree: apart from the thread's short-lived values.
    const Json::KeptBlocks kept;
    // Bytes PackValue made always read back, as the value they were made of.
    UnpackValue(m_packed, value);
    m_packed = std::string();
}

Json::Value NamedDataUnit::GetData()
{
    Json::Value copy;
    UnitGuard guard(*this);
    if (m_packed.empty() || !UnpackValue(m_packed, copy)) copy = guard.Value();
    return copy;
}

// The old value and its packed bytes go after the lock is released.
void NamedDataUnit::Replace(Json::Value& incoming)
{
    std::string packed;
    {
        UnitGuard guard(*this);
        incoming.swap(guard.Value());
        packed.swap(m_packed);
        ++m_change;
    }
}

void NamedDataUnit::SetData(Json::Value&& data)
{
    Json::Value incoming(std::move(data));
    data = Json::Value();
    Replace(incoming);
    incoming = Json::Value();
    AnnounceChange();
}

void NamedDataUnit::SetData(const Json::Value& data)
{
    Json::Value incoming(data);
    Replace(incoming);
    incoming = Json::Value();
    AnnounceChange();
}

Json::Value* NamedDataUnit::Lock()
{
    Json::Value* value = JsonDataUnit::Lock();
    Unpack(*value);
    return value;
}

bool NamedDataUnit::TryLock()
{
    if (JsonDataUnit::TryLock()) return true;
    UnitGuard guard(*this);
    Unpack(guard.Value());
    return false;
}

const Json::Value* NamedDataUnit::Lock() const
{
    // The unit is the same whether it is seen as constant or not; unpacking changes no value.
    auto& self = const_cast<NamedDataUnit&>(*this);
    Json::Value* value = self.JsonDataUnit::Lock();
    Unpack(*value);
    return value;
}

bool NamedDataUnit::TryLock() const
{
    auto& self = const_cast<NamedDataUnit&>(*this);
    if (self.JsonDataUnit::TryLock()) return true;
    UnitGuard guard(self);
    Unpack(guard.Value());
    return false;
}

void NamedDataUnit::Unlock()
{
    // The holder may have changed the value: it is no longer the one a flush packs.
    ++m_change;
    JsonDataUnit::Unlock();
    AnnounceChange();
}

Json::Value NamedDataUnit::Snapshot(std::uint64_t& change)
{
    Json::Value copy;
    UnitGuard guard(*this);
    change = m_change;
    if (m_packed.empty() || !UnpackValue(m_packed, copy)) copy = guard.Value();
    return copy;
}

void NamedDataUnit::Pack(std::uint64_t change, const Json::Value& written)
{
    std::string packed = PackValue(written, PackFrom);
    if (packed.empty()) return;
    Json::Value dropped;
    {
        UnitGuard guard(*this);
        if (change != m_change || !m_packed.empty()) return;
        dropped.swap(guard.Value());
        m_packed.swap(packed);
    }
}

void NamedDataUnit::AnnounceChange()
{
    if (m_ownerOptions.isNull()) return;
    Json::Value body(m_ownerOptions);
    body[L"UnitName"] = m_name;
    PostJsonMsgMove(Interface::MsgDataUnitChanged, std::move(body));
}

}  // namespace Veko::Platform
