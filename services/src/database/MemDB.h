// MemDB: a memory database of the database service. Its units live as long as the database or
// the handles that callers keep.
//
// Any thread may call. m_lock guards m_units; it is never held while a unit's lock is taken,
// except by GetUnits without "ExtThreadSafe".
#pragma once

#include <string>

#include "database/UnitTable.h"
#include "sdk/component/DatabaseI.h"
#include "sdk/window/IDObj.h"
#include "sdk/window/MsgFilter.h"

namespace Veko::Platform {

class MemDB : public Interface::DatabaseI, public Kernel::IDObj, public Kernel::MsgFilter {
public:
    explicit MemDB(const std::wstring& name);

    Utility::Handle<Utility::JsonDataUnit> OpenUnit(const std::wstring& name, const Json::Value& options) override;
    // Posts nothing.
    void RemoveUnit(const std::wstring& name, const Json::Value& unused) override;
    Json::Value GetUnits(const Json::Value& options) override;
    // Posts nothing.
    void Clear(const Json::Value& unused) override;
    Json::Value GetOptions() override;

    std::vector<std::uint32_t> GetFilteredMsgIds() override;
    std::int32_t FilterMsg(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

private:
    const std::wstring m_name;
    const Json::Value m_options;
    UnitTable m_units;
    Utility::Mutex m_lock;
};

}  // namespace Veko::Platform
