/*
 * Filters pushed records, stores the valid ones and shows them in at most one modal viewer.
 * OnCloudPush runs on the pushing thread and reaches the viewer just by posting to the window,
 * whose handle is kept in an atomic for that purpose. OnShowCloudMessages then reads the messages
 * back from the cloud service, so a record must be stored before the post. The last public and
 * private ids are shared between threads under m_lock and saved after each accepted push and at
 * destruction.
 */
#include "messages/SystemMsgPumpDlg.h"

#include <ctime>

#include "app/CloudCalls.h"
#include "dialogs/CloudTemplates.h"
#include "dialogs/MsgBoxDlg.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "service/MemberText.h"
#include "thread/CloudResult.h"

namespace zrcloud {

namespace {

// Fixed width with the year first, so comparing two such texts orders them by time. localtime_r
// fills a local buffer, which matters because both the push thread and the user-interface thread
// come here.
std::string LocalTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
    return text;
}

// An expiry that is no time of 14 digits counts as passed: compared as text, "abc" would
// outlast every date and pop up for ever.
bool StillValid(const std::wstring& expiry, const std::wstring& now)
{
    return MessageStore::IsTimeText(expiry) && now < expiry;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSystemMsgPumpDlg, CDialogEx)
    ON_MESSAGE(WM_SHOW_CLOUD_MESSAGES, OnShowCloudMessages)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CSystemMsgPumpDlg::CSystemMsgPumpDlg(MessageStore::Clock now) : CDialogEx(IDD_MESSAGE_PUMP), m_now(std::move(now))
{
    RegisterCloudTemplates();
    if (!m_now) m_now = LocalTime;
}

CSystemMsgPumpDlg::~CSystemMsgPumpDlg() = default;

bool CSystemMsgPumpDlg::CreateHidden()
{
    if (!Create(IDD_MESSAGE_PUMP, nullptr)) return false;
    // Copied to the atomic so that Window() can be called from the push thread without touching
    // the dialog's own handle; it stays 0 if creation failed.
    m_window = static_cast<std::uint32_t>(m_hWnd);
    return true;
}

std::wstring CSystemMsgPumpDlg::Now() const
{
    const std::string now = m_now();
    // Widened character by character, which is enough for digits.
    return std::wstring(now.begin(), now.end());
}

void CSystemMsgPumpDlg::OnCloudPush(const Json::Value& record)
{
    if (record.isNull()) return;
    // Tested before the expiry: a cut record is neither stored nor counted as the last id, it just
    // triggers the query for its full content.
    if (MemberText(record, L"cut") == L"1") {
        Json::Value query(Json::objectValue);
        query[L"msg_id"] = MemberText(record, L"msg_id");
        QueryFullMsgContent(query);
        return;
    }
    // An expired record leaves no trace, so the last ids don't move either.
    if (!StillValid(MemberText(record, L"expire_time"), Now())) return;
    if (const auto cloud = Cloud()) cloud->AddMessages(record);
    if (MemberText(record, L"must_read") == L"1") ::PostMessageW(Window(), WM_SHOW_CLOUD_MESSAGES, 0, 0);
    {
        std::lock_guard guard(m_lock);
        const std::wstring kind = MemberText(record, L"private");
        // Any other value of "private" leaves both ids as they were.
        if (kind == L"0") m_lastPublic = MemberText(record, L"msg_id");
        else if (kind == L"1") m_lastPrivate = MemberText(record, L"msg_id");
    }
    // Called after the guard has ended, since it takes m_lock itself and a std::mutex locked twice
    // by one thread would hang.
    SaveLastMessageIds();
}

void CSystemMsgPumpDlg::SaveLastMessageIds()
{
    const auto cloud = Cloud();
    if (!cloud) return;
    // Copied under the lock and written after it, so no cloud call runs with m_lock held. The
    // private id is saved for the user as well as the configuration, the public one for the
    // configuration alone.
    std::wstring lastPrivate, lastPublic;
    {
        std::lock_guard guard(m_lock);
        lastPrivate = m_lastPrivate;
        lastPublic = m_lastPublic;
    }
    const Json::Value user = cloud->GetLoginUser();
    const Json::Value cfg = cloud->GetCloudConfig();
    cloud->SetLastPrivateMsgID(cfg, user, lastPrivate);
    cloud->SetLastPublicMsgID(cfg, lastPublic);
}

std::wstring CSystemMsgPumpDlg::LastPublicId()
{
    std::lock_guard guard(m_lock);
    return m_lastPublic;
}

std::wstring CSystemMsgPumpDlg::LastPrivateId()
{
    std::lock_guard guard(m_lock);
    return m_lastPrivate;
}

LRESULT CSystemMsgPumpDlg::OnShowCloudMessages(WPARAM, LPARAM)
{
    // DoModal below keeps dispatching messages, so another 40157 can arrive while the viewer is
    // open; it refreshes that viewer instead of nesting a second one.
    if (m_viewer) {
        m_viewer->PostMessage(WM_CLOUD_NEW_MESSAGES, 0, 0);
        return 1;
    }
    const auto cloud = Cloud();
    if (!cloud) return 1;
    const std::wstring now = Now();
    // Walks from the end, so with three messages it tries 2, 1, 0 and stops at the first unexpired
    // one. An empty store starts at -1 and opens nothing.
    for (int index = cloud->GetMessageCount(false) - 1; index >= 0; --index) {
        if (!StillValid(MemberText(cloud->GetMessage(index), L"expire_time"), now)) continue;
        HWND main {};
        // The main window is told with SendMessage, so it has finished handling the notice before
        // the viewer opens.
        if (const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">()) {
            main = frame->GetMainWnd();
            ::SendMessageW(main, WM_BEFORE_CLOUD_MESSAGES, 0, 0);
        }
        CMsgBoxDlg viewer(CWnd::FromHandle(main));
        // Points at a local object, so it must be cleared as soon as DoModal returns, before the
        // viewer goes out of scope.
        m_viewer = &viewer;
        viewer.DoModal();
        m_viewer = nullptr;
        break;
    }
    return 1;
}

void CSystemMsgPumpDlg::OnDestroy()
{
    SaveLastMessageIds();
    // From here Window() gives a null handle instead of one that no longer exists.
    m_window = 0;
    Default();
}

}  // namespace zrcloud
