// A theme service in front of another: it answers what the other answers and keeps every
// item a caller asked for, by category ("Color", "Font", "Pen", ...; "Skin" for the skin
// images, the item then "group/name") and by the library the call came from (the file name of
// the shared object holding the calling code, "libZRFunc.so" ...). Any thread may call; the
// lock guards the record.
#pragma once

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sdk/component/ServiceInterface.h"
#include "sdk/component/ThemeSvcI.h"
#include "sdk/core/Handle.h"

namespace zrfunctest {

// Decorates another theme service: each call goes to the wrapped service and its answer comes back
// unchanged. The two lookups that take a category first pass through Record, which files the
// request under the calling library; the theme list, bitmap loading and the setters are forwarded
// without a trace. GetAsked hands out what has gathered so far, and nothing here empties it, so
// the record grows for the object's lifetime.
class RecordingThemeSvc : public Veko::Kernel::ServiceInterface, public Veko::Interface::ThemeSvcI {
public:
    using Asked = std::set<std::pair<std::wstring, std::wstring>>;
    // Library file name -> what it asked.
    using AskedBy = std::map<std::string, Asked>;

    // `theme` must hold a service, since the forwarding calls dereference it without a check.
    explicit RecordingThemeSvc(Veko::Utility::Handle<Veko::Interface::ThemeSvcI> theme)
        : ServiceInterface(L"Veko.Platform.Service.ThemeSvc", 1), m_theme(std::move(theme))
    {
    }

    AskedBy GetAsked() const
    {
        // The copy is made before the guard is released, so the caller can walk its snapshot while
        // other threads go on recording.
        std::lock_guard guard(m_lock);
        return m_asked;
    }

    std::shared_ptr<TextMap> GetThemeItem(const std::wstring& category, const std::wstring& item,
                                          const TextMap& parameters) override
    {
        // The return address has to be taken here, in the method the caller entered; taken inside
        // Record it could point back into this class. Recording comes first, so an item the
        // wrapped service lacks is still noted.
        Record(__builtin_return_address(0), category, item);
        return m_theme->GetThemeItem(category, item, parameters);
    }
    std::shared_ptr<std::wstring> GetThemeItemPath(const std::wstring& category, const std::wstring& item,
                                                   const std::wstring& key) override
    {
        // Group and name are joined into one string: item "grid" with key "arrow" is kept as
        // "grid/arrow".
        Record(__builtin_return_address(0), category, item + L"/" + key);
        return m_theme->GetThemeItemPath(category, item, key);
    }

    std::shared_ptr<std::vector<std::wstring>> GetThemeList() override { return m_theme->GetThemeList(); }
    std::shared_ptr<TextMap> GetThemeInfo(const std::wstring& identity) override { return m_theme->GetThemeInfo(identity); }
    void AddTheme(const std::wstring& identity, const TextMap& entry, int unused) override
    {
        m_theme->AddTheme(identity, entry, unused);
    }
    void RemoveTheme(const std::wstring& identity, int unused) override { m_theme->RemoveTheme(identity, unused); }
    void SetCurrentTheme(const std::wstring& identity, int unused) override { m_theme->SetCurrentTheme(identity, unused); }
    std::shared_ptr<std::wstring> GetCurrentThemeId() override { return m_theme->GetCurrentThemeId(); }
    std::shared_ptr<std::wstring> GetCurrentSkinPath() override { return m_theme->GetCurrentSkinPath(); }
    void SetThemeItemValues(const std::wstring& category, const std::wstring& item, const TextMap& values,
                            const TextMap& parameters) override
    {
        m_theme->SetThemeItemValues(category, item, values, parameters);
    }
    void SetThemeItemJson(const std::wstring& category, const std::wstring& item, const Json::Value& value,
                          const TextMap& parameters) override
    {
        m_theme->SetThemeItemJson(category, item, value, parameters);
    }
    Gdiplus::Bitmap* LoadBitmap(const std::wstring& path) override { return m_theme->LoadBitmap(path); }
    void SaveTheme(const std::wstring& identity) override { m_theme->SaveTheme(identity); }
    std::shared_ptr<std::wstring> CopyTheme(const std::wstring& sourceIdentity, const std::wstring& newName) override
    {
        return m_theme->CopyTheme(sourceIdentity, newName);
    }

private:
    void Record(const void* caller, const std::wstring& category, const std::wstring& item)
    {
        Dl_info info {};
        // dladdr returns 0 for an address in no loaded object, and the request then goes under
        // "?". Otherwise only the file name is kept, so "/opt/bin/libZRFunc.so" becomes
        // "libZRFunc.so".
        const std::string library =
            ::dladdr(caller, &info) && info.dli_fname ? std::filesystem::path(info.dli_fname).filename().string() : "?";
        std::lock_guard guard(m_lock);
        // The first request from a library creates its set; repeats of the same pair collapse into
        // one, so counts and order are not kept.
        m_asked[library].emplace(category, item);
    }

    const Veko::Utility::Handle<Veko::Interface::ThemeSvcI> m_theme;
    // Mutable so that the const GetAsked can lock it.
    mutable std::mutex m_lock;
    AskedBy m_asked;
};

}  // namespace zrfunctest
