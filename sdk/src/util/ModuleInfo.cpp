#include "sdk/util/ModuleInfo.h"

#include "ScreenAccess.h"
#include "platform/codec.h"
#include "platform/sysinfo.h"
#include "sdk/kernel/ContainerAccess.h"

// Defined once per library by the file that veko_module_version generates; the SDK's own weak
// definition answers for a library that has none.
extern "C" const char* VekoModuleVersionText();

std::wstring CreateGuidString() { return platform::UuidText(platform::NewUuid()); }

void InvalidateChildWindows(HWND window)
{
    if (!window) return;
    Veko::Utility::InvalidatePlatformDescendants(window);
}

std::wstring GetModuleVersionString() { return platform::Utf8ToWide(VekoModuleVersionText()); }
