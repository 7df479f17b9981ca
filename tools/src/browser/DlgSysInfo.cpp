#include "tools/browser/DlgSysInfo.h"

#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/ModuleInfo.h"
#include "tools/browser/BrowserHost.h"

namespace zrtools {

namespace {

// A new unit holding null, registered under a new GUID; the GUID.
std::wstring RegisterDataUnit()
{
    const std::wstring id = CreateGuidString();
    if (const auto container = GetContainer())
        container->RegisterService(id, Veko::Utility::Handle<Veko::Utility::JsonDataUnit>(
                                           new Veko::Utility::JsonDataUnit(ParseJsonText(L""))));
    return id;
}

void UnregisterDataUnit(const std::wstring& id)
{
    if (const auto container = GetContainer()) container->UnregisterService(id);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgSysInfo, CDialogEx)
    ON_WM_SIZE()
END_MESSAGE_MAP()

const platform::DialogTemplate& CDlgSysInfo::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 420, 300,
                                   WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_MODALFRAME | DS_SETFONT);
        t.Caption(L"系统信息");
        t.Font(L"宋体", 9);
        return t;
    }();
    return dialog;
}

CDlgSysInfo::CDlgSysInfo(CWnd* parent) : m_persistentID(RegisterDataUnit()), m_transientID(RegisterDataUnit())
{
    InitModalIndirect(&Template(), parent);
}

CDlgSysInfo::~CDlgSysInfo()
{
    UnregisterDataUnit(m_persistentID);
    UnregisterDataUnit(m_transientID);
    if (m_window) m_window->PreDestroy({});
    m_window = {};
}

bool CDlgSysInfo::CreateInfo(CWnd* parent) { return CreateIndirect(&Template(), parent) != FALSE && GetSafeHwnd(); }

BOOL CDlgSysInfo::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    if (!m_caption.empty()) SetWindowText(m_caption.c_str());
    const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    if (!windows) return TRUE;
    Veko::Interface::ContentWindowParams params = m_params;
    params[L"PersistentDataID"] = m_persistentID;
    params[L"TransientDataID"] = m_transientID;
    m_window = windows->CreateContentWindow(L"CEFWeb", params);
    if (!m_window) return TRUE;
    CRect client;
    GetClientRect(&client);
    m_window->SetParent(GetSafeHwnd());
    m_window->Move(client.left, client.top, client.Width(), client.Height());
    m_window->DoCommand(L"NewParam", {});
    m_window->Show(true);
    if (const HWND handle = m_window->GetHandle()) ::SetFocus(handle);
    return TRUE;
}

void CDlgSysInfo::OnSize(UINT, int cx, int cy)
{
    Default();
    if (m_window) m_window->Move(0, 0, cx, cy);
}

void RunSystemInfo(const std::wstring& caption, const std::map<std::wstring, std::wstring>& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDlgSysInfo dialog(DialogParentWindow());
    dialog.SetCaption(caption);
    dialog.SetParams(params);
    dialog.DoModal();
}

}  // namespace zrtools
