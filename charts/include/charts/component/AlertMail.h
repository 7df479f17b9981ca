// The formula alert mail: SendAlertMail mails a subject and a body with the user's alert e-mail
// settings ("指标电邮设置" of the UI property manager) through the SMTP client, and shows a
// failure in a message box captioned "提示".
//
// The exchange never runs on the caller's thread: the mail is queued for the library's mail
// worker, which sends the mails one after the other with the client's time-outs, and the
// failure's box is shown on the user-interface thread through the message agent. The password
// is only handed to the client; nothing here logs or shows it.
//
// Threads: SendAlertMail on the user-interface thread (it reads the settings and reaches the
// message agent there); the rest from any thread.
#pragma once

#include <string>

struct AlertMailSettings;

namespace zrgraph {

// The send results of the SMTP client and the text shown for each; null for "nothing".
const wchar_t* AlertMailResultText(int result);
// The decimal number at the start of the port text (optional blanks and sign first); 0 when
// there is none or it is no TCP port (below 1 or above 65535).
int AlertMailPort(const std::wstring& text);
// The whole exchange on the calling thread: the client's result, 1 for a port that is none.
int SendAlertMailNow(const AlertMailSettings& settings, const std::string& subject, const std::string& body);

// Subject and body in the ANSI code page. Nothing happens while "启用" is false.
void SendAlertMail(const std::string& subject, const std::string& body);

// The worker's knobs and a wait for it (tests and shutdown).
struct AlertMailTransport {
    int timeoutMs { 30000 };
    std::string caFile;  // PEM certificates trusted instead of the system's; empty: the system's
};
void SetAlertMailTransport(const AlertMailTransport& transport);
// True once every queued mail has been sent and its result handed on, false after `timeoutMs`.
bool WaitAlertMailIdle(int timeoutMs);

}  // namespace zrgraph
