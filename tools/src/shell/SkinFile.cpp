#include "tools/shell/SkinFile.h"

#include "platform/codec.h"
#include "platform/paths.h"
#include "sdk/ui/ThemeValues.h"

namespace zrtools {

std::wstring SkinFileOnDisk(const wchar_t* group, const wchar_t* name)
{
    const std::wstring path = GetSkinFilePath(group, name);
    if (path.empty()) return {};
    if (path.front() == L'/') return platform::Utf8ToWide(platform::ToFileSystemPath(path).string());
    return platform::JoinPath(platform::GetProgramFolder(), path);
}

}  // namespace zrtools
