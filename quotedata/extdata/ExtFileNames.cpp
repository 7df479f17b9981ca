#include "extdata/ExtFileNames.h"

#include "platform/paths.h"

namespace Veko {

bool IsPlainFileName(const std::wstring& name)
{
    return platform::IsSafeFileName(name) && name.find(L"..") == std::wstring::npos;
}

}  // namespace Veko
