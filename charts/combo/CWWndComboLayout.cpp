// The combined window's parts: the mini quote list, the inner windows, their linkage
// registration and the layout.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "WndComboData.h"
#include "charts/combo/CWWndCombo.h"
#include "charts/combo/ComboUI.h"
#include "charts/minilist/MiniQuotationListWrap.h"
#include "sdk/component/ActivityMgrSvcI.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/JsonGetters.h"

// Inner windows lay themselves out within the combination.
inline constexpr wchar_t WndComboPageList[] = L"MiniQuotatioList";

// The list is built anew on every call. Each early return below therefore leaves the window with
// no list, and the pointer has to be null by then.
void CWWndCombo::CreateQuotationList(const std::wstring& pageType)
{
    if (m_pQuotationList) {
        m_pQuotationList->DetachHandler();
        delete m_pQuotationList;
        m_pQuotationList = nullptr;
    }
    // Simple cells have no list.
    if (m_simple && !m_maximized && pageType != WndComboPageList) return;
    // The hide setting in the persistent data applies to the list page too, because it is tested
    // before the page type. A missing key counts as not hidden.
    if (const auto unit = GetPersistentDataUnit(0)) {
        if (JsonGetWString(unit->GetData(), L"QListButton", L"") == L"HIDE") return;
    }
    if (pageType != WndComboPageList && pageType != L"VekoKLine" && pageType != L"VekoTick" && pageType != L"VekoTrend")
        return;
    if (m_quotationListAllowed && !m_pQuotationList) {
        m_pQuotationList = new CMiniQuotationListWrap(m_pageHwnd);
        m_pQuotationList->List().m_selector.Init(this);
        m_pQuotationList->SetOwner(this);
    }
    if (!m_pQuotationList) return;
    CMiniQuotationList& list = m_pQuotationList->List();
    if (pageType == WndComboPageList) {
        // The list is the page's main view.
        const int report = list.m_selector.FindItem(L"report");
        // FindItem gives a negative index when there is no such item, so the test guards the array
        // access. Only the text is emptied; the item keeps its place and the indices of the others
        // stay valid.
        if (report >= 0) list.m_selector.m_strip.m_items[report]->text.clear();
        list.m_selector.m_strip.m_rightMargin = 19;
        list.m_rightMargin = 0;
    }
    if (list.m_selector.m_type == 1) list.SetSourceIfChanged(L"ALL_Market");
}

void CWWndCombo::SendMsgAgent(const ContentWindowHandle& window)
{
    // The cast to CMsgCustomer comes first because a base part may lie at another address than the
    // whole object. Whoever reads the number has to turn it back into that same type. It carries
    // no ownership and is valid only while m_pUI lives; without a UI the text is "0".
    const auto address = m_pUI ? reinterpret_cast<std::uintptr_t>(static_cast<CMsgCustomer*>(m_pUI)) : 0;
    window->DoCommand(L"SetWindowMsgAgent", { { L"WindowMgr", std::to_wstring(static_cast<std::uint64_t>(address)) } });
}

// The window must not be empty. The handle is taken by reference, so the member itself is empty
// afterwards; anything that still needs the window, such as removing its linkage, has to come
// before this call.
void CWWndCombo::DropInnerWindow(ContentWindowHandle& window, bool saveFirst)
{
    if (saveFirst) window->DoCommand(L"SaveParam", {});
    window->PreDestroy({});
    window = ContentWindowHandle();
}

