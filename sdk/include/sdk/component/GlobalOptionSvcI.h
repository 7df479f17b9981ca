// The global option service, "Veko.Platform.Service.GlobalOptionSvc": the shipped option file,
// the user's copy of it and the private configuration's quote settings.
//
// The defaults flag of the reads is a JSON value read as a boolean (null false, a number true
// when not zero, a boolean itself; a string, array or object raises Json::LogicError): true
// reads the shipped defaults, false the user's working options. Writes always go to the working
// options. Any thread may call; the slot order is shared by every library: never reorder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/component/CGlobalOptionDataRef.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

// Message posted on the normal centre, with a null body, after a typed bool, int or string write.
inline constexpr std::uint32_t MsgGlobalOptionChanged = 10000704;
// The time zone of the quote settings ("行情配置"."系统.系统时区", whole hours east of UTC): a
// request on the normal centre (its payload is not read) is answered by MsgTimeZoneChanged
// {"State": the zone as decimal text}, which is also posted after the zone was changed.
inline constexpr std::uint32_t MsgTimeZoneRequest = 10000802;
inline constexpr std::uint32_t MsgTimeZoneChanged = 10000803;

class GlobalOptionSvcI : public virtual ServiceInterfaceI {
public:
    // A copy of the selected tree.
    virtual Json::Value GetOptions(const Json::Value& useDefaults = Json::Value()) = 0;
    // Holds the service's lock until the last handle is released.
    virtual Utility::Handle<CGlobalOptionDataRef> GetOptionDataRef(const Json::Value& useDefaults = Json::Value()) = 0;
    // Replaces the working options and saves them to the user's "UICfg/GlobalOptions.json".
    virtual void SetOptions(const Json::Value& options, const Json::Value& unused = Json::Value()) = 0;
    // The private configuration document, as loaded.
    virtual Json::Value* GetOptionTree() = 0;
    // The shipped "行情配置" member, or the null value. Read without the lock: keep it no longer
    // than the service, and never change "行情配置" through a data reference on the defaults.
    virtual const Json::Value& GetQuoteConfig() = 0;
    // One quote setting: the private file's when set, else the shipped one, else null.
    virtual Json::Value GetQuoteOption(const std::wstring& key) = 0;

    virtual bool GetBoolOption(const std::wstring& key, bool defaultValue,
                               const Json::Value& useDefaults = Json::Value()) = 0;
    virtual int GetIntOption(const std::wstring& key, int defaultValue,
                             const Json::Value& useDefaults = Json::Value()) = 0;
    virtual std::wstring GetStringOption(const std::wstring& key, const std::wstring& defaultValue,
                                         const Json::Value& useDefaults = Json::Value()) = 0;
    virtual std::vector<std::wstring> GetStringListOption(const std::wstring& key,
                                                          const std::vector<std::wstring>& defaultValue,
                                                          const Json::Value& useDefaults = Json::Value()) = 0;

    // False, changing nothing, when the key holds a value of another kind. None of them saves.
    virtual bool SetBoolOption(const std::wstring& key, bool value, const Json::Value& unused = Json::Value()) = 0;
    virtual bool SetIntOption(const std::wstring& key, int value, const Json::Value& unused = Json::Value()) = 0;
    virtual bool SetStringOption(const std::wstring& key, const std::wstring& value,
                                 const Json::Value& unused = Json::Value()) = 0;
    virtual bool SetStringListOption(const std::wstring& key, const std::vector<std::wstring>& value,
                                     const Json::Value& unused = Json::Value()) = 0;

    // Always false.
    virtual bool Reserved14(const Json::Value& unused) = 0;
};

}  // namespace Veko::Interface
