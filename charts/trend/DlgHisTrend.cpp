#include "charts/trend/DlgHisTrend.h"

#include "platform/afx/afxgdi.h"
#include "platform/afx/afxmsg.h"
#include "platform/format.h"
#include "platform/windlg.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/ItemData.h"
#include "sdk/window/ContentWindowI.h"

namespace zrgraph {

namespace {

const platform::DialogTemplate* HisTrendTemplate()
{
    // Resizable, with caption, system menu, minimise and maximise boxes; no controls: the hosted
    // window covers the client area.
    static const platform::DialogTemplate* const made = [] {
        auto* t = new platform::DialogTemplate(HisTrendTemplateId, 677, 310, 0x92CF0048);
        t->Font(L"宋体", 11);
        return t;
    }();
    return made;
}

const wchar_t* const HisTrendWeekdays[7] = { L"日", L"一", L"二", L"三", L"四", L"五", L"六" };

Json::Value HisTrendChangeStock()
{
    Json::Value command(Json::objectValue);
    command[L"Function"] = L"ChangeStock";
    return command;
}

// Messages the hosted chart takes although the dialog has the focus.
bool HisTrendRoutedToChart(const MSG& msg)
{
    const WPARAM key = msg.wParam;
    switch (msg.message) {
    case WM_KEYDOWN:
        return key == VK_LEFT || key == VK_RIGHT;
    case WM_KEYUP:
        return key == VK_LEFT || key == VK_RIGHT || key == VK_PRIOR || key == VK_NEXT;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
        return true;
    default:
        return false;
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgHisTrend, CDialogEx)
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgHisTrend::CDlgHisTrend(HWND parent)
    : CDialogEx(HisTrendTemplateId, parent ? CWnd::FromHandle(parent) : nullptr), m_parent(parent)
{
    m_lpDialogTemplate = HisTrendTemplate();
    m_persistentDataId = SaveJsonDataUnit(Json::Value());
    m_transientDataId = SaveJsonDataUnit(Json::Value());
}

CDlgHisTrend::~CDlgHisTrend()
{
    if (const auto container = GetContainer()) {
        if (!m_persistentDataId.empty()) container->UnregisterService(m_persistentDataId);
        if (!m_transientDataId.empty()) container->UnregisterService(m_transientDataId);
    }
    m_window = {};
}

void CDlgHisTrend::SetStockDate(const Veko::STKPTR& stock, const Veko::Utility::VirDate& date)
{
    m_stock = stock;
    m_date = date;
}

std::wstring CDlgHisTrend::BuildTitle(const Veko::STKPTR& stock, const Veko::Utility::VirDate& date)
{
    std::wstring name;
    if (const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">())
        if (const auto item = quotes->GetItemData(stock))
            name = platform::FormatW(L"%s(%s)", item->Name.c_str(), item->VKCode.c_str());
    const int weekday = date.GetWeekday();
    const wchar_t* const weekdayName = weekday >= 0 && weekday < 7 ? HisTrendWeekdays[weekday] : L"";
    return platform::FormatW(L"%s %u年%02u月%02u日 星期%s", name.c_str(), static_cast<unsigned>(date.Year),
                             static_cast<unsigned>(date.Month), static_cast<unsigned>(date.Day), weekdayName)
           + L"PageUp\\PageDown 前后日";
}

void CDlgHisTrend::ShowTitle()
{
    if (::IsWindow(m_hWnd)) SetWindowText(m_title.c_str());
}

void CDlgHisTrend::MoveHostedToClient()
{
    if (!m_window || !::IsWindow(m_hWnd)) return;
    RECT client {};
    GetClientRect(&client);
    m_window->Move(client.left, client.top, client.right - client.left, client.bottom - client.top);
}

BOOL CDlgHisTrend::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_title = BuildTitle(m_stock, m_date);
    ShowTitle();

    const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    if (windows && !m_window) {
        Veko::Interface::ContentWindowParams params {
            { L"LoadMode", L"PageFile" },          { L"PersistentDataID", m_persistentDataId },
            { L"TransientDataID", m_transientDataId }, { L"DisableInfoWndSwitch", L"TRUE" },
            { L"HisTrend", L"TRUE" },
        };
        m_window = windows->CreateContentWindow(L"TrendChart", params);
    }
    if (m_window) {
        m_window->SetParent(m_hWnd);
        MoveHostedToClient();
        m_window->DoCommand(L"NewParam", {});
        m_window->Show(true);
        SetFocus();
        if (const auto commands = Veko::Utility::Handle<Veko::Interface::Do2I>::DynamicCast(m_window)) {
            if (const auto unit = m_window->GetPersistentDataUnit(0)) {
                Json::Value* data = unit->Lock();
                (*data)[L"ActiveStock"] = m_stock.ToText();
                (*data)[L"Date"] = m_date.ToJson();
                unit->Unlock();
            }
            commands->Do(HisTrendChangeStock());
        }
    }

    // Centred on the main frame window; without one the reference is an empty rectangle.
    RECT main {};
    if (const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">()) {
        const HWND mainWnd = frame->GetMainWnd();
        if (mainWnd && ::IsWindow(mainWnd)) ::GetWindowRect(mainWnd, &main);
    }
    RECT own {};
    GetWindowRect(&own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    const int x = main.left + (main.right - main.left - width) / 2;
    const int y = main.top + (main.bottom - main.top - height) / 2;
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

BOOL CDlgHisTrend::StepDay(MSG* msg)
{
    ShowTitle();
    const auto commands = Veko::Utility::Handle<Veko::Interface::Do2I>::DynamicCast(m_window);
    if (!commands) return m_window->PreTranslateMessage(msg);
    const auto unit = m_window->GetPersistentDataUnit(0);
    const auto time = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
    if (unit && time) {
        Json::Value* data = unit->Lock();
        (*data)[L"ActiveStock"] = m_stock.ToText();
        const Veko::Utility::VirDate today = time->GetMarketDate(m_stock);
        if (msg->wParam == VK_PRIOR) {
            m_date = time->PrevWorkday(m_stock, m_date);
            ::PostMessageW(m_parent, HisTrendDayStepMessage, 1, 0);
        } else {
            // Nothing lies after the current trading day.
            if (m_date == today) {
                unit->Unlock();
                return FALSE;
            }
            m_date = time->NextWorkday(m_stock, m_date);
            ::PostMessageW(m_parent, HisTrendDayStepMessage, 2, 0);
        }
        (*data)[L"Date"] = m_date.ToJson();
        unit->Unlock();
        m_title = BuildTitle(m_stock, m_date);
        ShowTitle();
    }
    commands->Do(HisTrendChangeStock());
    return TRUE;
}

BOOL CDlgHisTrend::PreTranslateMessage(MSG* msg)
{
    if (m_window && msg) {
        if (msg->message == WM_KEYDOWN && (msg->wParam == VK_PRIOR || msg->wParam == VK_NEXT)) return StepDay(msg);
        if (HisTrendRoutedToChart(*msg)) return m_window->PreTranslateMessage(msg);
    }
    return CDialogEx::PreTranslateMessage(msg);
}

void CDlgHisTrend::OnDestroy()
{
    if (m_window) m_window->PreDestroy({});
    Default();
}

void CDlgHisTrend::OnSize(UINT, int, int)
{
    Default();
    MoveHostedToClient();
}

void CDlgHisTrend::OnPaint()
{
    {
        CPaintDC paint(this);
    }
    if (m_window) m_window->Redraw();
}

BOOL CDlgHisTrend::OnEraseBkgnd(CDC*) { return TRUE; }

HisTrendDialog* MakeHisTrendDialog(HWND parent) { return new CDlgHisTrend(parent); }

}  // namespace zrgraph
