/*
 * Connects the host's content window interface to the CDCNewsInfo display, which is created and
 * started in the constructor. Host calls such as Move and DoCommand are passed on to it, and
 * window messages reach it through OnMsg, which sorts them by message number and by the code in
 * the first integer of the block behind lParam. PreDestroy undoes the registration and stops the
 * display, while the display object itself lives until the destructor.
 */
#include "news/WNewsInfo.h"

#include "news/DCNewsInfo.h"
#include "platform/afx/afxwin.h"
#include "platform/crt.h"
#include "shell/CMsg.h"

namespace zrfunc {
namespace {

// The names stay specific to this file: the library compiles in batches.
constexpr UINT WNewsInfoAnswerMsg = 11025;
constexpr UINT WNewsInfoNoticeMsg = 11026;
constexpr std::int32_t WNewsInfoThemeCode = 4;

}  // namespace

CWNewsInfo::CWNewsInfo(const Veko::Interface::ContentWindowParams& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const auto found = params.find(L"PageHwnd");
    const std::wstring page = found == params.end() ? std::wstring() : found->second;
    // The handle travels as decimal text. A missing, empty or non-numeric value gives a null
    // handle, and the display is still made and started with it.
    const HWND pageHwnd = page.empty() ? HWND() : HWND(static_cast<std::intptr_t>(_wtoi(page.c_str())));
    m_display = std::make_unique<CDCNewsInfo>(
        CDCNewsInfo::OwnerHandle(static_cast<Veko::Interface::ContentWindowI*>(this)), pageHwnd);
    m_display->Start();
}

CWNewsInfo::~CWNewsInfo() = default;

void CWNewsInfo::SetParent(HWND parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Stored before the check, so GetParent reports the new parent even when there is no list box
    // to move.
    m_parent = parent;
    if (!m_display || !m_display->ListReady()) return;
    ::SetParent(m_display->listBox.GetSafeHwnd(), parent);
    m_display->listBox.Invalidate(TRUE);
}

HWND CWNewsInfo::GetParent(std::int32_t) { return m_parent; }

void CWNewsInfo::Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_display) m_display->Move(x, y, width, height);
}

// Null because this object has no window of its own; what is visible is the display's list box.
HWND CWNewsInfo::GetHandle() const { return HWND(); }

void CWNewsInfo::PreDestroy(const TextMap&)
{
    // The handles released below may be the last ones.
    const Veko::Utility::Handle<Veko::Interface::ContentWindowI> keep(this);
    CMsg::GetInstance()->RemoveWindow(keep);
    SetAttachedHandle({});
    if (m_display) m_display->Destroy();
}

int CWNewsInfo::OnMsg(UINT message, WPARAM, LPARAM lParam)
{
    // The block holds the code in its first integer and, for an answer, the record's number in its
    // second.
    const auto* block = reinterpret_cast<const std::int32_t*>(lParam);
    if (message == WNewsInfoAnswerMsg) {
        // The one case that returns 0; other messages, even unknown ones, return 1.
        if (!block) return 0;
        if (block[0] == HttpAnswerNoticeCode && m_display) m_display->HandleAnswer(block[1]);
    } else if (message == WNewsInfoNoticeMsg && block && m_display && block[0] == WNewsInfoThemeCode) {
        // Reached only for a notice with the theme code; other notice codes are passed over.
        m_display->ReloadColours();
    }
    return 1;
}

std::shared_ptr<std::wstring> CWNewsInfo::DoCommand(const std::wstring& command, const TextMap&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // "NewParam" makes the display request its list again. The parameters are not read, and the
    // result is an empty string for every command.
    if (command == L"NewParam" && m_display) m_display->RequestList();
    return std::make_shared<std::wstring>();
}

int CWNewsInfo::OnMenuCommand(TextMap, std::int32_t) { return 0; }

// The rectangle is the one the display holds; without a display it is all zero.
RECT CWNewsInfo::GetRect() { return m_display ? m_display->rect : RECT {}; }

// The page has no function of its own.
void CWNewsInfo::Do(Json::Value&, const std::map<std::wstring, std::wstring>&) {}

}  // namespace zrfunc