// Brings both parts in line with the types named in params; a type that is missing or empty
// removes that part. The result is false only when the window service is absent: a part that could
// not be made still gives true.
bool CWWndCombo::SetInnerWindows(const TextMap& params)
{
    const auto service = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    if (!service) return false;
    // Starting from a copy hands all the caller's keys, such as Cycle or Interval, to both inner
    // windows. The keys set below replace the caller's where the names are the same.
    TextMap creation = params;
    if (!m_pageHwndText.empty()) creation[L"PageHwnd"] = m_pageHwndText;
    if (m_inChildFrame) creation[L"InChildFrame"] = L"1";
    creation[L"WndType"] = L"WndCombo";
    creation[L"PersistentDataID"] = GetPersistentDataID(0);
    creation[L"TransientDataID"] = GetTransientDataID(0);
    // A missing EnableSimple counts as consent. If it is given, only the exact text "true" does,
    // so "TRUE" makes a normal window.
    const auto enableSimple = params.find(L"EnableSimple");
    if (m_simple && !m_maximized && (enableSimple == params.end() || enableSimple->second == L"true"))
        creation[L"Simple"] = L"true";
    const auto make = [&](const std::wstring& type) {
        ContentWindowHandle made;
        try {
            made = service->CreateContentWindow(type, creation);
        } catch (...) {
            // A window that cannot be made leaves the part as it was.
        }
        return made;
    };

    const std::wstring leftType = combodata::Param(params, L"LeftTop");
    if (!leftType.empty()) {
        if (m_leftTopWindow) {
            // Simple mode makes the window anew even for the same type.
            if (m_leftTopWindow->GetType() != leftType || m_simple) {
                // The new window is made before the old one is dropped, so a failure leaves the
                // old one working with its registration intact.
                if (ContentWindowHandle made = make(leftType)) {
                    RemoveLinkageAcceptor(m_leftTopWindow);
                    DropInnerWindow(m_leftTopWindow, true);
                    m_leftTopWindow = made;
                    SendMsgAgent(m_leftTopWindow);
                }
            }
        } else if (ContentWindowHandle made = make(leftType)) {
            m_leftTopWindow = made;
            SendMsgAgent(m_leftTopWindow);
        }
        // This also runs for a window that was kept, which is thus registered with the current
        // m_linkageGroup.
        AddLinkageAcceptor(m_linkageGroup, m_leftTopWindow);
    } else {
        // The removal needs the handle that DropInnerWindow empties, so it has to come first.
        RemoveLinkageAcceptor(m_leftTopWindow);
        if (m_leftTopWindow) DropInnerWindow(m_leftTopWindow, true);
    }

    const std::wstring rightType = combodata::Param(params, L"Right");
    if (!rightType.empty()) {
        if (m_rightWindow) {
            // The same type is kept, also in simple mode.
            if (m_rightWindow->GetType() != rightType) {
                // Here the old window saves before its successor is made, and even if that then
                // fails. The later drop passes false so that SaveParam is not sent twice.
                m_rightWindow->DoCommand(L"SaveParam", {});
                if (ContentWindowHandle made = make(rightType)) {
                    RemoveLinkageAcceptor(m_rightWindow);
                    DropInnerWindow(m_rightWindow, false);
                    m_rightWindow = made;
                    SendMsgAgent(m_rightWindow);
                }
            }
        } else if (ContentWindowHandle made = make(rightType)) {
            m_rightWindow = made;
            SendMsgAgent(m_rightWindow);
        }
        AddLinkageAcceptor(m_linkageGroup, m_rightWindow);
    } else {
        RemoveLinkageAcceptor(m_rightWindow);
        if (m_rightWindow) DropInnerWindow(m_rightWindow, true);
    }

    // Kept windows need this as well as new ones, because SwitchLayout may have changed the link
    // group just before.
    if (m_leftTopWindow) m_leftTopWindow->SetLinkGroup(GetLinkGroup());
    if (m_rightWindow) m_rightWindow->SetLinkGroup(GetLinkGroup());
    return true;
}

void CWWndCombo::AddLinkageAcceptor(std::int32_t group, ContentWindowHandle window)
{
    // The handle came by value, so moving it on does not empty the caller's member. Without the
    // service the call does nothing.
    if (const auto activities = Veko::Kernel::GetNamedService<Veko::Interface::ActivityMgrSvcI, L"ActivityMgrSvc">())
        activities->AddAcceptor(std::move(window), group, m_pageHwnd.value);
}

void CWWndCombo::RemoveLinkageAcceptor(ContentWindowHandle window)
{
    if (const auto activities = Veko::Kernel::GetNamedService<Veko::Interface::ActivityMgrSvcI, L"ActivityMgrSvc">())
        activities->RemoveAcceptor(std::move(window), m_pageHwnd.value);
}

void CWWndCombo::SetParent(HWND parent)
{
    // PreTranslateMessage compares messages with this handle and converts mouse points by it, so
    // it has to change together with the parents of the parts.
    if (m_pUI) m_pUI->m_hwnd = parent;
    if (m_pQuotationList) m_pQuotationList->Attach(parent);
    if (m_rightWindow) m_rightWindow->SetParent(parent);
    if (m_leftTopWindow) m_leftTopWindow->SetParent(parent);
}

