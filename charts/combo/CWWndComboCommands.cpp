// The page's commands to the combined window and the state it keeps in the cell's data units.
#include "WndComboData.h"
#include "charts/combo/CWWndCombo.h"
#include "charts/combo/ComboUI.h"
#include "charts/minilist/MiniQuotationListWrap.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/JsonGetters.h"

// The window does its own part first and then passes the command on, so the parts see the state
// already updated. Commands it does not know are passed on too; MaximizeEvent, PopWindow and
// EmbedWindow stay here. The result is a null pointer in every case.
std::shared_ptr<std::wstring> CWWndCombo::DoCommand(const std::wstring& command, const TextMap& params)
{
    bool forward = true;
    if (command == L"NewParam") {
        OnNewParam();
    } else if (command == L"SaveParam") {
        OnSaveParam();
    } else if (command == L"UpdateParam") {
        OnUpdateParam();
    } else if (command == L"MaximizeEvent") {
        OnMaximizeEvent(params);
        forward = false;
    } else if (command == L"PopWindow") {
        // While the window is popped out, changing the content window is switched off. The earlier
        // setting is kept aside so that EmbedWindow can put it back, instead of simply switching
        // it on.
        m_savedEnableChangeCW = m_enableChangeCW;
        m_enableChangeCW = false;
        forward = false;
    } else if (command == L"EmbedWindow") {
        m_enableChangeCW = m_savedEnableChangeCW;
        forward = false;
    } else if (command == L"UpdateState") {
        if (m_pQuotationList) {
            // An active page shows the list only if the user has it switched on; any other state
            // hides it without touching m_showQuotationList, so the choice survives.
            const bool active = combodata::Param(params, L"State") == L"Active" && m_showQuotationList;
            m_pQuotationList->PostMsg(QLMsg::ShowHide, active ? 1 : 0, 0);
        }
    }
    if (forward) ForwardCommand(command, params);
    return nullptr;
}

void CWWndCombo::ForwardCommand(const std::wstring& command, const TextMap& params)
{
    const bool panelVisible = ItemInfoVisible();
    // Copies: a command may replace the window's parts.
    const ContentWindowHandle windows[] { m_rightWindow, m_leftTopWindow };
    for (const ContentWindowHandle& window : windows) {
        if (!window) continue;
        // A hidden information panel gets no commands at all, SaveParam and NewParam included. Its
        // visibility is read once before the loop, so a command that changes it takes effect from
        // the next call.
        if (window->GetType() == L"ItemInfo" && !panelVisible) continue;
        window->DoCommand(command, params);
    }
}

// Acts only for windows marked Simple or SpecialMax. Leaving the maximized state goes back by undo
// if there is a window to return to, and otherwise by switching the page type between its simple
// and full form.
void CWWndCombo::OnMaximizeEvent(const TextMap& params)
{
    if (!m_simple && !m_specialMax) return;
    const std::wstring state = combodata::Param(params, L"State");
    if (state == L"MAX") {
        m_maximized = true;
    } else {
        // Every state other than MAX counts as not maximized and also hides the information panel
        // in the stored data.
        m_maximized = false;
        combodata::SetMember(GetPersistentDataUnit(0), L"ItemInfoVisible", Json::Value(false));
    }
    const auto preWindowKey = params.find(L"PreWindow");
    const std::wstring preWindow = preWindowKey == params.end() ? std::wstring() : preWindowKey->second;
    // The undo list is consulted only if the PreWindow key is absent. A key with an empty text
    // means no earlier window, and the page type is switched below even if the undo list has
    // entries.
    const std::wstring firstUndo =
        preWindowKey == params.end() && !m_undoList.empty() ? m_undoList.front() : std::wstring();
    if (!preWindow.empty() || !firstUndo.empty()) {
        // With a window to return to, MAX ends here: only the flag has changed, and the undo waits
        // for Normal.
        if (state != L"Normal") return;
        if (!preWindow.empty()) {
            if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
                instructions->Execute(L"UndoCW", {}, {});
        } else {
            TextMap none;
            UndoWindow(none);
        }
        return;
    }
    const bool enableChange = m_enableChangeCW;
    // The permission is raised just for this switch and then restored, so a ban set by PopWindow
    // or by the stored data stays in force afterwards. MAX passes EnableSimple as "false", Normal
    // as "true", and other states switch nothing.
    m_enableChangeCW = true;
    if (state == L"MAX" || state == L"Normal")
        ApplyPageType({ { L"EnableSimple", state == L"MAX" ? L"false" : L"true" } }, GetType());
    m_enableChangeCW = enableChange;
}

