// A theme service that answers from tables and counts what it was asked, registered with a
// counting API registry in a kernel container that is this library's container while the
// stage lives.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "../component/ComponentFakes.h"
#include "kernel/Container.h"
#include "platform/gdiplus.h"
#include "sdk/component/ThemeSvcI.h"

namespace uitest {

using Veko::Utility::Handle;
using TextMap = Veko::Interface::ThemeSvcI::TextMap;

class FakeThemeSvc : public Veko::Kernel::ServiceInterface, public Veko::Interface::ThemeSvcI {
public:
    // The name and version given here are fixed, so two fakes cannot be told apart by them.
    FakeThemeSvc() : ServiceInterface(L"Veko.Platform.Service.ThemeSvc", 1) {}

    // Counts calls to the four lookups that answer from the fields below, hits and misses alike.
    // It is atomic so that counts from several threads are not lost; the maps have no lock, so
    // fill them before other threads start asking.
    std::atomic<int> calls { 0 };
    std::wstring skinPath { L"/skins/dark/" };
    // category -> item -> attributes
    std::map<std::wstring, std::map<std::wstring, TextMap>> items;
    // group -> picture -> file text
    std::map<std::wstring, std::map<std::wstring, std::wstring>> skins;
    // Owns the pictures. GDI+ objects must be gone before GdiplusShutdown, so this map has to be
    // emptied or destroyed first.
    std::map<std::wstring, std::unique_ptr<Gdiplus::Bitmap>> bitmaps;

    std::shared_ptr<TextMap> GetThemeItem(const std::wstring& category, const std::wstring& item,
                                          const TextMap&) override
    {
        ++calls;
        // Looks up with find, because operator[] would add an empty category on a miss. A missing
        // category and a missing item both give null.
        const auto kind = items.find(category);
        if (kind == items.end()) return nullptr;
        const auto found = kind->second.find(item);
        if (found == kind->second.end()) return nullptr;
        // Hands out a fresh copy, so a caller that changes its result leaves the table as it was.
        return std::make_shared<TextMap>(found->second);
    }
    std::shared_ptr<std::wstring> GetThemeItemPath(const std::wstring& category, const std::wstring& item,
                                                   const std::wstring& key) override
    {
        ++calls;
        // Answers for the category Skin alone, whatever the tables hold. The stored text is
        // returned as it stands, without skinPath in front.
        if (category != L"Skin") return nullptr;
        const auto group = skins.find(item);
        if (group == skins.end()) return nullptr;
        const auto found = group->second.find(key);
        if (found == group->second.end()) return nullptr;
        return std::make_shared<std::wstring>(found->second);
    }
    std::shared_ptr<std::wstring> GetCurrentSkinPath() override
    {
        ++calls;
        return std::make_shared<std::wstring>(skinPath);
    }
    Gdiplus::Bitmap* LoadBitmap(const std::wstring& path) override
    {
        ++calls;
        const auto found = bitmaps.find(path);
        // The pointer is borrowed from bitmaps: the caller must not delete it, and it dangles once
        // the entry is erased or replaced.
        return found == bitmaps.end() ? nullptr : found->second.get();
    }

    // From here on the methods return null or do nothing, and they leave calls unchanged, so using
    // them does not show in the count.
    std::shared_ptr<std::vector<std::wstring>> GetThemeList() override { return nullptr; }
    std::shared_ptr<TextMap> GetThemeInfo(const std::wstring&) override { return nullptr; }
    void AddTheme(const std::wstring&, const TextMap&, int) override {}
    void RemoveTheme(const std::wstring&, int) override {}
    void SetCurrentTheme(const std::wstring&, int) override {}
    std::shared_ptr<std::wstring> GetCurrentThemeId() override { return nullptr; }
    void SetThemeItemValues(const std::wstring&, const std::wstring&, const TextMap&, const TextMap&) override {}
    void SetThemeItemJson(const std::wstring&, const std::wstring&, const Json::Value&, const TextMap&) override {}
    void SaveTheme(const std::wstring&) override {}
    std::shared_ptr<std::wstring> CopyTheme(const std::wstring&, const std::wstring&) override { return nullptr; }
};

// A kernel container (not started), made this library's container for the stage's life.
class ContainerStage {
public:
    // Reads container, which is already built at this point because members are initialised in
    // order of declaration.
    ContainerStage() : m_scope(container.get()) {}

    void AddRegistry() { container->RegisterService(L"Veko.Platform.Service.APIMgr", registry); }
    // Registers with the registry object itself; AddRegistry is the step that puts that registry
    // into the container.
    void AddTheme() { registry->RegisterAPI(theme); }
    void AddNormalCentre() { container->RegisterService(L"Veko.MsgCenter.Normal", centre); }

    // Must stay the first member: the registry is constructed from *container, and m_scope takes
    // its pointer.
    Handle<Veko::Kernel::Container> container { new Veko::Kernel::Container };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    Handle<FakeThemeSvc> theme { new FakeThemeSvc };
    Handle<componenttest::RecordingMsgCenter> centre { new componenttest::RecordingMsgCenter };

private:
    // Declared last so that it is destroyed first, while the container it was given is still held.
    componenttest::ContainerGlobalScope m_scope;
};

}  // namespace uitest
