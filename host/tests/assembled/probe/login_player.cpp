#include "login_player.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "../../../../login/tests/support/ModalScript.h"
#include "platform/codec.h"

namespace assembled {
namespace {

// The login dialog's inputs are panels holding the real controls, each by its id.
constexpr int AccountPanel = 5019;
constexpr int PasswordPanel = 5025;
constexpr int PanelEdit = 5019;
constexpr int RememberCheck = 5027;

std::wstring TextOf(HWND window)
{
    wchar_t text[256] {};
    GetWindowTextW(window, text, 256);
    return text;
}

bool IsLoginDialog(HWND window) { return !GetParent(window) && TextOf(window).ends_with(L"行情登录"); }

HWND LoginDialog()
{
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (IsLoginDialog(w)) return w;
    return HWND();
}

std::function<HWND()> Control(int id)
{
    return [=] { return GetDlgItem(LoginDialog(), id); };
}

std::function<HWND()> Inner(int panel, int control)
{
    return [=] { return GetDlgItem(GetDlgItem(LoginDialog(), panel), control); };
}

}  // namespace

void LoginPlayer::Start()
{
    const char* dir = std::getenv("VEKO_ASSEMBLED_DIR");
    if (!dir) return;
    std::ifstream in(std::string(dir) + "/login.txt");
    std::string account, password;
    if (!std::getline(in, account) || !std::getline(in, password)) return;
    const std::string picture = std::string(dir) + "/login.png";
    using namespace logintest;
    platform::headless::SetUnattended(false);
    m_spy = PlayModalScript(IsLoginDialog, {
        Do([picture] { platform::headless::CaptureWindowToPng(LoginDialog(), picture); }),
        ClickOn(Inner(AccountPanel, PanelEdit)), Type(platform::Utf8ToWide(account)), Press(VK_TAB),
        Type(platform::Utf8ToWide(password)), ClickOn(Control(RememberCheck)), Press(VK_TAB),
        Press(VK_RETURN),
    }, std::chrono::seconds(120));
}

void LoginPlayer::Stop()
{
    if (m_spy < 0) return;
    platform::headless::RemoveMessageSpy(m_spy);
    m_spy = -1;
    platform::headless::SetUnattended(true);
}

}  // namespace assembled
