// Where LineKit's pictures live: the current theme's skin folder, which the theme names relative
// to the program folder with "\" ("Skins\Default\"), then "../White/LineKits/". User-interface
// thread.
#pragma once

#include <string>

namespace Veko::LineKit {

// The folder with a trailing "/"; empty without a theme service or when it names no skin folder.
std::wstring LineKitSkinFolder();

}  // namespace Veko::LineKit
