#include "combopanel/trade/TradeServices.h"

#include <cmath>

#include "platform/wingdi.h"
#include "platform/winuser.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"

namespace vktframe::trade {

namespace Interface = Veko::Interface;
using Veko::Utility::Handle;

Handle<Interface::VKTEngineI> Engine() { return Veko::Kernel::GetNamedService<Interface::VKTEngineI, L"VKTEngine">(); }

Handle<Interface::VKTConfigI> Config() { return Veko::Kernel::GetNamedService<Interface::VKTConfigI, L"VKTConfig">(); }

Handle<Interface::InstructSvcI> Instructions()
{
    return Veko::Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">();
}

Handle<Interface::EntityAccountMgrI> AccountManager()
{
    return Veko::Kernel::GetNamedService<Interface::EntityAccountMgrI, L"EntityAccountMgr">();
}

Handle<Interface::LogServiceI> LogService() { return Veko::Kernel::GetNamedService<Interface::LogServiceI, L"Log">(); }

int Scaled(double pixels) { return static_cast<int>(std::lround(pixels * GetDpiScaleX())); }

COLORREF ThemeColour(const wchar_t* name, COLORREF fallback)
{
    GetThemeColor(fallback, name);
    return fallback;
}

void PaintBackground(HWND window, HBRUSH brush)
{
    PAINTSTRUCT paint {};
    const HDC dc = ::BeginPaint(window, &paint);
    RECT client {};
    ::GetClientRect(window, &client);
    if (brush) ::FillRect(dc, &client, brush);
    ::EndPaint(window, &paint);
}

int EngineProperty(const wchar_t* name)
{
    int value = 0;
    if (const auto engine = Engine()) engine->GetProperty(name, &value);
    return value;
}

bool HasActiveAccount()
{
    const auto engine = Engine();
    return engine && !engine->GetActiveAccount().isNull();
}

void RunFrameInstruction(const wchar_t* instruction, const wchar_t* frame)
{
    if (const auto instructions = Instructions()) instructions->Execute(instruction, { { L"FrameCW", frame } }, {});
}

}  // namespace vktframe::trade
