#include "charts/kline/KLineContentWindow.h"

#include <set>

#include "charts/component/UIPropertyMgr.h"
#include "charts/kline/KLineDataLoading.h"
#include "charts/kline/KLineQuoteSubscriber.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "platform/afx/afxwin.h"
#include "platform/crt.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/data/JsonDataUnit.h"

namespace {

std::wstring KLineCWParam(const Veko::Interface::ContentWindowParams& params, const wchar_t* key)
{
    const auto found = params.find(key);
    return found == params.end() ? std::wstring() : found->second;
}

// A handle that names no window gets no DC: GetDC of nothing would be the screen's.
void KLineCWTakeHost(ElementHost& host, HWND window)
{
    host.ReleaseDC();
    host.hwnd = window;
    host.dc = HDC();
    if (window && IsWindow(window)) host.dc = GetDC(window);
}

// What a call carries that its receiver would free, freed when no chart receives it.
void KLineCWReleasePayload(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case 1025:
    case 1026:
    case 1036:
    case 10037:
    case 10038:
    case 10039:
        if (lParam)
            if (const auto container = GetContainer()) container->RemoveString(static_cast<std::int32_t>(lParam));
        break;
    case 1029: delete reinterpret_cast<std::wstring*>(wParam); break;
    default: break;
    }
}

}  // namespace

CWKLineSingle::CWKLineSingle(const Veko::Interface::ContentWindowParams& params, const std::wstring& type)
{
    SetPersistentDataID(KLineCWParam(params, L"PersistentDataID"));
    SetTransientDataID(KLineCWParam(params, L"TransientDataID"));
    SetType(type);
    m_pageHwndText = KLineCWParam(params, L"PageHwnd");
    const long long value = _wtoi64(m_pageHwndText.c_str());
    const HWND page = value > 0 ? HWND(static_cast<std::uintptr_t>(value)) : HWND();
    m_hostRecord = std::make_unique<ElementHost>();
    KLineCWTakeHost(*m_hostRecord, page);

    m_chart = new CKLineWindowSingleGraph(m_hostRecord.get());
    m_chart->m_contentWindow = Veko::Utility::Handle<Veko::Interface::ContentWindowI>(this);
    if (KLineCWParam(params, L"DBOP") == L"DBOP_ESC") m_chart->m_dblClickOp = 1;
    if (KLineCWParam(params, L"ShowQList") == L"false") m_chart->m_showQuoteList = false;
    if (params.count(L"Simple")) {
        m_chart->m_simple = true;
        m_chart->m_showQuoteList = false;
        m_chart->m_showZoomButtons = false;
        m_chart->m_enableNextStock = false;
        m_chart->m_showSubGraphButtons = false;
        m_chart->m_functionBarType = 3;
        m_chart->m_viewCount = 2;
        m_chart->InitPaneRatios();
    }
    const std::wstring wndType = KLineCWParam(params, L"WndType");
    if (wndType == L"MultiCycle" || wndType == L"MultiStock") {
        m_chart->m_wndType = wndType == L"MultiCycle" ? 1 : 2;
        m_chart->m_mainRightPad = 60;
        m_chart->m_functionBarType = 3;
        m_chart->m_dblClickOp = 2;
        m_chart->m_multiMember = true;
        m_chart->m_showQuoteList = false;
    }
    if (params.count(L"Cycle"))
        if (const auto unit = GetPersistentDataUnit(0)) {
            Json::Value* data = unit->Lock();
            if (data) {
                if (!data->isObject()) *data = Json::Value(Json::objectValue);
                (*data)[L"CurrentCycle"] = KLineCWParam(params, L"Cycle");
                if (params.count(L"Interval")) (*data)[L"Interval"] = KLineCWParam(params, L"Interval");
                (*data)[L"System"] = false;
            }
            unit->Unlock();
        }
    GetUIPropertyMgr()->AddListener(m_chart);
    AttachHandler();
    m_msgHandler->AddHPMsg(30007);
}

CWKLineSingle::~CWKLineSingle()
{
    DetachHandler();
    delete m_chart;
    m_chart = nullptr;
    if (m_hostRecord) m_hostRecord->ReleaseDC();
}

void CWKLineSingle::SetParent(HWND parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    KLineCWTakeHost(*m_hostRecord, parent);
    if (m_chart) m_chart->Initialize();
}

HWND CWKLineSingle::GetParent(std::int32_t) { return m_hostRecord->hwnd; }

void CWKLineSingle::Redraw()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_chart) m_chart->Repaint();
}

void CWKLineSingle::Show(bool show)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    ContentWindow::Show(show);
    if (!m_chart) return;
    m_chart->SetVisible(show);
    if (show) m_chart->Repaint();
}

void CWKLineSingle::Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_chart) m_chart->SetPos(x, y, width, height);
}

BOOL CWKLineSingle::PreTranslateMessage(MSG* msg)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return m_chart ? m_chart->HandleMessage(msg) : 0;
}

HWND CWKLineSingle::GetHandle() const
{
    return m_chart ? HWND(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(m_chart->GetElementId()))) : HWND();
}

