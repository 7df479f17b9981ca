/*
 * Plays a scripted user against the login dialog. Start reads account and password from the first
 * two lines of login.txt, turns unattended mode off and registers the steps as a message spy,
 * whose number Stop needs to remove it and turn the mode back on.
 */
#include "login_player.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "../../../../login/tests/support/LoginDialogLookup.h"
#include "../../../../login/tests/support/ModalScript.h"
#include "platform/codec.h"

namespace assembled {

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
    m_spy = PlayModalScript(IsQuoteLoginDialog, {
        Do([picture] { platform::headless::CaptureWindowToPng(QuoteLoginDialog(), picture); }),
        ClickOn(LoginPanelControl(LoginAccountPanel, LoginPanelEdit)), Type(platform::Utf8ToWide(account)),
        Press(VK_TAB), Type(platform::Utf8ToWide(password)), ClickOn(LoginControl(LoginRememberCheck)), Press(VK_TAB),
        Press(VK_RETURN),
    }, std::chrono::seconds(120));
}

void LoginPlayer::Stop()
{
    // Start leaves -1 when it returned early, so Stop then keeps the unattended mode untouched; a
    // second Stop does nothing either.
    if (m_spy < 0) return;
    platform::headless::RemoveMessageSpy(m_spy);
    m_spy = -1;
    platform::headless::SetUnattended(true);
}

}  // namespace assembled
