/*
 * Turns the host's window calls into calls on one owned MFC dialog. The constructor reads the
 * parameters, makes the dialog under the page window and sets its back pointer; after that, calls
 * such as Move, Show and Focus are passed on while Made() holds. If the dialog could not be made,
 * the object still exists and those calls do nothing. Methods that may run MFC code needing this
 * module's resources switch to its module state first.
 */
#include "options/strategy/StrategyTradeCW.h"

#include <new>

#include "platform/afx/afxwin.h"
#include "platform/crt.h"

namespace zrfunc {
namespace {

// Absent, empty and non-numeric values all read as 0.
int StrategyTradeNumber(const Veko::Interface::ContentWindowParams& params, const wchar_t* key)
{
    const auto found = params.find(key);
    return found == params.end() ? 0 : _wtoi(found->second.c_str());
}

}  // namespace

StrategyTradeCW::StrategyTradeCW(const Veko::Interface::ContentWindowParams& params)
{
    // Makes MFC look up resources in this module until the scope ends; without it the dialog
    // template would be sought in the host's module.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (const auto id = params.find(L"PersistentDataID"); id != params.end()) SetPersistentDataID(id->second);
    if (const auto id = params.find(L"TransientDataID"); id != params.end()) SetTransientDataID(id->second);
    const auto page = params.find(L"PageHwnd");
    if (page != params.end() && !page->second.empty()) {
        // Read only beside a non-empty "PageHwnd", so without a page the dialog gets 0 whatever
        // "InChildFrame" says.
        m_inChildFrame = StrategyTradeNumber(params, L"InChildFrame") != 0;
        // The number is widened with its sign, which suits a window handle because just its low 32
        // bits are significant.
        m_pageWnd = HWND(static_cast<std::intptr_t>(StrategyTradeNumber(params, L"PageHwnd")));
    }
    try {
        m_dialog = std::make_unique<stgy::CDlgOptStgy>(m_inChildFrame ? 1 : 0);
    } catch (const std::bad_alloc&) {
        // m_dialog stays null, so construction completes and Made() is false from then on.
        return;
    }
    // A child window cannot be made without a parent here: it is made under the page window it
    // names (else the main window), and the page sets its parent again through SetParent.
    if (!m_dialog->CreateDialogWindow(m_pageWnd)) {
        // Dropping the dialog keeps Made() and GetHandle() in agreement that there is no window.
        m_dialog.reset();
        return;
    }
    // Set last: a handle taken from it while the dialog starts would end this window inside its
    // constructor.
    m_dialog->owner = this;
}

StrategyTradeCW::~StrategyTradeCW()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!m_dialog) return;
    // The window goes while the dialog object is still whole, so its own handlers can run; left to
    // the base destructor, they would no longer be reached. A parent may already have destroyed
    // it, hence the test.
    if (m_dialog->GetSafeHwnd()) m_dialog->DestroyWindow();
    m_dialog.reset();
}

void StrategyTradeCW::Activate()
{
    if (Made()) ::SetActiveWindow(m_dialog->GetSafeHwnd());
}

void StrategyTradeCW::Focus()
{
    if (Made()) m_dialog->SetFocus();
}

void StrategyTradeCW::Idle() {}

void StrategyTradeCW::SetParent(HWND parent)
{
    if (Made()) ::SetParent(m_dialog->GetSafeHwnd(), parent);
}

HWND StrategyTradeCW::GetParent(std::int32_t) { return Made() ? ::GetParent(m_dialog->GetSafeHwnd()) : HWND(); }

void StrategyTradeCW::Redraw()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (Made()) m_dialog->RedrawAll();
}

void StrategyTradeCW::Show(bool show)
{
    // The base class is told even when there is no dialog.
    ContentWindow::Show(show);
    if (!Made()) return;
    m_dialog->ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (show) m_dialog->Invalidate(TRUE);
}

void StrategyTradeCW::Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (Made()) m_dialog->MoveWindow(x, y, width, height, TRUE);
}

BOOL StrategyTradeCW::PreTranslateMessage(MSG* msg)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // FALSE lets the caller go on to translate and dispatch the message.
    return Made() ? m_dialog->PreTranslateMessage(msg) : FALSE;
}

HWND StrategyTradeCW::GetHandle() const { return m_dialog ? m_dialog->GetSafeHwnd() : HWND(); }

void StrategyTradeCW::PreDestroy(const TextMap&) { RemoveAllMsgs(); }

int StrategyTradeCW::OnMsg(UINT, WPARAM, LPARAM) { return 1; }

std::shared_ptr<std::wstring> StrategyTradeCW::DoCommand(const std::wstring&, const TextMap&) { return {}; }

std::shared_ptr<StrategyTradeCW::MenuRows> StrategyTradeCW::BuildMenu(HMENU, std::int32_t, std::int32_t, std::int32_t,
                                                                      const MenuRows&)
{
    return {};
}

int StrategyTradeCW::OnMenuCommand(TextMap, std::int32_t) { return 0; }

RECT StrategyTradeCW::GetRect() { return {}; }

void StrategyTradeCW::OnHPMsg(std::uint32_t, void*, const Json::Value&) {}

void StrategyTradeCW::OnVekoNotify(std::uint32_t, const Json::Value&, const Json::Value&) {}

// Overwrites the result with a JSON null, so nothing the caller left in it is taken for an answer.
void StrategyTradeCW::Do(Json::Value& result, const std::map<std::wstring, std::wstring>&) { result = Json::Value(); }

}  // namespace zrfunc