void CWKLineSingle::PreDestroy(const TextMap&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    DetachHandler();
    if (!m_chart) return;
    GetUIPropertyMgr()->RemoveListener(m_chart);
    // No notification in flight reaches the chart once it goes.
    if (auto* subscriber = dynamic_cast<KQuoteSubscriber*>(m_chart->m_subscriber.get()))
        subscriber->SetTargetElement(nullptr);
    m_chart->OnDestroyElement();
    m_chart->m_contentWindow = {};
    delete m_chart;
    m_chart = nullptr;
}

int CWKLineSingle::OnMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_chart) return m_chart->OnMsg(message, nullptr, wParam, lParam);
    KLineCWReleasePayload(message, wParam, lParam);
    return 0;
}

std::shared_ptr<std::wstring> CWKLineSingle::DoCommand(const std::wstring& command, const TextMap& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!m_chart) return {};
    const auto param = [&params](const wchar_t* key) {
        const auto found = params.find(key);
        return found == params.end() ? std::wstring() : found->second;
    };
    if (command == L"NewParam") {
        m_chart->PostMsg(1027, 0, 0);
    } else if (command == L"SaveParam") {
        m_chart->SendMsg(1028, 0, 0);
    } else if (command == L"UpdateState") {
        if (param(L"State") == L"Active") {
            m_chart->SetVisible(true);
            if (m_chart->m_subscriber) m_chart->m_subscriber->Subscribe();
            Redraw();
        } else {
            m_chart->SetVisible(false);
            if (m_chart->m_subscriber) {
                m_chart->m_subscriber->Unsubscribe();
                m_chart->m_subscriber->ClearPendingCounters();
                m_chart->m_subscriber->SetBusy(false);
            }
        }
    } else if (command == L"EnableNextStock") {
        if (!m_chart->m_enableNextStock) return std::make_shared<std::wstring>(L"Disable");
    } else if (command == L"TabChange") {
        const auto unit = GetPersistentDataUnit(0);
        const std::wstring data = param(L"Data");
        if (unit && data.starts_with(L"(")) {
            Json::Value* stored = unit->Lock();
            if (stored) {
                if (!stored->isObject()) *stored = Json::Value(Json::objectValue);
                (*stored)[L"ActiveStock"] = data;
            }
            unit->Unlock();
            m_chart->PostMsg(10000, 1, 0);
        } else if (unit && data.starts_with(L"MAX")) {
            std::wstring block;
            std::wstring prefix;
            if (SplitKLineMainContractText(data, block, prefix)) RequestKLineMainContract(*m_chart, block, prefix);
        }
    } else if (command == L"UIEvent") {
        m_chart->m_activeWnd = param(L"ActiveWnd") == L"1";
        if (m_chart->m_activeWnd)
            if (const auto unit = GetPersistentDataUnit(0)) {
                Json::Value* stored = unit->Lock();
                if (stored) {
                    if (!stored->isObject()) *stored = Json::Value(Json::objectValue);
                    (*stored)[L"ActiveStock"] = m_chart->m_dataKey.Stock.ToText();
                }
                unit->Unlock();
            }
        m_chart->Repaint();
    }
    return {};
}

bool CWKLineSingle::GetParam(Json::Value&) { return true; }

RECT CWKLineSingle::GetRect()
{
    if (!m_chart || !m_chart->GetRect()) return RECT {};
    return *m_chart->GetRect();
}

Json::Value CWKLineSingle::Do(const Json::Value& input)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!m_chart || !input.isObject()) return Json::Value();
    const Json::Value& function = input[L"Function"];
    const std::wstring name = function.isString() ? function.asString() : std::wstring();
    if (name == L"ChangeStock") {
        const Json::Value& given = input[L"Stock"];
        Veko::STKPTR stock;
        if (given.isString()) stock.FromText(given.asString());
        else if (given.isObject()) stock.FromJson(given);
        // "(1,)" names a market and no instrument.
        if (stock.VKCode.empty()) stock = Veko::STKPTR();
        const Json::Value& block = input[L"Block"];
        if (block.isString() && !block.asString().empty()) m_chart->m_activeBlock = block.asString();
        m_chart->SetStock(stock);
    } else if (name == L"KLineZoomIn" || name == L"ZoomIn") {
        m_chart->PostMsg(10035, 1, 0);
    } else if (name == L"KLineZoomOut" || name == L"ZoomOut") {
        m_chart->PostMsg(10035, 0, 0);
    }
    return Json::Value();
}

void CWKLineSingle::OnHPMsg(std::uint32_t msgId, void* data, const Json::Value&)
{
    if (msgId != 30007 || !data || !m_chart) return;
    // A set is ordered: the markets go out ascending.
    for (const std::int32_t market : *static_cast<const std::set<std::int32_t>*>(data))
        m_chart->PostMsg(30001, static_cast<WPARAM>(market), 0);
}

namespace zrgraph {

Veko::Kernel::ContentWindow* MakeKLineContentWindow(const Veko::Interface::ContentWindowParams& params,
                                                    const std::wstring& type)
{
    return new CWKLineSingle(params, type);
}

}  // namespace zrgraph
