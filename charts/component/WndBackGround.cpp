#include "charts/component/WndBackGround.h"

#include <memory>

#include "charts/component/ThisComponent.h"

namespace zrgraph {

BEGIN_MESSAGE_MAP(CWndBackGround, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_MESSAGE(WM_BACKGROUND_NOTIFY, OnBackGroundNotify)
ON_MESSAGE(WM_BACKGROUND_ANSWER_BOX, OnAnswerBox)
END_MESSAGE_MAP()

CWndBackGround::CWndBackGround() { AttachHandler(); }

CWndBackGround::~CWndBackGround()
{
    DetachHandler();
    if (GetSafeHwnd()) DestroyWindow();
}

bool CWndBackGround::Make()
{
    const RECT empty {};
    return CreateEx(0, nullptr, L"ZRKT-BGD", WS_CHILD, empty.left, empty.top, 0, 0, ::GetDesktopWindow(),
                    HMENU(static_cast<std::uint32_t>(BackGroundControlId)))
        != FALSE;
}

int CWndBackGround::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1) return -1;
    if (m_msgHandler) m_msgHandler->AddMsg(MsgCloudLoginState);
    SetTimer(BackGroundTimer, 1000, nullptr);
    return 0;
}

void CWndBackGround::OnDestroy()
{
    if (m_msgHandler) m_msgHandler->RemoveAllMsgs();
    KillTimer(BackGroundTimer);
    Default();
}

void CWndBackGround::OnHPMsg(std::uint32_t, void*, const Json::Value&) {}

void CWndBackGround::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    if (msgId != MsgCloudLoginState) return;
    auto body = std::make_unique<Json::Value>(Json::arrayValue);
    body->append(payload);
    const HWND hwnd = GetSafeHwnd();
    if (hwnd && ::PostMessageW(hwnd, WM_BACKGROUND_NOTIFY, MsgCloudLoginState, reinterpret_cast<LPARAM>(body.get())))
        body.release();
}

LRESULT CWndBackGround::OnBackGroundNotify(WPARAM, LPARAM lParam)
{
    std::unique_ptr<Json::Value> body(reinterpret_cast<Json::Value*>(lParam));
    if (body) ++m_notifiesTaken;
    return 0;
}

bool CWndBackGround::ShowAnswerLater(const std::wstring& text)
{
    const HWND hwnd = GetSafeHwnd();
    if (!hwnd) return false;
    auto copy = std::make_unique<std::wstring>(text);
    if (!::PostMessageW(hwnd, WM_BACKGROUND_ANSWER_BOX, 0, reinterpret_cast<LPARAM>(copy.get()))) return false;
    copy.release();
    return true;
}

LRESULT CWndBackGround::OnAnswerBox(WPARAM, LPARAM lParam)
{
    std::unique_ptr<std::wstring> text(reinterpret_cast<std::wstring*>(lParam));
    if (text) ShowCancelAnswerBox(*text);
    return 0;
}

}  // namespace zrgraph
