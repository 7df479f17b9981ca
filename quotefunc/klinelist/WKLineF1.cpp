#include "klinelist/WKLineF1.h"

#include "controls/CustomGrid.h"
#include "klinelist/DCKLineF1.h"
#include "platform/afx/afxwin.h"
#include "platform/crt.h"
#include "sdk/data/JsonDataUnit.h"
#include "shell/CMsg.h"

namespace zrfunc {

namespace {

// The names stay specific to this file: the library compiles in batches.
constexpr UINT WKLineF1BlockMsg = 11025;

std::wstring WKLineF1Param(const Veko::Interface::ContentWindowParams& params, const wchar_t* key)
{
    const auto found = params.find(key);
    return found == params.end() ? std::wstring() : found->second;
}

}  // namespace

CWKLineF1::CWKLineF1(const Veko::Interface::ContentWindowParams& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (const std::wstring id = WKLineF1Param(params, L"PersistentDataID"); !id.empty()) SetPersistentDataID(id);
    if (const std::wstring id = WKLineF1Param(params, L"TransientDataID"); !id.empty()) SetTransientDataID(id);
    const std::wstring page = WKLineF1Param(params, L"PageHwnd");
    const HWND pageWnd = page.empty() ? HWND() : HWND(static_cast<std::intptr_t>(_wtoi(page.c_str())));
    // A handle that names no live window gives no page: the grid needs a real parent.
    display = std::make_unique<CDCKLineF1>(this, pageWnd && ::IsWindow(pageWnd) ? pageWnd : HWND());
    display->CreateGrid();
    display->SetOwnerHandle(Veko::Utility::Handle<Veko::Interface::ContentWindowI>(this));
}

CWKLineF1::~CWKLineF1()
{
    if (!display) return;
    display->Unsubscribe();
    display->SetOwnerHandle({});
    display.reset();
}

// ---- Content-window operations ----

void CWKLineF1::Subclass() {}

void CWKLineF1::SetParent(HWND parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    parentWnd = parent;
    if (!display || !display->GridReady()) return;
    ::SetParent(display->grid->GetSafeHwnd(), parent);
    display->grid->Redraw(1);
}

HWND CWKLineF1::GetParent(std::int32_t) { return parentWnd; }

void CWKLineF1::Redraw() {}

void CWKLineF1::Show(bool show) { ContentWindow::Show(show); }

void CWKLineF1::Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (display) display->Move(x, y, width, height);
}

BOOL CWKLineF1::PreTranslateMessage(MSG* msg)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!msg || !display || !display->GridReady() || msg->hwnd != display->grid->GetSafeHwnd()) return FALSE;
    return display->grid->PreTranslateMessage(msg);
}

HWND CWKLineF1::GetHandle() const { return HWND(); }

void CWKLineF1::PreDestroy(const TextMap&)
{
    // The handles released below may be the last ones.
    const Veko::Utility::Handle<Veko::Interface::ContentWindowI> keep(this);
    CMsg::GetInstance()->RemoveWindow(keep);
    SetAttachedHandle({});
    if (!display) return;
    display->SetOwnerHandle({});
    display->Unsubscribe();
    display.reset();
}

int CWKLineF1::OnMsg(UINT message, WPARAM, LPARAM lParam)
{
    if (!display) return 1;
    switch (message) {
    case QuoteNoticeMsg:
        if (lParam && *reinterpret_cast<const std::int32_t*>(lParam) == NoticeThemeChanged) {
            display->MeasureRowHeight();
            display->ApplyColours();
        }
        return 1;
    case WKLineF1BlockMsg: return lParam ? 1 : 0;
    case KLineF1SeriesMsg:
        if (!lParam) return 0;
        display->OnSeriesNotice();
        return 1;
    default: return 1;
    }
}

std::shared_ptr<std::wstring> CWKLineF1::DoCommand(const std::wstring& command, const TextMap& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!display) return {};
    if (command == L"NewParam") {
        display->RequestData();
    } else if (command == L"UpdateState") {
        const auto state = params.find(L"State");
        const bool active = state != params.end() && state->second == L"Active";
        if (display->GridReady()) display->grid->ShowWindow(active ? SW_SHOW : SW_HIDE);
    }
    return {};
}

std::shared_ptr<CWKLineF1::MenuRows> CWKLineF1::BuildMenu(HMENU menu, std::int32_t a, std::int32_t, std::int32_t,
                                                          const MenuRows&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!menu || !display) return {};
    auto rows = std::make_shared<MenuRows>();
    display->BuildMenu(menu, a, *rows);
    return rows;
}

int CWKLineF1::OnMenuCommand(TextMap row, std::int32_t)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return display && display->OnMenuCommand(row) ? 1 : 0;
}

RECT CWKLineF1::GetRect() { return display ? display->rect : RECT {}; }

void CWKLineF1::FocusGrid()
{
    if (display && display->GridReady()) display->grid->SetFocus();
}

// ---- Function commands ----

Json::Value CWKLineF1::Do(const Json::Value& input)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!display || !input.isObject()) return {};
    const Json::Value function = input.get(L"Function", Json::Value());
    const std::wstring name = function.isString() ? function.asString() : std::wstring();
    if (name == L"ChangeStock") {
        const Json::Value now = input.get(L"SubscribeNow", Json::Value());
        display->subscribeNow = now.isBool() ? now.asBool() : true;
        display->RequestData();
    } else if (name == L"ChangeCycle") {
        if (const auto unit = GetPersistentDataUnit(0)) {
            if (Json::Value* data = unit->Lock()) {
                if (!data->isObject()) *data = Json::Value(Json::objectValue);
                (*data)[L"CurrentCycle"] = input.get(L"Cycle", Json::Value());
                (*data)[L"Interval"] = input.get(L"Interval", Json::Value());
            }
            unit->Unlock();
        }
        display->ChangeCycle();
    }
    return {};
}

}  // namespace zrfunc
