#include "f10/WF10.h"

#include "f10/WndF10.h"
#include "platform/afx/afxwin.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/data/JsonDataUnit.h"
#include "shell/CMsg.h"

namespace zrfunc {

namespace {

// The application's main window: this library's own application has none, so the frame's.
CWnd* F10MainWindow()
{
    if (CWnd* main = AfxGetMainWnd()) return main;
    const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">();
    const HWND window = frame ? frame->GetMainWnd() : HWND();
    return CWnd::FromHandle(::IsWindow(window) ? window : ::GetDesktopWindow());
}

}  // namespace

CWF10::CWF10() : m_window(std::make_unique<CWndF10>())
{
    m_window->CreateF10(F10MainWindow(), F10WindowId);
    m_window->SetOwner(CWndF10::OwnerHandle(static_cast<Veko::Interface::ContentWindowI*>(this)));
}

CWF10::~CWF10()
{
    if (!m_window) return;
    m_window->ReleaseOwner();
    m_window->DestroyWindow();
    m_window.reset();
}

void CWF10::SetParent(HWND parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_window && m_window->GetSafeHwnd()) ::SetParent(m_window->GetSafeHwnd(), parent);
}

HWND CWF10::GetParent(std::int32_t)
{
    return m_window && m_window->GetSafeHwnd() ? ::GetParent(m_window->GetSafeHwnd()) : HWND();
}

void CWF10::Redraw()
{
    if (m_window && m_window->GetSafeHwnd()) m_window->Invalidate();
}

void CWF10::Show(bool show)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    ContentWindow::Show(show);
    if (!m_window || !m_window->GetSafeHwnd()) return;
    if (show) {
        if (const auto unit = GetPersistentDataUnit(0)) {
            Json::Value state = unit->GetData();
            Veko::STKPTR stored;
            if (state.isObject() && state[L"ActiveStock"].isString()) stored.FromText(state[L"ActiveStock"].asString());
            const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
            if (quotes) {
                const Veko::STKPTR valid = quotes->ValidStockOrFirst(stored);
                if (valid.MarketID >= 0 && (valid.MarketID != stored.MarketID || valid.VKCode != stored.VKCode)) {
                    if (Json::Value* data = unit->Lock()) {
                        if (!data->isObject()) *data = Json::Value(Json::objectValue);
                        (*data)[L"ActiveStock"] = Json::Value(valid.ToText());
                        unit->Unlock();
                    }
                }
            }
            ::PostMessageW(m_window->GetSafeHwnd(), F10ApplyStateMsg, 0, 0);
        }
        m_window->Invalidate();
    }
    m_window->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CWF10::Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_window && m_window->GetSafeHwnd()) m_window->MoveWindow(x, y, width, height, TRUE);
}

BOOL CWF10::PreTranslateMessage(MSG* msg)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!m_window || !m_window->GetSafeHwnd() || !msg) return FALSE;
    if (msg->message == WM_RBUTTONUP && m_window->RichEdit()) {
        RECT text {};
        ::GetWindowRect(m_window->RichEdit(), &text);
        POINT screen { GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam) };
        ::ClientToScreen(msg->hwnd, &screen);
        if (::PtInRect(&text, screen)) return m_window->TrackRichEditMenu(screen) ? TRUE : FALSE;
    }
    return m_window->PreTranslateMessage(msg);
}

HWND CWF10::GetHandle() const { return m_window ? m_window->GetSafeHwnd() : HWND(); }

void CWF10::PreDestroy(const TextMap&)
{
    // The handles released below may be the last ones.
    const Veko::Utility::Handle<Veko::Interface::ContentWindowI> keep(this);
    CMsg::GetInstance()->RemoveWindow(keep);
    SetAttachedHandle({});
    if (!m_window) return;
    m_window->DestroyRichEditControl();
    m_window->ReleaseOwner();
}

int CWF10::OnMsg(UINT, WPARAM, LPARAM) { return 1; }

std::shared_ptr<std::wstring> CWF10::DoCommand(const std::wstring& command, const TextMap&)
{
    if (command == L"SaveParam" && m_window) m_window->SaveActiveStock();
    return std::make_shared<std::wstring>();
}

std::shared_ptr<CWF10::MenuRows> CWF10::BuildMenu(HMENU menu, std::int32_t a, std::int32_t, std::int32_t,
                                                  const MenuRows& rows)
{
    if (!m_window) return std::make_shared<MenuRows>();
    return m_window->BuildMenu(menu, a, rows);
}

int CWF10::OnMenuCommand(TextMap row, std::int32_t)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return m_window ? m_window->OnMenuCommand(row) : 0;
}

Json::Value CWF10::Do(const Json::Value& input)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!m_window || !input.isObject()) return Json::Value();
    const Json::Value& function = input[L"Function"];
    const std::wstring name = function.isString() ? function.asString() : std::wstring();
    if (name == L"ChangeStock" && m_window->GetSafeHwnd())
        ::PostMessageW(m_window->GetSafeHwnd(), F10ChangeStockMsg, 0, 0);
    else if (name == L"Linkage")
        m_window->ApplyLinkage(input[L"ActivityParam"]);
    return Json::Value();
}

}  // namespace zrfunc
