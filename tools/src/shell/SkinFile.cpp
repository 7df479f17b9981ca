#include "tools/shell/SkinFile.h"

#include "sdk/ui/ThemeValues.h"

namespace zrtools {

std::wstring SkinFileOnDisk(const wchar_t* group, const wchar_t* name)
{
    return GetSkinFileOnDisk(group ? group : L"", name ? name : L"");
}

}  // namespace zrtools
