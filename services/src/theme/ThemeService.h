// The theme service: the theme list (the user's theme manager with the shipped entries added),
// the current theme, each theme's document loaded on first use, the shared theme parts and the
// decoded skin images.
//
// Files are looked for twice: the shipped copy under "<cfg>/UICfg/" and the user's copy under
// "<user folder>/UICfg/". Only the user's theme manager and the user's theme documents are
// written. Theme "File" names must be bare file names: any other is neither read, written nor
// deleted.
//
// Threads: any thread may call. m_lock (recursive) guards every field, since lookups fill the
// loaded themes and the image cache; a bitmap handed out stays valid until the service ends.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "options/UserFolder.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/component/ThemeSvcI.h"
#include "sdk/core/RecMutex.h"
#include "sdk/json/value.h"

namespace Veko::Platform {

class ThemeService : public Kernel::ServiceInterface, public Interface::ThemeSvcI {
public:
    explicit ThemeService(UserFolderSource userFolder = LookUpUserDataFolder);
    ~ThemeService() override;

    // What the component calls in place of OnStart: the managers, the current theme and the
    // shared parts.
    void LoadThemeManager();

    std::map<std::wstring, std::wstring> MakeProperties() override;

    std::shared_ptr<std::vector<std::wstring>> GetThemeList() override;
    std::shared_ptr<TextMap> GetThemeInfo(const std::wstring& identity) override;
    void AddTheme(const std::wstring& identity, const TextMap& entry, int unused) override;
    void RemoveTheme(const std::wstring& identity, int unused) override;
    void SetCurrentTheme(const std::wstring& identity, int unused) override;
    std::shared_ptr<std::wstring> GetCurrentThemeId() override;
    std::shared_ptr<std::wstring> GetCurrentSkinPath() override;
    std::shared_ptr<TextMap> GetThemeItem(const std::wstring& category, const std::wstring& item,
                                          const TextMap& parameters) override;
    std::shared_ptr<std::wstring> GetThemeItemPath(const std::wstring& category, const std::wstring& item,
                                                   const std::wstring& key) override;
    void SetThemeItemValues(const std::wstring& category, const std::wstring& item, const TextMap& values,
                            const TextMap& parameters) override;
    void SetThemeItemJson(const std::wstring& category, const std::wstring& item, const Json::Value& value,
                          const TextMap& parameters) override;
    Gdiplus::Bitmap* LoadBitmap(const std::wstring& path) override;
    void SaveTheme(const std::wstring& identity) override;
    std::shared_ptr<std::wstring> CopyTheme(const std::wstring& sourceIdentity, const std::wstring& newName) override;

    // One text per value of an object item (strings as they are, integers in decimal, reals as
    // "%g", booleans as "true"/"false"; other members left out), or one entry named after the
    // category for a single value.
    static TextMap ItemToTextMap(const Json::Value& item, const std::wstring& category);

private:
    // The rest of the service calls these with m_lock held.
    void LoadThemeFile(const Json::Value& entry);
    void LoadPublicParts();
    // The user's copy, else the shipped one, with a newer shipped "Replace" laid over it.
    Json::Value ReadThemeDocument(const std::wstring& file);
    Json::Value* FindThemeJson(const std::wstring& identity);
    std::wstring ThemeOf(const TextMap& parameters) const;
    void SaveThemeManager();

    // Empty when the name is not a bare file name (or, for the user's copy, without a user folder).
    std::wstring SystemPath(const std::wstring& file) const;
    std::wstring UserPath(const std::wstring& file) const;
    std::wstring UserFolder() const;

    const UserFolderSource m_userFolder;
    Utility::RecMutex m_lock;
    Json::Value m_manager;
    Json::Value m_userManager;
    Json::Value m_publicList;
    Json::Value m_publicParts { Json::arrayValue };
    Json::Value m_loadedThemes { Json::objectValue };
    std::map<std::wstring, std::unique_ptr<Gdiplus::Bitmap>> m_images;
    int m_changeCount { 0 };
};

}  // namespace Veko::Platform
