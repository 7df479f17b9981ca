/*
 * Answers instructions by name: GetInstructs publishes the names and ExecuteJson compares a name
 * with the same texts and opens the matching dialog. StartMsgReceiveSvc makes the two background
 * windows held in m_messageWindow and m_tipsWindow, and PopCloudMsgDlg posts to the first of them,
 * so it depends on that instruction having run. The helpers look up the frame, the trade engine
 * and the window service afresh on each call and give an empty result when one is absent. The
 * destructor shuts both windows down.
 */
#include "instruct/InstructProvider.h"

#include "app/CloudCalls.h"
#include "controls/VKUIFunctions.h"
#include "dialogs/CloudAccountMgrDlg.h"
#include "dialogs/CloudSvcDlg.h"
#include "dialogs/DlgBindingTradeAccount.h"
#include "dialogs/DlgRequireManualReloginCloud.h"
#include "dialogs/RegisterCloudDlg.h"
#include "dialogs/SettingPasswordDlg.h"
#include "dialogs/ZRCloudDlg.h"
#include "platform/afx/afxwin.h"
#include "platform/windlg.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/kernel/JPath.h"

namespace zrcloud {

namespace {

namespace Interface = Veko::Interface;
using Veko::Utility::Handle;

// Read with a default of 0; the value 1 makes PopZRCloudDlg insist on a trade login first.
constexpr const wchar_t* kEditionAddress = L"jpath://KRLP/Veko/Product/Info/ClientEdition";

Interface::InstructRecord Record(const wchar_t* instruct, const wchar_t* name = L"", const wchar_t* description = L"")
{
    return { { L"Instruct", instruct }, { L"Name", name }, { L"Searchable", L"false" }, { L"Description", description } };
}

// A null handle when the frame service is absent; dialogs are then made without a main window as
// parent.
HWND MainWindow()
{
    const auto frame = Veko::Kernel::GetNamedService<Interface::UIFrameI, L"UIFrame">();
    return frame ? frame->GetMainWnd() : HWND();
}

// A missing trade engine counts as no trade login.
Json::Value ActiveTradeAccount()
{
    const auto engine = Veko::Kernel::GetNamedService<Interface::VKTEngineI, L"VKTEngine">();
    return engine ? engine->GetActiveAccount(nullptr) : Json::Value();
}

// Blocks until the dialog closes, so the instruction that asked for it returns only then.
template <class Dialog>
void RunModal()
{
    Dialog dialog(CWnd::FromHandle(MainWindow()));
    dialog.DoModal();
}

Handle<Interface::ContentWindowI> MakeWindow(const wchar_t* type)
{
    // An empty handle reports that the window service is absent, which lets StartMsgReceiveSvc try
    // again on a later call.
    const auto windows = Veko::Kernel::GetNamedService<Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    if (!windows) return {};
    Interface::ContentWindowParams params;
    return windows->CreateContentWindow(type, params);
}

// PreDestroy comes before the handle is dropped because MessageWindow and TipsWindow give out
// further handles: dropping ours alone need not end the window. The handle is emptied afterwards,
// so a second call does nothing.
void Release(Handle<Interface::ContentWindowI>& window)
{
    if (!window) return;
    window->PreDestroy({});
    window = {};
}

}  // namespace

InstructProvider::~InstructProvider()
{
    Release(m_messageWindow);
    Release(m_tipsWindow);
}

std::shared_ptr<Interface::InstructRecords> InstructProvider::GetInstructs(const Interface::InstructParams&)
{
    // These texts must match the comparisons in ExecuteJson letter for letter; a new instruction
    // needs an entry in both places.
    return std::make_shared<Interface::InstructRecords>(Interface::InstructRecords {
        Record(L"PopZRCloudDlg"),
        Record(L"PopRegisterCloudDlg"),
        Record(L"PopChangeCloudPwdDlg"),
        Record(L"PopQueryBindingDlg"),
        Record(L"PopCloudAccountMgrDlg"),
        Record(L"PopCloudMsgDlg"),
        Record(L"PopCloudSvcDlg"),
        Record(L"StartMsgReceiveSvc"),
        Record(L"RequireManualReloginCloud", L"云Token令牌过期", L"云Token令牌过期"),
    });
}

// An unknown name falls through without effect, and neither the parameters nor the extra value is
// read or written. Most branches run a modal dialog and return when it closes; StartMsgReceiveSvc
// returns at once.
void InstructProvider::ExecuteJson(const std::wstring& name, const Json::Value&, Json::Value&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (name == L"PopZRCloudDlg") PopZRCloudDlg();
    else if (name == L"PopRegisterCloudDlg") RunModal<CRegisterCloudDlg>();
    else if (name == L"PopChangeCloudPwdDlg") RunModal<CSettingPasswordDlg>();
    else if (name == L"PopQueryBindingDlg") RunModal<CDlgBindingTradeAccount>();
    else if (name == L"PopCloudAccountMgrDlg") RunModal<CCloudAccountMgrDlg>();
    else if (name == L"PopCloudSvcDlg") RunModal<CCloudSvcDlg>();
    else if (name == L"PopCloudMsgDlg") PopCloudMsgDlg();
    else if (name == L"StartMsgReceiveSvc") StartMsgReceiveSvc();
    else if (name == L"RequireManualReloginCloud") RunModal<CDlgRequireManualReloginCloud>();
}

Json::Value InstructProvider::Execute(const std::wstring&, const Interface::InstructParams&,
                                      const Interface::InstructParams&)
{
    return Json::Value();
}

// The checks run from the most basic to the most specific: service present, trade login, cloud
// enabled for that account, cloud login. The first that fails shows its own notice and ends the
// call, so the login dialog appears just for a user who could use the service.
void InstructProvider::PopZRCloudDlg()
{
    const auto cloud = Cloud();
    if (!cloud) return;
    CWnd* parent = CWnd::FromHandle(MainWindow());
    // A missing edition entry reads as 0 and skips this check, so such a client goes on even
    // without a trade account.
    if (GetJPathInt(kEditionAddress, 0) == 1 && ActiveTradeAccount().isNull()) {
        VKUI_MsgBox(parent, L"您使用的为综合版客户端，请先登录交易！", L"提示", 0, MB_ICONINFORMATION);
        return;
    }
    if (!cloud->IsCloudServiceEnabled(ActiveTradeAccount())) {
        VKUI_MsgBox(parent, L"未开启云服务，请联系您开户的期货公司。", L"提示", 0, MB_ICONINFORMATION | MB_TOPMOST);
        return;
    }
    // Someone already logged in gets the service dialog instead of a second login.
    if (cloud->IsLoggedIn()) {
        CCloudSvcDlg dialog(parent);
        dialog.DoModal();
        return;
    }
    CZRCloudDlg dialog(parent);
    dialog.DoModal();
}

void InstructProvider::PopCloudMsgDlg()
{
    const auto cloud = Cloud();
    if (cloud && cloud->GetMessageCount(true) > 0) {
        // Posted, not sent, so this call doesn't wait for the viewer; CSystemMsgPumpDlg picks the
        // message to show when it handles 40157.
        if (m_messageWindow) ::PostMessageW(m_messageWindow->GetHandle(), 40157, 0, 0);
        return;
    }
    // Also reached when there is no cloud service, not just when the message count is zero.
    MessageBoxW(HWND(), L"没有最新的公告信息", L"提示", MB_OK | MB_ICONINFORMATION);
}

// Can be called repeatedly: a window that exists is kept, and one that could not be made leaves an
// empty handle and is tried again next time.
void InstructProvider::StartMsgReceiveSvc()
{
    if (!m_messageWindow) m_messageWindow = MakeWindow(L"MsgPumpCW");
    if (!m_tipsWindow) m_tipsWindow = MakeWindow(L"ConditionOrderStatusTips");
}

}  // namespace zrcloud
