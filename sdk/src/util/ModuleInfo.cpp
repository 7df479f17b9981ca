#include "sdk/util/ModuleInfo.h"

#include "ScreenAccess.h"
#include "platform/codec.h"
#include "sdk/kernel/ContainerAccess.h"

#if __has_include("platform/sysinfo.h")
#include "platform/sysinfo.h"
#define VEKO_HAVE_PLATFORM_UUID 1
#else
#include <openssl/rand.h>

#include "platform/format.h"
#endif

// Defined once per library by the file that veko_module_version generates; the SDK's own weak
// definition answers for a library that has none.
extern "C" const char* VekoModuleVersionText();

std::wstring CreateGuidString()
{
#ifdef VEKO_HAVE_PLATFORM_UUID
    return platform::UuidText(platform::NewUuid());
#else
    unsigned char b[16] {};
    RAND_bytes(b, sizeof b);
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    return platform::FormatW(L"%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1], b[2],
                             b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
#endif
}

void InvalidateChildWindows(HWND window)
{
    if (!window) return;
    Veko::Utility::InvalidatePlatformDescendants(window);
}

std::wstring GetModuleVersionString() { return platform::Utf8ToWide(VekoModuleVersionText()); }

void SetJPathString(const std::wstring& address, const std::wstring& text)
{
    const auto container = GetContainer();
    if (!container) return;
    container->SetJPathValue(address, Json::Value(text));
}
