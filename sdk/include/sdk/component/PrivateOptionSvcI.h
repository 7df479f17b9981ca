// The private option service, "Veko.Platform.Service.PrivateOptionSvc": read-only options of the
// "PrivateCfg" member of the installation's "PrivateCfg.json". The last argument of each
// operation is not read. Any thread may call; the slot order is shared by every library.
#pragma once

#include <string>
#include <vector>

#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

class PrivateOptionSvcI : public virtual ServiceInterfaceI {
public:
    virtual Json::Value GetOptions(const Json::Value& unused = Json::Value()) = 0;
    virtual int GetIntOption(const std::wstring& key, int defaultValue, const Json::Value& unused = Json::Value()) = 0;
    virtual bool GetBoolOption(const std::wstring& key, bool defaultValue,
                               const Json::Value& unused = Json::Value()) = 0;
    virtual std::vector<std::wstring> GetStringListOption(const std::wstring& key,
                                                          const std::vector<std::wstring>& defaultValue,
                                                          const Json::Value& unused = Json::Value()) = 0;
    virtual std::wstring GetStringOption(const std::wstring& key, const std::wstring& defaultValue,
                                         const Json::Value& unused = Json::Value()) = 0;
};

}  // namespace Veko::Interface
