/*
 * Builds the tab page's display from a parameter map and afterwards forwards the host's calls to
 * it. The constructor sets up in one pass: the display, the data identifiers, the tabs, then the
 * first selection; without a data unit or without tabs it stops early and leaves a started display
 * with no tabs. Later calls reach the display behind a null check, and those for the list box also
 * wait until the list is ready. PreDestroy is the release step: it drops the registration, the
 * data unit and the attached handle, and stops the display last.
 */
#include "news/WNewsTab.h"

#include "news/DCNewsTab.h"
#include "platform/afx/afxwin.h"
#include "platform/crt.h"
#include "sdk/util/JsonGetters.h"
#include "shell/CMsg.h"

namespace zrfunc {
namespace {

// The names stay specific to this file: the library compiles in batches.
constexpr UINT WNewsTabAnswerMsg = 11025;
constexpr UINT WNewsTabNoticeMsg = 11026;
constexpr UINT WNewsTabQuoteMsg = 11027;
constexpr std::int32_t WNewsTabThemeCode = 4;
constexpr std::int32_t WNewsTabTickCode = 10;

// An absent key and a present but empty value look the same to the callers, so they test only for
// empty.
std::wstring WNewsTabParam(const Veko::Interface::ContentWindowParams& params, const wchar_t* key)
{
    const auto found = params.find(key);
    return found == params.end() ? std::wstring() : found->second;
}

}  // namespace

CWNewsTab::CWNewsTab(const Veko::Interface::ContentWindowParams& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const std::wstring page = WNewsTabParam(params, L"PageHwnd");
    // The handle travels as decimal text: "132456" gives window 132456, while text that does not
    // start with a number gives 0, the same null handle as an empty parameter.
    const HWND pageHwnd = page.empty() ? HWND() : HWND(static_cast<std::intptr_t>(_wtoi(page.c_str())));
    m_display = std::make_unique<CDCNewsTab>(CDCNewsTab::OwnerHandle(static_cast<Veko::Interface::ContentWindowI*>(this)),
                                             pageHwnd);
    m_display->Start();
    // A missing identifier leaves the base class's value untouched. Both are set before the data
    // unit is asked for.
    if (const std::wstring id = WNewsTabParam(params, L"PersistentDataID"); !id.empty()) SetPersistentDataID(id);
    if (const std::wstring id = WNewsTabParam(params, L"TransientDataID"); !id.empty()) SetTransientDataID(id);
    m_dataUnit = GetPersistentDataUnit(0);
    if (!m_dataUnit) return;
    const auto tabs = TabsOf(m_dataUnit->GetData());
    for (const auto& [name, data] : tabs) m_display->header.AddTab(name, data);
    // Without tabs, mouse tracking stays as the display set it and nothing is selected.
    if (tabs.empty()) return;
    m_display->trackMouse = true;
    m_display->SelectTab();
}

CWNewsTab::~CWNewsTab() = default;

// For [{"infoTypeName":"A"}, 5, {}] the result has two pairs: "A" with its object's text, and an
// empty name with the text of the empty object; the 5 is skipped. When "NewsTabData" is itself an
// object, its values are walked and their keys are not used.
std::vector<std::pair<std::wstring, std::wstring>> CWNewsTab::TabsOf(const Json::Value& data)
{
    std::vector<std::pair<std::wstring, std::wstring>> tabs;
    const Json::Value members = JsonGetValue(data, L"NewsTabData", Json::Value());
    if (!members.isArray() && !members.isObject()) return tabs;
    for (const Json::Value& member : members) {
        // A tab's data must parse back into a record: anything else is left out.
        if (!member.isObject()) continue;
        tabs.emplace_back(JsonGetWString(member, L"infoTypeName", L""), member.toFastString());
    }
    return tabs;
}

// ---- Content-window operations ----

void CWNewsTab::SetParent(HWND parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Kept even when the list is not ready yet, because GetParent and UndoWindow read it.
    m_parent = parent;
    if (!m_display || !m_display->ListReady()) return;
    ::SetParent(m_display->listBox.GetSafeHwnd(), parent);
    m_display->listBox.Invalidate(TRUE);
}

HWND CWNewsTab::GetParent(std::int32_t) { return m_parent; }

// Only the header is painted from here; the list box is a window and gets its own paint messages.
void CWNewsTab::Redraw()
{
    if (m_display) m_display->header.Paint();
}

void CWNewsTab::Show(bool show)
{
    ContentWindow::Show(show);
    if (show && m_display) m_display->header.Paint();
}

void CWNewsTab::Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_display) m_display->Move(x, y, width, height);
}

