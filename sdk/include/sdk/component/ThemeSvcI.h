// The theme service, "Veko.Platform.Service.ThemeSvc": which user-interface themes exist, which
// is current, and each theme's document of colours, fonts, images and other values by category
// and item name. Results are the caller's own objects, except LoadBitmap's bitmap, which the
// service keeps until it ends.
//
// A parameter map may hold "ThemeID", the theme to use instead of the current one (ignored
// when empty). Int arguments marked unused are not read. Any thread may call; the slot order is
// shared by every library: never reorder.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"

namespace Gdiplus {
class Bitmap;
}

namespace Veko::Interface {

// Posted on the normal centre after a theme switch, with the switch count as an integer body.
inline constexpr std::uint32_t MsgThemeChanged = 10000705;

class ThemeSvcI : public virtual ServiceInterfaceI {
public:
    using TextMap = std::map<std::wstring, std::wstring>;

    // The listed themes' Identities, in list order.
    virtual std::shared_ptr<std::vector<std::wstring>> GetThemeList() = 0;
    // The string members of the theme's entry; null when no entry has that Identity.
    virtual std::shared_ptr<TextMap> GetThemeInfo(const std::wstring& identity) = 0;
    // Needs a "File" holding a bare file name; an Identity already listed changes nothing.
    virtual void AddTheme(const std::wstring& identity, const TextMap& entry, int unused = 0) = 0;
    virtual void RemoveTheme(const std::wstring& identity, int unused = 0) = 0;
    // Saves the choice in the user's theme list and posts MsgThemeChanged.
    virtual void SetCurrentTheme(const std::wstring& identity, int unused = 0) = 0;
    // Empty when none is set.
    virtual std::shared_ptr<std::wstring> GetCurrentThemeId() = 0;
    // The current theme's "ThemeSkinPath", as written in its entry; empty when there is none.
    virtual std::shared_ptr<std::wstring> GetCurrentSkinPath() = 0;
    // The item's values as texts; an empty item name gives {category: the category's compact
    // JSON}. Empty when not found.
    virtual std::shared_ptr<TextMap> GetThemeItem(const std::wstring& category, const std::wstring& item,
                                                  const TextMap& parameters) = 0;
    // The item's "路径" followed by its value under `key`, as written (with "\"); null when not
    // found. Always the current theme.
    virtual std::shared_ptr<std::wstring> GetThemeItemPath(const std::wstring& category, const std::wstring& item,
                                                           const std::wstring& key) = 0;
    // Change the loaded document only; SaveTheme writes it.
    virtual void SetThemeItemValues(const std::wstring& category, const std::wstring& item, const TextMap& values,
                                    const TextMap& parameters) = 0;
    virtual void SetThemeItemJson(const std::wstring& category, const std::wstring& item, const Json::Value& value,
                                  const TextMap& parameters) = 0;
    // The image at the current skin path followed by `path`, decoded once and kept by the
    // service; null when it cannot be read.
    virtual Gdiplus::Bitmap* LoadBitmap(const std::wstring& path) = 0;
    // Writes a user theme's loaded document to its file; system themes are never written.
    virtual void SaveTheme(const std::wstring& identity) = 0;
    // A new theme copied from the source's file; answers the new Identity (a new GUID text) even
    // when nothing could be copied.
    virtual std::shared_ptr<std::wstring> CopyTheme(const std::wstring& sourceIdentity, const std::wstring& newName) = 0;
};

}  // namespace Veko::Interface
