// The user of the host's login dialog, for the end-to-end test. Given
// "<VEKO_ASSEMBLED_DIR>/login.txt" (the account on its first line, the password on its second),
// the headless host keeps its dialogs open for input and, on the idle turns of the dialog whose
// caption ends in "行情登录", the player keeps the dialog as shown in "login.png", clicks the
// account input, types the account, Tab, the password, ticks "记住账号密码", Tab and Enter on the
// login button. Main thread only.
#pragma once

namespace assembled {

class LoginPlayer {
public:
    // Nothing without the file.
    void Start();
    // Once the dialog has ended: dialogs take their default answers again.
    void Stop();

private:
    int m_spy { -1 };
};

}  // namespace assembled
