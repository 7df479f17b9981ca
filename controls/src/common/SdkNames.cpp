/*
 * Forwards the controls' calls for scaling, skin pictures, text conversion and services to the
 * SDK. The SDK's interface headers are included here, so callers get by with the forward
 * declarations in the header. No result is cached: a service getter looks its service up again on
 * every call.
 */
#include "common/SdkNames.h"

#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/component/VKTConfigI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/trade/OrderEntry.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"

double DpiFactorX() { return GetDpiScaleX(); }

double DpiFactorY() { return GetDpiScaleY(); }

int DpiScaleX(int value) { return ScaleX(value); }

int DpiScaleY(int value) { return ScaleY(value); }

int& DpiScaleXInPlace(int& value)
{
    // Both the variable and the returned reference carry the scaled value, so a second call on the
    // same variable scales it twice.
    value = ScaleX(value);
    return value;
}

int& DpiScaleYInPlace(int& value)
{
    // The SDK function changes its argument by reference, so the next line returns the new value.
    ScaleHeightInPlace(value);
    return value;
}

Gdiplus::Bitmap* GetThemeSkinImage(const std::wstring& group, const std::wstring& name)
{
    return GetSkinImage(group, name);
}

bool WideToAnsiBuffer(const wchar_t* text, char* buffer, unsigned bufferBytes, int codePage)
{
    return WideToCodePageBuffer(text, buffer, bufferBytes, codePage);
}

bool AnsiToWideBuffer(const char* text, wchar_t* buffer, unsigned bufferChars, int codePage)
{
    return CodePageToWideBuffer(text, buffer, bufferChars, codePage);
}

Veko::Utility::Handle<Veko::Interface::UIFrameI> GetUIFrame()
{
    // The interface type and the service name are both fixed at compile time and belong together;
    // the other getters follow the same pattern.
    return Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">();
}

Veko::Utility::Handle<Veko::Interface::InstructSvcI> GetInstructSvc()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
}

Veko::Utility::Handle<Veko::Interface::EntityAccountMgrI> GetEntityAccountMgr()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::EntityAccountMgrI, L"EntityAccountMgr">();
}

Veko::Utility::Handle<Veko::Interface::VKTEngineI> GetVKTEngine()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::VKTEngineI, L"VKTEngine">();
}

Veko::Utility::Handle<Veko::Interface::VKTConfigI> GetVKTConfig()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::VKTConfigI, L"VKTConfig">();
}