void CWWndCombo::Redraw()
{
    if (m_pUI) m_pUI->DrawDividers();
    // On the list page this condition holds too, because SwitchLayout sets m_showQuotationList for
    // that page.
    if (m_showQuotationList && m_pQuotationList) m_pQuotationList->Repaint();
    if (m_rightWindow) m_rightWindow->Redraw();
    if (m_leftTopWindow) m_leftTopWindow->Redraw();
}

bool CWWndCombo::ItemInfoVisible()
{
    const auto unit = GetPersistentDataUnit(0);
    // No persistent data and a missing key both mean that the panel is visible.
    if (!unit) return true;
    const Json::Value data = unit->GetData();
    return JsonGetBool(data, L"ItemInfoVisible", true);
}

void CWWndCombo::Show(bool show)
{
    ContentWindow::Show(show);
    if (m_pUI) m_pUI->m_shown = show;
    if (m_pQuotationList) {
        // On its own page the list follows the window alone; beside a chart it also needs
        // m_showQuotationList.
        if (m_pageType == WndComboPageList) m_pQuotationList->SetVisible(show);
        else m_pQuotationList->SetVisible(show && m_showQuotationList);
    }
    if (show) {
        // Only the trend and K-line pages write their kind, and only when shown. The other pages
        // leave the stored value as it was.
        const wchar_t* kind = m_pageType == L"VekoTrend" ? L"分时图" : m_pageType == L"VekoKLine" ? L"K线图" : nullptr;
        if (kind) combodata::SetMember(GetTransientDataUnit(0), L"左边内容窗口类型", Json::Value(kind));
    }
    bool panel = true;
    if (const auto unit = GetPersistentDataUnit(0)) {
        const Json::Value data = unit->GetData();
        // Simple mode outranks ItemInfoVisible: with both set to true the panel stays hidden.
        panel = JsonGetBool(data, L"Simple", false) ? false : JsonGetBool(data, L"ItemInfoVisible", true);
    }
    if (m_rightWindow) {
        const bool shown = show && panel;
        m_rightWindow->Show(shown);
        m_rightWindow->DoCommand(L"UpdateState", { { L"State", shown ? L"Active" : L"Silent" } });
    }
    if (m_leftTopWindow) m_leftTopWindow->Show(show);
}

void CWWndCombo::Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    if (!m_pUI) return;
    const RECT rect { x, y, x + width, y + height };
    // An unchanged rectangle does no work. A change of page or settings inside the same rectangle
    // must therefore call Relayout itself, as RefreshAfterSwitch does.
    if (rect == m_pUI->m_rect) return;
    m_pUI->m_rect = rect;
    Relayout();
}