// Takes the parameters from both data units and turns them into one ChangeStock request. Without a
// persistent unit GetDefaultStk stays false, although a unit that lacks the member counts as true.
void CWWndCombo::OnNewParam()
{
    if (!m_persistentUnit) m_persistentUnit = GetPersistentDataUnit(0);
    std::wstring stockText;
    std::wstring blockText;
    bool getDefault = false;
    Json::Value defaultStock;
    if (m_persistentUnit) {
        const Json::Value data = m_persistentUnit->GetData();
        stockText = JsonGetWString(data, L"ActiveStock", L"");
        blockText = JsonGetWString(data, L"ActiveBlock", L"");
        getDefault = JsonGetBool(data, L"GetDefaultStk", true);
        // The block is looked up from the stock only when the default stock is wanted and no block
        // was stored; a stored block is kept.
        if (getDefault && blockText.empty() && !stockText.empty()) {
            if (const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">())
                blockText = advance->GetStockBlockName(Veko::STKPTR::FromText(stockText.c_str()), true);
        }
        defaultStock = JsonGetValue(data, L"DefaultStock", Json::Value());
        m_linkageGroup = JsonGetInt(data, L"LinkageGroup", 1002);
        const int delay = JsonGetInt(data, L"ActiveFirstIndexTimer", 0);
        if (delay != 0 && m_pQuotationList) m_pQuotationList->StartFirstRowTimer(delay);
    }
    if (const auto transient = GetTransientDataUnit(0)) {
        const Json::Value* data = transient->Lock();
        if (data && data->isObject()) {
            const Json::Value& undo = (*data)[L"UndoCWList"];
            // A missing or empty list leaves the current one in place. The references point into
            // the locked data, so they must be used before Unlock.
            if (undo.isArray() && undo.size() > 0) {
                m_undoList.clear();
                // The current page type is skipped, so that undo does not lead back to the same
                // page. With page type TrendChart, a stored TrendChart, KLineChart becomes just
                // KLineChart. The redo list has no such filter.
                for (const Json::Value& entry : undo) {
                    // Entries that are no texts are left out.
                    if (entry.isString() && entry.asString() != m_pageType) m_undoList.push_back(entry.asString());
                }
            }
            const Json::Value& redo = (*data)[L"RedoCWList"];
            if (redo.isArray() && redo.size() > 0) {
                m_redoList.clear();
                for (const Json::Value& entry : redo)
                    if (entry.isString()) m_redoList.push_back(entry.asString());
            }
        }
        transient->Unlock();
    }
    Json::Value change(Json::objectValue);
    change[L"Function"] = L"ChangeStock";
    change[L"GetDefaultStk"] = getDefault;
    // Without GetDefaultStk the request carries no stock, block or default stock, only the flag.
    if (getDefault) {
        change[L"Stock"] = stockText;
        change[L"Block"] = blockText;
        change[L"DefaultStock"] = defaultStock;
    }
    ApplyStockChange(change);
    if (m_pUI) CComboUI::PostRelayout(m_pUI);
}

void CWWndCombo::OnSaveParam()
{
    if (const auto unit = GetPersistentDataUnit(0)) {
        Json::Value* data = unit->Lock();
        if (data && combodata::MakeObject(*data)) {
            (*data)[L"ActiveStock"] = m_activeStock.ToText();
            (*data)[L"ActiveStockIndex"] = m_activeStockIndex;
            // Works on the value already locked here and takes no lock of its own. The undo and
            // redo lists live in the transient unit and are saved after this one is unlocked.
            WriteUserData(*data);
        }
        unit->Unlock();
    }
    SaveUndoRedoLists();
}

// Counterpart of ReadUserData, and does nothing for a cell that came without user data. A UserData
// member of the wrong kind is replaced by a fresh object; in a proper one the other members are
// kept.
void CWWndCombo::WriteUserData(Json::Value& saved)
{
    if (!m_hasUserData || !saved.isObject()) return;
    Json::Value& userData = saved[L"UserData"];
    if (!combodata::MakeObject(userData)) userData = Json::Value(Json::objectValue);
    userData[L"ShowQuotationList"] = m_showQuotationList;
    if (saved.isMember(L"ItemInfoVisible")) userData[L"ShowItemInfo"] = JsonGetBool(saved, L"ItemInfoVisible", true);
}

void CWWndCombo::OnUpdateParam()
{
    if (!m_persistentUnit) m_persistentUnit = GetPersistentDataUnit(0);
    if (!m_persistentUnit) return;
    const Json::Value data = m_persistentUnit->GetData();
    m_linkageGroup = JsonGetInt(data, L"LinkageGroup", 1002);
    // The number goes through an unsigned 32-bit type so that a negative one is not sign-extended
    // in a 64-bit handle: -2 becomes 0xFFFFFFFE.
    m_pageHwnd = HWND(static_cast<std::uint32_t>(JsonGetInt(data, L"PageHwnd", 0)));
    AddLinkageAcceptor(m_linkageGroup, m_leftTopWindow);
    AddLinkageAcceptor(m_linkageGroup, m_rightWindow);
}

void CWWndCombo::SaveUndoRedoLists()
{
    const auto transient = GetTransientDataUnit(0);
    if (!transient) return;
    Json::Value* data = transient->Lock();
    if (data && combodata::MakeObject(*data)) {
        const auto write = [data](const wchar_t* key, const std::vector<std::wstring>& entries) {
            // Stays null if there are no entries and becomes an array with the first append.
            // OnNewParam accepts only non-empty arrays, so a saved empty list does not clear the
            // one in memory.
            Json::Value list;
            for (const std::wstring& entry : entries) list.append(entry);
            (*data)[key] = std::move(list);
        };
        write(L"UndoCWList", m_undoList);
        write(L"RedoCWList", m_redoList);
    }
    transient->Unlock();
}
