#include "kernel/JPathAddress.h"

#include "sdk/util/TextFormat.h"

namespace Veko::Kernel {

JPathAddress ParseJPathAddress(const std::wstring& address)
{
    static constexpr const wchar_t* roots[] = { L"KRLP", L"KRLT", L"KRCU" };
    std::wstring rest;
    if (address.size() > 7 && ToUpperAscii(address.substr(0, 8)) == L"JPATH://")
        rest = address.substr(8);
    else if (!address.empty() && address.front() == L'/')
        rest = address.substr(1);
    else
        rest = address;

    for (int i = 0; i < 3; ++i) {
        if (rest.size() >= 4 && rest.compare(0, 4, roots[i]) == 0) return { i + 1, rest.substr(4) };
    }
    return { 0, std::move(rest) };
}

}  // namespace Veko::Kernel
