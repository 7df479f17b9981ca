// `jpath://` addresses: which of the container's four trees an address names, and the member
// path inside it.
//
// A prefix "jpath://" (any letter case) is dropped, else a leading "/". The next 4 characters,
// letter case counting, pick the tree: "KRLP" 1, "KRLT" 2, "KRCU" 3, and the rest is the member
// path. Anything else goes to tree 0, where the whole rest is the member path. No address is
// rejected.
#pragma once

#include <string>

namespace Veko::Kernel {

inline constexpr int JPathTreeCount = 4;

struct JPathAddress {
    int tree { 0 };
    std::wstring memberPath;
};

JPathAddress ParseJPathAddress(const std::wstring& address);

}  // namespace Veko::Kernel
