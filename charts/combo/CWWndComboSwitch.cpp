// The combined window's page moves: report and chart in turn, a given page type, back and
// forward through the page history the cell keeps in its transient data.
#include <algorithm>

#include "WndComboData.h"
#include "charts/combo/CWWndCombo.h"
#include "charts/combo/ComboUI.h"
#include "platform/winuser.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/JsonGetters.h"

namespace comboswitch {

// The page desktop's answers about the cell's holder, sent on this thread: 30112 "MAX" writes
// whether it is maximised into the bool that lParam points to; 30111 "MAX" or "Normal".
inline constexpr UINT AskMaximised = 30112;
inline constexpr UINT MaxOrRestore = 30111;

// The detail pages are not gone back to: their chart is.
std::wstring HistoryTarget(std::wstring type)
{
    if (type == L"VekoTransactionDetail" || type == L"VekoPriceVolumeDetail") return L"VekoTrend";
    return type;
}

// Every entry equal to the type, from the given position on.
void RemoveFrom(std::vector<std::wstring>& list, std::size_t from, const std::wstring& type)
{
    if (list.size() <= from) return;
    list.erase(std::remove(list.begin() + static_cast<std::ptrdiff_t>(from), list.end(), type), list.end());
}

}  // namespace comboswitch

bool CWWndCombo::HostMaximised()
{
    const HWND host = m_pUI ? m_pUI->m_hwnd : HWND();
    if (!host) return false;
    bool maximised = false;
    SendMessageW(host, comboswitch::AskMaximised, reinterpret_cast<WPARAM>(L"MAX"), reinterpret_cast<LPARAM>(&maximised));
    return maximised;
}

void CWWndCombo::RestoreHost()
{
    if (m_pUI && m_pUI->m_hwnd) SendMessageW(m_pUI->m_hwnd, comboswitch::MaxOrRestore, reinterpret_cast<WPARAM>(L"Normal"), 0);
}

void CWWndCombo::FocusHost()
{
    if (m_pUI && m_pUI->m_hwnd) ::SetFocus(m_pUI->m_hwnd);
}

bool CWWndCombo::ChangeWindow(std::wstring type, TextMap* params)
{
    if (!m_enableChangeCW && !m_maximized) return false;
    if (!IsType(type)) return false;
    const TextMap given = params ? *params : TextMap();
    if (type == m_pageType) {
        Json::Value object(Json::objectValue);
        for (const auto& [key, value] : given) object[key] = value;
        ReapplyParams(object);
        return true;
    }
    const std::wstring left = m_pageType;
    if (!ApplyPageType(given, type)) return false;
    FocusHost();
    AddUndo(left);
    return true;
}

bool CWWndCombo::CycleWindow(TextMap&)
{
    std::wstring target;
    if (m_pageType == L"VekoTick" || m_pageType == L"VekoTrend") {
        target = L"VekoKLine";
    } else if (m_pageType == L"VekoReport" || m_pageType == L"VekoOptionTReport" || m_pageType == L"VekoOptionStrategy") {
        m_lastReportType = m_pageType;
        target = m_trendFirst ? L"VekoTrend" : m_tickFirst ? L"VekoTick" : L"VekoKLine";
    } else if (m_pageType == L"VekoKLine") {
        target = m_lastReportType == L"VekoOptionTReport" || m_lastReportType == L"VekoOptionStrategy" ? m_lastReportType
                                                                                                      : L"VekoReport";
    } else {
        return false;
    }
    SwitchPage({}, target);
    return true;
}

bool CWWndCombo::UndoWindow(TextMap&)
{
    if ((m_specialMax || m_simple) && m_undoList.size() < 2 && m_pUI && m_pUI->m_hwnd && HostMaximised()) {
        RestoreHost();
        if (m_undoList.empty()) {
            ApplyPageType({ { L"EnableSimple", L"true" } }, GetType());
            return false;
        }
    }
    if (_wtoi(m_pageId.c_str()) > 999 && HostMaximised()) {
        RestoreHost();
        return false;
    }
    if (m_undoList.empty() || HasDbopWindow()) return false;
    comboswitch::RemoveFrom(m_undoList, 1, m_pageType);
    const std::wstring target = comboswitch::HistoryTarget(m_undoList.back());
    // A window the cell showed before this one (the report cell a chart replaced) is no page
    // of this window: the cell's own history brings it back.
    if (!IsType(target)) return false;
    m_undoList.pop_back();
    UndoSwitch(target, {});
    return true;
}

bool CWWndCombo::RedoWindow(TextMap&)
{
    if (m_redoList.empty()) return false;
    const std::wstring target = comboswitch::HistoryTarget(m_redoList.back());
    if (!IsType(target)) return false;
    m_redoList.pop_back();
    SwitchPage({}, target);
    return true;
}

void CWWndCombo::SwitchPage(const TextMap& params, const std::wstring& type)
{
    AddUndo(m_pageType);
    ApplyPageType(params, type);
    FocusHost();
}

void CWWndCombo::UndoSwitch(const std::wstring& type, const TextMap& params)
{
    AddRedo(m_pageType);
    if (type == L"VekoReport") {
        if (const auto transient = GetTransientDataUnit(0)) {
            Json::Value* data = transient->Lock();
            if (data && data->isObject()) {
                const int column = JsonGetInt(*data, L"ClickSortColID", -1);
                const bool up = JsonGetBool(*data, L"ClickSortUp", false);
                // The report page made anew sorts as the one left did.
                if (column >= 0) {
                    (*data)[L"UndoSortColID"] = column;
                    (*data)[L"UndoSortUp"] = up;
                }
            }
            transient->Unlock();
        }
    }
    ApplyPageType(params, type);
    FocusHost();
}

void CWWndCombo::AddUndo(const std::wstring& type)
{
    if (HasDbopWindow() || (!m_enableChangeCW && !m_maximized)) return;
    comboswitch::RemoveFrom(m_undoList, 1, type);
    m_undoList.push_back(type);
    SaveUndoRedoLists();
}

void CWWndCombo::AddRedo(const std::wstring& type)
{
    comboswitch::RemoveFrom(m_redoList, 0, type);
    m_redoList.push_back(type);
    SaveUndoRedoLists();
}

bool CWWndCombo::CycleKLineTrend()
{
    std::wstring target;
    if (m_pageType == L"VekoKLine") target = L"VekoTrend";
    else if (m_pageType == L"VekoTrend") target = L"VekoKLine";
    else return false;
    const bool enabled = m_enableChangeCW;
    m_enableChangeCW = true;
    SwitchPage({}, target);
    m_enableChangeCW = enabled;
    return true;
}

bool CWWndCombo::NextStockByPageKey()
{
    static const wchar_t* const stepping[] = { L"VekoTrend", L"VekoTick", L"VekoKLine", L"VekoTransactionDetail",
                                               L"VekoPriceVolumeDetail", L"VekoKLineF1", L"VekoItemInfo", L"VekoBasicInfo" };
    const std::wstring& type = GetType();
    bool steps = false;
    for (const wchar_t* name : stepping)
        if (type == name) steps = true;
    if (steps && m_pageType != L"VekoBasicInfo") {
        // As PageDown pressed and released.
        m_subscribeNow = false;
        StepStock(1);
        m_subscribeNow = true;
        StepStock(0);
    }
    return true;
}
