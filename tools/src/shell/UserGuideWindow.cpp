#include "tools/shell/UserGuideWindow.h"

#include <atomic>
#include <filesystem>

#include "platform/afx/afxwin.h"
#include "platform/paths.h"
#include "platform/winuser.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/files/JsonFile.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/Folders.h"
#include "sdk/util/JsonGetters.h"

namespace zrtools {

namespace {

// A guide file holds a few dozen short tips; anything larger is not one.
constexpr std::uint64_t GuideFileLimit = 1024 * 1024;

std::atomic<bool> g_userGuideOn { true };

void OpenSettingsFirstPage()
{
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions) return;
    instructions->Execute(L"PopupSettingDlg", { { L"MainTab", L"1" }, { L"SubTab", L"0" } }, {});
}

}  // namespace

bool IsUserGuideOn() { return g_userGuideOn.load(); }

void ReadUserGuideSwitch()
{
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) return;
    const auto reference = options->GetOptionDataRef(Json::Value());
    if (!reference) return;
    // A member of the tree itself, where the settings dialog's common page stores it.
    g_userGuideOn = JsonGetBool(*reference->GetValue(), L"用户引导启用", true);
}

std::wstring GuideConfigPath() { return GetCfgFolder() + L"/UICfg/UserGuide.json"; }

Json::Value LoadGuideConfig()
{
    const std::wstring path = GuideConfigPath();
    // The file cache would still read a file removed since its first read.
    std::error_code error;
    if (!std::filesystem::is_regular_file(platform::ToFileSystemPath(path), error)) return {};
    if (GetFileSizeByName(path) > GuideFileLimit) return {};
    Json::Value guide = Veko::Utility::ReadJsonFile(path, {});
    return guide.isObject() ? guide : Json::Value();
}

UserGuideWindow::UserGuideWindow(Json::Value& guide) : m_guide(guide) {}

UserGuideWindow::~UserGuideWindow()
{
    if (m_hwnd && ::IsWindow(m_hwnd)) {
        ::SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
        ::DestroyWindow(m_hwnd);
    }
}

void UserGuideWindow::Create()
{
    const HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASSEXW wc {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &UserGuideWindow::WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = UserGuideClassName;
    ::RegisterClassExW(&wc);
    m_hwnd = ::CreateWindowExW(0, UserGuideClassName, UserGuideTitle, WS_MINIMIZE | WS_DISABLED, 0, 0, 0, 0, HWND(),
                               HMENU(), instance, this);
    ReadUserGuideSwitch();
}

void UserGuideWindow::Close()
{
    if (m_hwnd) ::SendMessageW(m_hwnd, WM_CLOSE, 0, 0);
}

LRESULT UserGuideWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<UserGuideWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (message) {
    case GuideLinkMsg:
        if (self) self->OnGuideLink(reinterpret_cast<const wchar_t*>(wParam));
        return 0;
    case GuideOptionsChangedMsg:
        ReadUserGuideSwitch();
        return 0;
    case WM_NCDESTROY:
        if (self && self->m_hwnd == hwnd) self->m_hwnd = HWND();
        break;
    default:
        break;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

void UserGuideWindow::OnGuideLink(const wchar_t* text)
{
    if (!text) return;
    const std::wstring name(text);
    if (name == L"PopupSettingDlg") {
        OpenSettingsFirstPage();
        return;
    }
    if (!m_guide.isObject() || !m_guide.isMember(name) || !m_guide[name].isObject()) return;
    m_guide[name][L"MAX_SHOW"] = 0;
    Veko::Utility::WriteJsonFile(GuideConfigPath(), m_guide, {});
}

}  // namespace zrtools
