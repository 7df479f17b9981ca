#include "rankings/WHotSort.h"

#include <cstdint>

#include "platform/afx/afxwin.h"
#include "platform/crt.h"
#include "rankings/DCHotSort.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "shell/CMsg.h"

namespace zrfunc {

namespace {

// The names stay specific to this file: the library compiles in batches.
constexpr UINT WHotSortNoticeMsg = 11026;

std::wstring WHotSortParam(const Veko::Interface::ContentWindowParams& params, const wchar_t* key)
{
    const auto found = params.find(key);
    return found == params.end() ? std::wstring() : found->second;
}

}  // namespace

CWHotSort::CWHotSort(const Veko::Interface::ContentWindowParams& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (const std::wstring id = WHotSortParam(params, L"PersistentDataID"); !id.empty()) SetPersistentDataID(id);
    if (const std::wstring id = WHotSortParam(params, L"TransientDataID"); !id.empty()) SetTransientDataID(id);
    const std::wstring page = WHotSortParam(params, L"PageHwnd");
    const HWND given = page.empty() ? HWND() : HWND(static_cast<std::intptr_t>(_wtoi(page.c_str())));
    // A handle that names no live window gives no page: the panes need a real parent.
    const HWND pageWnd = given && ::IsWindow(given) ? given : HWND();
    if (const auto unit = GetPersistentDataUnit(0)) {
        const Json::Value data = unit->GetData();
        const Json::Value simple = data.isObject() ? data.get(L"Simple", Json::Value()) : Json::Value();
        createdSimple = simple.isBool() && simple.asBool();
    }
    if (pageWnd) ContentWindow::SetParent(pageWnd);
    // Init's notices go to the page through the attached handle; the provider sets the same.
    SetAttachedHandle(Veko::Utility::Handle<Veko::Utility::Shared>(this));
    display = std::make_unique<CDCHotSort>(this, pageWnd);
    display->SetOwnerHandle(Veko::Utility::Handle<Veko::Interface::ContentWindowI>(this));
    display->simple = createdSimple;
    display->Init();
}

CWHotSort::~CWHotSort()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!display) return;
    display->Close();
    display->SetOwnerHandle({});
    display.reset();
}

void CWHotSort::SetParent(HWND parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    ContentWindow::SetParent(parent);
    if (display) display->SetParentWindow(parent);
}

void CWHotSort::Redraw()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (display) display->Redraw();
}

void CWHotSort::Show(bool show)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    ContentWindow::Show(show);
    if (display && show) display->Redraw();
}

void CWHotSort::Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!display) return;
    if (width <= 0 || height <= 0) {
        display->Deactivate();
        return;
    }
    const RECT wanted { x, y, x + width, y + height };
    if (!::EqualRect(&wanted, &display->rect)) {
        display->Activate();
        display->Move(x, y, width, height);
        display->Redraw();
    } else if (!display->active) {
        display->Activate();
    }
}

BOOL CWHotSort::PreTranslateMessage(MSG*) { return FALSE; }

void CWHotSort::PreDestroy(const TextMap&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The handles released below may be the last ones.
    const Veko::Utility::Handle<Veko::Interface::ContentWindowI> keep(this);
    RemoveAllMsgs();
    CMsg::GetInstance()->RemoveWindow(keep);
    if (display) {
        display->Close();
        display->owner = nullptr;
        display->SetOwnerHandle({});
        display.reset();
    }
    SetAttachedHandle({});
}

int CWHotSort::OnMsg(UINT message, WPARAM, LPARAM lParam)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!display || !lParam) return 1;
    const auto* block = reinterpret_cast<const std::int32_t*>(lParam);
    if (message == HotRankingNoticeMsg) display->OnRankingNotice(block[0], block[1]);
    else if (message == WHotSortNoticeMsg) display->OnNotice(block[0], block[1]);
    return 1;
}

std::shared_ptr<std::wstring> CWHotSort::DoCommand(const std::wstring& command, const TextMap& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    auto result = std::make_shared<std::wstring>();
    if (!display) return result;
    const auto found = params.find(L"State");
    const std::wstring state = found == params.end() ? std::wstring() : found->second;
    if (command == L"SaveParam") {
        display->Save();
    } else if (command == L"MaximizeEvent") {
        if (!createdSimple) return result;
        // The page sends it while a compact list's double click still runs in a pane.
        if (state == L"MAX" && display->simple) display->RequestLayout(false);
        else if (state == L"Normal" && !display->simple) display->RequestLayout(true);
    } else if (command == L"UpdateState") {
        if (state == L"Active") {
            display->Activate();
            display->Redraw();
        } else {
            display->Deactivate();
        }
    }
    return result;
}

std::shared_ptr<CWHotSort::MenuRows> CWHotSort::BuildMenu(HMENU menu, std::int32_t, std::int32_t, std::int32_t,
                                                          const MenuRows& rows)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return display ? display->BuildMenu(menu, rows) : std::make_shared<MenuRows>();
}

int CWHotSort::OnMenuCommand(TextMap row, std::int32_t)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return display ? display->OnMenuCommand(row) : 0;
}

RECT CWHotSort::GetRect() { return display ? display->rect : RECT {}; }

Json::Value CWHotSort::Do(const Json::Value& input)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!input.isObject() || input.get(L"Function", Json::Value()) != Json::Value(L"ChangeBlock")) return {};
    const Json::Value block = input.get(L"BlockID", Json::Value());
    const std::wstring blockId = block.isString() ? block.asString() : std::wstring();
    if (blockId.empty()) return {};
    if (const auto unit = GetPersistentDataUnit(0)) {
        if (Json::Value* data = unit->Lock()) {
            if (!data->isObject()) *data = Json::Value(Json::objectValue);
            (*data)[L"ActiveBlock"] = blockId;
            (*data)[L"ActiveStock"] = L"";
        }
        unit->Unlock();
    }
    if (const auto instructions =
            Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
        instructions->Execute(L"ChangeCurCW", { { L"NewType", L"VekoReport" } }, {});
    return {};
}

}  // namespace zrfunc
