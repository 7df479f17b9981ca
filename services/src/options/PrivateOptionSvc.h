// The private option service: the "PrivateCfg" member of the installation's "PrivateCfg.json",
// loaded once by OnStart and never written.
//
// Threads: any thread may call; m_lock serialises every operation, since typed reads add the
// keys they miss as null members.
#pragma once

#include <string>
#include <vector>

#include "sdk/component/PrivateOptionSvcI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/core/RecMutex.h"
#include "sdk/json/value.h"

namespace Veko::Platform {

class PrivateOptionSvc : public Kernel::ServiceInterface, public Interface::PrivateOptionSvcI {
public:
    PrivateOptionSvc();

    void OnStart() override;

    Json::Value GetOptions(const Json::Value& unused) override;
    int GetIntOption(const std::wstring& key, int defaultValue, const Json::Value& unused) override;
    bool GetBoolOption(const std::wstring& key, bool defaultValue, const Json::Value& unused) override;
    std::vector<std::wstring> GetStringListOption(const std::wstring& key, const std::vector<std::wstring>& defaultValue,
                                                  const Json::Value& unused) override;
    std::wstring GetStringOption(const std::wstring& key, const std::wstring& defaultValue,
                                 const Json::Value& unused) override;

private:
    // The option under `key`, added as null when missing; null when the options are not an
    // object. Call with m_lock held.
    const Json::Value& Member(const std::wstring& key);

    Utility::RecMutex m_lock;
    Json::Value m_options;  // guarded by m_lock
};

}  // namespace Veko::Platform
