#include "controls/FuncHost.h"
#include "controls/FuncHostDialogs.h"
#include "controls/VKUIFunctions.h"
#include "dialogs/FunctionService.h"
#include "dialogs/OpenDialogs.h"
#include "platform/afx/afxres.h"

using Veko::Interface::VKTFunctionRecord;

namespace {

constexpr wchar_t CaptionedFunction[] = L"银期转账";

// The window of the handle in the record's first field; none for 0 or a gone window.
CWnd* RecordOwner(const VKTFunctionRecord& record)
{
    const HWND owner(record.window);
    return ::IsWindow(owner) ? CWnd::FromHandle(owner) : nullptr;
}

// The function's window, made by its service when the caller has none: null without the
// service, the service's answer otherwise.
bool FunctionWindow(HWND& window, const CString& serviceName, VKTFunctionRecord* record, const Json::Value* parameters,
                    Json::Value* result, Json::Value* extra)
{
    if (window) return true;
    const auto service = zrctrls::FindFunctionService(serviceName.GetString());
    if (!service) return false;
    Json::Value noResult, noExtra;
    const int made = service->InvokeFunction(record, parameters ? *parameters : Json::Value(), result ? *result : noResult,
                                             extra ? *extra : noExtra);
    window = HWND(static_cast<std::uint32_t>(made));
    return true;
}

template <class Host>
int RunFuncHost(Host& host, HWND window, const CString& serviceName, const VKTFunctionRecord& record,
                const Json::Value* parameters)
{
    host.m_record = record;
    host.m_strServiceName = serviceName;
    host.m_hFuncWnd = window;
    host.m_strTitle = Veko::Interface::GetFunctionName(record).c_str();
    if (parameters) host.m_params = *parameters;
    return static_cast<int>(host.DoModal());
}

}  // namespace

extern "C" HWND VKUI_PopupFunc(HWND functionWindow, CString serviceName, VKTFunctionRecord* record)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const HWND failed(0xFFFFFFFFu);
    if (!record) return failed;
    CWnd* owner = RecordOwner(*record);
    auto* popup = new CDlgFuncHostPopup(owner);
    popup->m_record = *record;
    popup->m_strServiceName = serviceName;
    popup->m_hHostedWnd = functionWindow;
    popup->m_strCaption = Veko::Interface::GetFunctionName(*record).c_str();
    if (!popup->CreateIndirect(popup->m_lpDialogTemplate, owner)) {
        delete popup;
        return failed;
    }
    zrctrls::OpenFunctionPopups().Add(popup);
    popup->ShowWindow(SW_SHOW);
    popup->CenterWindow(owner);
    return popup->GetSafeHwnd();
}

extern "C" int VKUI_DomodalFunc(HWND functionWindow, CString serviceName, VKTFunctionRecord* record,
                                const Json::Value* parameters, Json::Value* result, Json::Value* extra)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!record) return -1;
    CWnd* owner = RecordOwner(*record);
    if (!FunctionWindow(functionWindow, serviceName, record, parameters, result, extra)) return -1;
    CDlgFuncHostDomodal host(owner);
    host.m_record = *record;
    host.m_strServiceName = serviceName;
    host.m_hHostedWnd = functionWindow;
    host.m_strCaption = Veko::Interface::GetFunctionName(*record).c_str();
    if (parameters) host.m_params = *parameters;
    return static_cast<int>(host.DoModal());
}

extern "C" int VKUI_DoModalFunc(HWND functionWindow, const CString* serviceName, VKTFunctionRecord* record,
                                const Json::Value* parameters, Json::Value* result, Json::Value* extra)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!record) return -1;
    const CString name = serviceName ? *serviceName : CString();
    CWnd* owner = RecordOwner(*record);
    if (!FunctionWindow(functionWindow, name, record, parameters, result, extra)) return -1;
    if (Veko::Interface::GetFunctionName(*record) == CaptionedFunction) {
        CDlgFuncHost2 host(owner);
        return RunFuncHost(host, functionWindow, name, *record, parameters);
    }
    CDlgFuncHost host(owner);
    return RunFuncHost(host, functionWindow, name, *record, parameters);
}
