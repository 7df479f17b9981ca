/*
 * Sends alert mails away from the calling thread. SendAlertMail copies the current settings into a
 * job and queues it; a single worker thread takes the jobs in order, sends each through SmtpClient
 * and posts a message box to the window agent when the result has a text. Queue, busy flag and
 * transport share one mutex, which is free while a mail is being sent.
 */
#include "charts/component/AlertMail.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "platform/windlg.h"
#include "sdk/net/SmtpClient.h"
#include "sdk/util/CodePage.h"

namespace zrgraph {

namespace {

struct AlertMailJob {
    AlertMailSettings settings;
    std::string subject;
    std::string body;
    WndMsgAgent* agent { nullptr };
};

// One worker for the process, made on the first mail and never stopped: a mail may still wait
// on a silent server while the program ends.
class AlertMailWorker {
public:
    static AlertMailWorker& Instance()
    {
        // Allocated and never deleted, so the joinable std::thread member is never destroyed; its
        // destructor would call std::terminate.
        static AlertMailWorker* const worker = new AlertMailWorker;
        return *worker;
    }

    void Queue(AlertMailJob job)
    {
        std::lock_guard guard(m_lock);
        if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
        m_jobs.push_back(std::move(job));
        m_wake.notify_all();
    }

    bool WaitIdle(int timeoutMs)
    {
        std::unique_lock guard(m_lock);
        // A popped job is out of m_jobs while still being sent, so an empty queue alone does not
        // mean idle. Returns false when the time runs out first.
        return m_idle.wait_for(guard, std::chrono::milliseconds(timeoutMs), [this] { return m_jobs.empty() && !m_busy; });
    }

    AlertMailTransport Transport()
    {
        std::lock_guard guard(m_lock);
        return m_transport;
    }
    void SetTransport(const AlertMailTransport& transport)
    {
        std::lock_guard guard(m_lock);
        m_transport = transport;
    }

private:
    void Run()
    {
        for (;;) {
            AlertMailJob job;
            {
                std::unique_lock guard(m_lock);
                m_wake.wait(guard, [this] { return !m_jobs.empty(); });
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
                m_busy = true;
            }
            // Runs unlocked: SendAlertMailNow takes m_lock itself through Transport(), and a
            // std::mutex may not be locked twice by one thread.
            const int result = SendAlertMailNow(job.settings, job.subject, job.body);
            // Capturing the bare pointer is enough, as the texts are string literals.
            if (const wchar_t* text = AlertMailResultText(result); text && job.agent)
                job.agent->PostTask([text] { ::MessageBoxW(HWND(), text, L"提示", MB_OK | MB_ICONINFORMATION); });
            std::lock_guard guard(m_lock);
            m_busy = false;
            if (m_jobs.empty()) m_idle.notify_all();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<AlertMailJob> m_jobs;
    bool m_busy { false };
    AlertMailTransport m_transport;
    std::thread m_thread;
};

}  // namespace

// Null means there is nothing to show, as for any result without a case here.
const wchar_t* AlertMailResultText(int result)
{
    switch (result) {
    case SmtpClient::NetworkFailure: return L"由于网络不畅通，发送失败!";
    case SmtpClient::UserRejected: return L"用户名错误,请核对!";
    case SmtpClient::PasswordRejected: return L"用户密码错误，请核对!";
    case SmtpClient::AttachmentMissing: return L"请检查附件目录是否正确，以及文件是否存在!";
    default: return nullptr;
    }
}

// Reads the leading digits after optional blanks and a sign: " 25x" gives 25, while "-25", "70000"
// and text without digits give 0, which SendAlertMailNow reports as a network failure.
int AlertMailPort(const std::wstring& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        // value is at most 65535 before this step, so it cannot overflow.
        value = value * 10 + (text[i] - L'0');
        if (value > 65535) return 0;  // never wrapped into another port
    }
    return negative || value < 1 ? 0 : static_cast<int>(value);
}

int SendAlertMailNow(const AlertMailSettings& settings, const std::string& subject, const std::string& body)
{
    const int port = AlertMailPort(settings.smtpPort);
    if (port == 0) return SmtpClient::NetworkFailure;
    const AlertMailTransport transport = AlertMailWorker::Instance().Transport();
    SmtpClientOptions options;
    options.timeoutMs = transport.timeoutMs;
    options.caFile = transport.caFile;
    options.allowPlainLogin = settings.allowPlainLogin;
    SmtpClient client(port, WideToAnsi(settings.smtpServer.c_str()), WideToAnsi(settings.account.c_str()),
                      WideToAnsi(settings.password.c_str()), WideToAnsi(settings.recipient.c_str()), subject, body,
                      options);
    const int result = client.Send();
    client.Close();
    return result;
}

void SendAlertMail(const std::string& subject, const std::string& body)
{
    const AlertMailSettings& settings = GetUIPropertyMgr()->settings.alertMail;
    if (!settings.enabled) return;
    // The job holds copies, so a settings reload cannot change a mail already queued.
    AlertMailWorker::Instance().Queue({ settings, subject, body, GetWndMsgAgent() });
}

void SetAlertMailTransport(const AlertMailTransport& transport) { AlertMailWorker::Instance().SetTransport(transport); }

bool WaitAlertMailIdle(int timeoutMs) { return AlertMailWorker::Instance().WaitIdle(timeoutMs); }

}  // namespace zrgraph
