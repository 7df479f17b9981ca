#include "combopanel/panels/PanelParams.h"

#include "platform/winuser.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"

namespace vktframe {

std::wstring ParamText(const Veko::Interface::ContentWindowI::TextMap& params, const wchar_t* key)
{
    const auto found = params.find(key);
    return found == params.end() ? std::wstring() : found->second;
}

void TakeDataIds(Veko::Kernel::ContentWindow& window, const Veko::Interface::ContentWindowI::TextMap& params)
{
    if (params.count(L"PersistentDataID")) window.SetPersistentDataID(ParamText(params, L"PersistentDataID"));
    if (params.count(L"TransientDataID")) window.SetTransientDataID(ParamText(params, L"TransientDataID"));
}

HWND MainFrameWindow()
{
    const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">();
    const HWND main = frame ? frame->GetMainWnd() : HWND();
    return ::IsWindow(main) ? main : HWND();
}

HWND TakePanelParams(Veko::Kernel::ContentWindow& window, const Veko::Interface::ContentWindowI::TextMap& params)
{
    TakeDataIds(window, params);
    window.SetLinkGroup(2);
    return MainFrameWindow();
}

}  // namespace vktframe
