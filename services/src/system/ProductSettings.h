// The product's own settings: what the product information answers when the shared data tree
// names no contact address or copyright holder. One place, so a product build changes them here.
#pragma once

namespace Veko::Platform {

inline constexpr wchar_t ProductContactDefault[] = L"https://www.veko.example";
inline constexpr wchar_t ProductCopyRightDefault[] = L"Veko Software";

}  // namespace Veko::Platform