BOOL CWNewsTab::PreTranslateMessage(MSG* msg)
{
    if (!msg || !m_display || msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) return FALSE;
    return m_display->HandleMouse(*msg);
}

// There is no window to hand out, which is why SetParent moves the list box instead.
HWND CWNewsTab::GetHandle() const { return HWND(); }

void CWNewsTab::PreDestroy(const TextMap&)
{
    // The handles released below may be the last ones.
    const Veko::Utility::Handle<Veko::Interface::ContentWindowI> keep(this);
    CMsg::GetInstance()->RemoveWindow(keep);
    m_dataUnit = {};
    SetAttachedHandle({});
    // The tick registration goes before the owner handle that a tick being posted reads.
    if (m_display) m_display->Destroy();
}

int CWNewsTab::OnMsg(UINT message, WPARAM, LPARAM lParam)
{
    // lParam points at 32-bit integers: the first is a code, the second its argument. The second
    // is read only once the code has matched.
    const auto* block = reinterpret_cast<const std::int32_t*>(lParam);
    switch (message) {
    case WNewsTabAnswerMsg:
        if (!block) return 0;
        if (block[0] == HttpAnswerNoticeCode && m_display) m_display->HandleAnswer(block[1]);
        return 1;
    case WNewsTabNoticeMsg:
        if (!block || !m_display) return 1;
        // A block {10, 7} ends in HandleTimerTick(7); other codes are acknowledged and ignored.
        if (block[0] == WNewsTabThemeCode) m_display->ReloadColours();
        else if (block[0] == WNewsTabTickCode) m_display->HandleTimerTick(block[1]);
        return 1;
    case WNewsTabQuoteMsg: return block ? 1 : 0;
    default: return 1;
    }
}

bool CWNewsTab::UndoWindow(TextMap&)
{
    if (!m_parent || !::IsWindow(m_parent)) return false;
    // SendMessageW returns only after the page has handled the message, so it may write through
    // the address of this local. A page that does not answer leaves it false, and the second
    // message is not sent.
    bool maximised = false;
    ::SendMessageW(m_parent, PageMaximisedMsg, reinterpret_cast<WPARAM>(L"MAX"), reinterpret_cast<LPARAM>(&maximised));
    if (maximised) ::SendMessageW(m_parent, PageNormalMsg, reinterpret_cast<WPARAM>(L"Normal"), 0);
    return false;
}

std::shared_ptr<std::wstring> CWNewsTab::DoCommand(const std::wstring& command, const TextMap& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (command == L"UpdateState" && m_display && m_display->ListReady()) {
        const auto state = params.find(L"State");
        // A missing "State" counts as not active and hides the list.
        const bool active = state != params.end() && state->second == L"Active";
        m_display->listBox.ShowWindow(active ? SW_SHOW : SW_HIDE);
    }
    return std::make_shared<std::wstring>();
}

int CWNewsTab::OnMenuCommand(TextMap, std::int32_t) { return 0; }

RECT CWNewsTab::GetRect() { return m_display ? m_display->rect : RECT {}; }

// The page has no function of its own.
void CWNewsTab::Do(Json::Value&, const std::map<std::wstring, std::wstring>&) {}

}  // namespace zrfunc
