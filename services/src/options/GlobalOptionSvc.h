// The global option service: the shipped option file, the user's copy of it (the working
// options) and the private configuration document, loaded once by OnStart.
//
// Threads: any thread may call. m_lock (recursive) guards the working and defaults trees; every
// locked operation holds it for its whole run, and a data reference holds it from creation to
// release, on the thread that obtained it. The private tree is written only by OnStart, before
// the service is registered, and read without the lock. GetQuoteConfig answers a reference into
// the defaults tree read without the lock: a data reference on the defaults must not change
// "行情配置".
#pragma once

#include <string>
#include <vector>

#include "options/UserFolder.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/core/RecMutex.h"
#include "sdk/json/value.h"

namespace Veko::Platform {

class GlobalOptionSvc : public Kernel::ServiceInterface, public Interface::GlobalOptionSvcI {
public:
    explicit GlobalOptionSvc(UserFolderSource userFolder = LookUpUserDataFolder);

    // Loads the three trees and brings a newer shipped "Replace" into the working options.
    void OnStart() override;

    Json::Value GetOptions(const Json::Value& useDefaults) override;
    Utility::Handle<CGlobalOptionDataRef> GetOptionDataRef(const Json::Value& useDefaults) override;
    void SetOptions(const Json::Value& options, const Json::Value& unused) override;
    Json::Value* GetOptionTree() override;
    const Json::Value& GetQuoteConfig() override;
    Json::Value GetQuoteOption(const std::wstring& key) override;

    bool GetBoolOption(const std::wstring& key, bool defaultValue, const Json::Value& useDefaults) override;
    int GetIntOption(const std::wstring& key, int defaultValue, const Json::Value& useDefaults) override;
    std::wstring GetStringOption(const std::wstring& key, const std::wstring& defaultValue,
                                 const Json::Value& useDefaults) override;
    std::vector<std::wstring> GetStringListOption(const std::wstring& key, const std::vector<std::wstring>& defaultValue,
                                                  const Json::Value& useDefaults) override;

    bool SetBoolOption(const std::wstring& key, bool value, const Json::Value& unused) override;
    bool SetIntOption(const std::wstring& key, int value, const Json::Value& unused) override;
    bool SetStringOption(const std::wstring& key, const std::wstring& value, const Json::Value& unused) override;
    bool SetStringListOption(const std::wstring& key, const std::vector<std::wstring>& value,
                             const Json::Value& unused) override;

    bool Reserved14(const Json::Value& unused) override;

private:
    // The member a typed read looks at: inserted into the working tree, never into the defaults.
    // Call with m_lock held.
    const Json::Value& ReadMember(const std::wstring& key, bool useDefaults);
    // Replaces the working tree's member when it is null or `fits` it. Call with m_lock held.
    template <class Fits>
    bool WriteMember(const std::wstring& key, Json::Value value, Fits fits);
    // Writes the working tree to the user's option file. Call with m_lock held.
    void Save();

    const UserFolderSource m_userFolder;
    Utility::RecMutex m_lock;
    Json::Value m_defaults;  // guarded by m_lock
    Json::Value m_working;   // guarded by m_lock
    Json::Value m_private;   // written by OnStart only
};

}  // namespace Veko::Platform