// Places the list at the left, then shares the rest between the chart and the panel and records
// the divider between them. Nothing is moved without persistent data or a UI.
void CWWndCombo::Relayout()
{
    const auto unit = GetPersistentDataUnit(0);
    if (!unit || !m_pUI) return;
    const Json::Value data = unit->GetData();
    const RECT r = m_pUI->m_rect;
    // x0 is the left edge of what remains after the list. It and the values derived from it are 64
    // bits wide, so that a huge panel width cannot overflow the sums.
    std::int64_t x0 = r.left;
    if (m_pQuotationList) {
        if (m_pageType == WndComboPageList) {
            m_pQuotationList->SetPos(r.left, r.top, r.right - r.left, r.bottom - r.top);
        } else if (m_showQuotationList) {
            // The list never gets more than the cell has: a width of 300 in a cell of 200 becomes
            // 200, and W below is then 0.
            const int w = std::min<int>(m_quotationListWidth, r.right - r.left);
            m_pQuotationList->SetPos(r.left, r.top, w, r.bottom - r.top);
            x0 = r.left + w;
        }
    }
    const std::int64_t W = r.right - x0;
    const std::int64_t H = r.bottom - r.top;

    // Computed wide: a stored width may be any number; a negative one counts as none.
    double stored = 240;
    if (data.isObject() && data.isMember(L"ItemInfoWidth") && !data[L"ItemInfoWidth"].isNull()) {
        const Json::Value& width = data[L"ItemInfoWidth"];
        // A stored value that is not a number, such as a text, falls back to 240 as a missing one
        // does.
        stored = width.isIntegral() || width.isDouble() ? width.asDouble() : 240;
    }
    // At a scale of 1.25 the default 240 becomes 300 pixels; fractions are cut off.
    double scaled = std::floor(stored * GetDpiScaleX());
    // Written as a negated comparison so that a NaN, for which every comparison is false, also
    // ends up as 0.
    if (!(scaled > 0)) scaled = 0;
    // Converting a double beyond the range of the integer type is undefined, hence the cap before
    // the cast.
    const std::int64_t P = scaled > 1e15 ? std::int64_t(1e15) : static_cast<std::int64_t>(scaled);
    const bool visible = JsonGetBool(data, L"ItemInfoVisible", true);
    const bool showPanel = !JsonGetBool(data, L"Simple", false) && visible;

    std::vector<ComboLine> lines;
    const auto place = [&](const ContentWindowHandle& window, std::int64_t x, std::int64_t width) {
        window->Move(static_cast<std::int32_t>(x), r.top, static_cast<std::int32_t>(width), static_cast<std::int32_t>(H));
    };
    if (showPanel && m_leftTopWindow && m_rightWindow) {
        std::int64_t split;
        if (m_infoOnLeft) {
            // With x0 = 0, right = 1000 and P = 240 the split is 240: the panel takes 0 to 239,
            // the divider stands at 240 and the chart starts at 241 with a width of 759. If W is
            // smaller than P the panel takes the whole width.
            split = W < P ? r.right : x0 + P;
            place(m_rightWindow, x0, split - x0);
            place(m_leftTopWindow, split + 1, r.right - (split + 1));
            lines.push_back({ static_cast<std::int32_t>(split), r.top, static_cast<std::int32_t>(split), r.bottom });
        } else {
            // The mirror case with the same numbers: the split is 760, the panel takes 760 to 999,
            // the divider stands at 759 and the chart has 0 to 758.
            split = W < P ? x0 : r.right - P;
            place(m_rightWindow, split, r.right - split);
            place(m_leftTopWindow, x0, (split - 1) - x0);
            lines.push_back({ static_cast<std::int32_t>(split - 1), r.top, static_cast<std::int32_t>(split - 1), r.bottom });
        }
    } else if (showPanel && (m_leftTopWindow || m_rightWindow)) {
        // A single window takes the whole width left by the list, and no divider is recorded.
        place(m_leftTopWindow ? m_leftTopWindow : m_rightWindow, x0, W);
    } else if (!showPanel && m_leftTopWindow) {
        place(m_leftTopWindow, x0, W);
    }
    if (m_rightWindow) {
        m_rightWindow->Show(showPanel);
        // The panel is asked to reload only after it has its new place, and not at all when the
        // area is empty.
        if (showPanel && W >= 1 && H >= 1) m_rightWindow->DoCommand(L"NewParam", {});
        m_rightWindow->DoCommand(L"UpdateState", { { L"State", showPanel && H >= 1 ? L"Active" : L"Silent" } });
    }
    // The lines are replaced on every pass, so a divider from an earlier layout goes when the
    // panel does. They must be stored before DrawDividers is called.
    m_pUI->m_lines = std::move(lines);
    m_pUI->DrawDividers();
}

HWND CWWndCombo::GetHandle() const
{
    // The left-top window stands for the whole, then the list's host. A right window on its own is
    // not considered and gives an empty handle.
    if (m_leftTopWindow) return m_leftTopWindow->GetHandle();
    if (m_pQuotationList) return m_pQuotationList->m_host.hwnd;
    return HWND();
}

bool CWWndCombo::Contains(ContentWindowHandle other)
{
    if (!other) return false;
    // Windows are compared by identity, so another window of the same type does not count.
    return (m_leftTopWindow && other.get() == m_leftTopWindow.get()) || (m_rightWindow && other.get() == m_rightWindow.get());
}

bool CWWndCombo::IsGraphWindow()
{
    // A window that holds nothing but the list is treated as a graph page, which sends its input
    // through the routing by part in PreTranslateMessage. Otherwise the left-top window's own
    // WindowType decides.
    if (!m_leftTopWindow && !m_rightWindow && m_pQuotationList) return true;
    if (!m_leftTopWindow) return false;
    Json::Value param;
    m_leftTopWindow->GetParam(param);
    return JsonGetWString(param, L"WindowType", L"") == L"Graph";
}

bool CWWndCombo::HasDbopWindow()
{
    // The loop runs over pointers to the members, so the handles are not copied. One window with
    // DBOP equal to 1 is enough.
    for (const ContentWindowHandle* window : { &m_leftTopWindow, &m_rightWindow }) {
        if (!*window) continue;
        Json::Value param;
        (*window)->GetParam(param);
        if (JsonGetInt(param, L"DBOP", 0) == 1) return true;
    }
    return false;
}
