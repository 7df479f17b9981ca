/*
 * Works out the folder holding the toolkit's pictures for the current skin: the White/LineKits
 * folder beside the skin's own, or an empty string without a theme service or skin path.
 */
#include "drawing/common/LineKitSkin.h"

#include <filesystem>

#include "platform/paths.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ThemeSvcI.h"

namespace Veko::LineKit {

std::wstring LineKitSkinFolder()
{
    const auto theme = Kernel::GetNamedService<Interface::ThemeSvcI, L"ThemeSvc">();
    if (!theme) return {};
    const auto skin = theme->GetCurrentSkinPath();
    if (!skin || skin->empty()) return {};
    std::wstring folder = *skin;
    for (wchar_t& c : folder)
        if (c == L'\\') c = L'/';
    std::filesystem::path path(folder);
    // A relative skin path counts from the program folder, not from the process's current
    // directory, which can change while it runs.
    if (path.is_relative()) path = std::filesystem::path(platform::GetProgramFolder()) / path;
    // "Default/../White" needs no Default folder once the name is made plain.
    std::wstring resolved = (path / L"../White/LineKits/").lexically_normal().wstring();
    if (resolved.empty() || resolved.back() != L'/') resolved += L'/';
    return resolved;
}

}  // namespace Veko::LineKit
