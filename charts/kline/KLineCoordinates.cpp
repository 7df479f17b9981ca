// The K-line window's vertical scale settings: the reversal of the main graph and of the
// sub-graphs (with its question and its notice on the normal centre), the coordinate system and
// type, the coordinate state record, and the time-sharing chart's coordinate submenu.
#include "charts/kline/KLineMenuBuilders.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "platform/windlg.h"
#include "platform/winmenu.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/json/value.h"

int CKLineWindowSingleGraph::ReverseCoord(WPARAM mode, LPARAM)
{
    switch (mode) {
    case 0:
        m_reverseCoord = !m_reverseCoord.load();
        if (!m_reverseCoord.load()) m_reverseSub = false;
        break;
    case 1:
        if (!m_reverseCoord.load()) {
            const HWND owner = m_host ? m_host->hwnd : HWND();
            if (MessageBoxW(owner, L"坐标反转尚未启用，是否现在启用？", L"提示", MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
                return 1;
        }
        m_reverseCoord = true;
        m_reverseSub = !m_reverseSub;
        break;
    case 2: {
        const bool on = !m_reverseCoord.load();
        m_reverseCoord = on;
        m_reverseSub = on;
        break;
    }
    default: break;
    }
    Json::Value state(Json::objectValue);
    state[L"State"] = m_reverseCoord.load() ? L"Open" : L"Close";
    PostJsonMsg(10000868, state);
    UpdateValueRange();
    Render(0);
    return 1;
}

int CKLineWindowSingleGraph::ChangeCoordSystem(WPARAM system, LPARAM type)
{
    const int newSystem = static_cast<int>(system);
    const int newType = static_cast<int>(type);
    if (newSystem != 0) SetCoordSystem(newSystem);
    if (newType != 0) {
        m_coordType = newType;
        RecalcIndexes();
        UpdateValueRange();
        Render(0);
    }
    UpdateValueRange();
    Invalidate();
    return 1;
}

// The layers fall back to the ordinary system through this slot while they compute a range
// that the logarithm cannot take: an unchanged value, or a call made from within the
// recomputation, only stores it.
void CKLineWindowSingleGraph::SetCoordSystem(int system)
{
    if (system == m_coordSystem || m_coordSystemRecomputing) {
        m_coordSystem = system;
        return;
    }
    m_coordSystem = system;
    m_coordSystemRecomputing = true;
    RecalcIndexes();
    UpdateValueRange();
    Render(0);
    m_coordSystemRecomputing = false;
}

int CKLineWindowSingleGraph::GetCoordState(Json::Value& out)
{
    if (!out.isObject()) out = Json::Value(Json::objectValue);
    out[L"CurrentCycle"] = m_cycle;
    out[L"SubCoordReversed"] = m_reverseSub ? L"true" : L"false";
    out[L"CoordReversed"] = m_reverseCoord.load() ? L"true" : L"false";
    out[L"CoordSystem"] = std::to_wstring(m_coordSystem);
    out[L"CoorType"] = std::to_wstring(m_coordType);
    out[L"WindowType"] = L"Graph";
    out[L"DBOP"] = static_cast<int>(m_dblClickOp);
    return 1;
}

void BuildTrendCoordinateMenu(HMENU parent, MENUITEMINFOW* item, std::vector<MenuAttributes>& attrs, int baseId,
                              MenuAttributes& attr, bool reversed, bool normal)
{
    HMENU sub = CreatePopupMenu();
    if (!sub) return;
    const auto add = [&](const wchar_t* text, const wchar_t* identity, bool checked) {
        attr[L"Identity"] = identity;
        const UINT id = static_cast<UINT>(baseId + static_cast<int>(attrs.size()));
        AppendMenuAttributeItem(sub, item, attrs, baseId, text, attr);
        if (checked) CheckMenuItem(sub, id, MF_BYCOMMAND | MF_CHECKED);
    };
    add(L"普通坐标", L"NormalCoordinate", normal);
    add(L"满占坐标", L"FullCoordinate", !normal);
    AppendMenuW(sub, MF_SEPARATOR, 0, nullptr);
    add(L"反转坐标", L"ReverseCoordinate", reversed);
    attr[L"Identity"] = L"Trend_MainCoordinate";
    AppendMenuAttributeItem(parent, item, attrs, baseId, L"分时主图坐标", attr, sub);
}
