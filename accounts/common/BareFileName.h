// Library names come from configuration files: only a bare file name is ever loaded, never a
// path that leads out of the program's folders.
#pragma once

#include <string>

namespace Veko::Account {

inline bool IsBareFileName(const std::wstring& name)
{
    return !name.empty() && name.find_first_of(L"/\\") == std::wstring::npos && name.find(L"..") == std::wstring::npos;
}

}  // namespace Veko::Account
