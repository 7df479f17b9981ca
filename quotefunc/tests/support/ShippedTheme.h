// The shipped theme for a picture test: the staged program folder, the screen's own DPI, and the
// theme service over the shipped theme files registered in the stage's registry with the
// component's theme values loaded from it; all of it undone when the theme goes.
#pragma once

#include <filesystem>
#include <string>

#include "platform/paths.h"
#include "sdk/core/Handle.h"
#include "sdk/util/DpiScale.h"
#include "shell/QuoteTheme.h"
#include "theme/ThemeService.h"
#include "veko_test_path.h"

namespace zrfunctest {

template <class Registry>
class ShippedTheme {
public:
    explicit ShippedTheme(Registry& registry) : m_registry(registry)
    {
        platform::SetProgramFolderForTesting(std::filesystem::path(VEKO_STAGE_BIN_DIR).wstring());
        Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
        zrfunc::ResetThemeValuesForTesting();
        m_theme = Veko::Utility::Handle<Veko::Platform::ThemeService>(
            new Veko::Platform::ThemeService([] { return std::wstring(); }));
        m_theme->LoadThemeManager();
        m_registry->RegisterAPI(m_theme);
        zrfunc::LoadThemeValues();
    }
    ~ShippedTheme()
    {
        zrfunc::ResetThemeValuesForTesting();
        m_registry->UnregisterAPI(m_theme);
        Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
        platform::SetProgramFolderForTesting(L"");
    }
    ShippedTheme(const ShippedTheme&) = delete;
    ShippedTheme& operator=(const ShippedTheme&) = delete;

private:
    Registry& m_registry;
    Veko::Utility::Handle<Veko::Platform::ThemeService> m_theme;
};

}  // namespace zrfunctest
