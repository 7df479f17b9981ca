// The holder's type history: a type change keeps the cell and its data units, records the type
// left with snapshots of its data for undo, and undo and redo restore them; cycling steps
// between a report and its charts by a fixed rule.
#include "frame/pages/ContentWindowHolder.h"

#include <algorithm>
#include <cwctype>

#include "controls/SkinButton.h"
#include "frame/options/FrameOptions.h"
#include "platform/winuser.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextSplit.h"
#include "sdk/window/ContentWindowI.h"

namespace {

constexpr const wchar_t* ButtonKeys[] = { L"MaxBtnImagePath", L"MaxBtnImageName", L"RestoreBtnImagePath",
                                          L"RestoreBtnImageName" };
// The only type a window that forbids changes may still become.
constexpr const wchar_t* AlwaysAllowedType = L"MiniQuotatioList";
constexpr int IsolatedGroup = 1002;

constexpr const wchar_t* KLine = L"VekoKLine";
constexpr const wchar_t* Trend = L"VekoTrend";
constexpr const wchar_t* Tick = L"VekoTick";
constexpr const wchar_t* Report = L"VekoReport";
constexpr const wchar_t* OptionTReport = L"VekoOptionTReport";
constexpr const wchar_t* OptionStrategy = L"VekoOptionStrategy";

// Values that are neither null nor objects take no keys.
bool TakesKeys(const Json::Value& value) { return value.isNull() || value.isObject(); }

void ClearButtonKeys(Json::Value& value)
{
    if (!TakesKeys(value)) return;
    for (const wchar_t* key : ButtonKeys) value[key] = L"";
}

bool IsTrueText(const std::wstring& text)
{
    std::wstring lower = text;
    for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
    return lower == L"true";
}

const std::wstring* Find(const std::map<std::wstring, std::wstring>& params, const wchar_t* key)
{
    const auto found = params.find(key);
    return found == params.end() ? nullptr : &found->second;
}

Json::Value SnapshotOf(const Veko::Utility::Handle<Veko::Utility::JsonDataUnit>& unit)
{
    return unit ? unit->GetData() : Json::Value();
}

}  // namespace

struct ContentWindowHolder::History {
    std::vector<std::wstring>& types;
    std::vector<Json::Value>& persistent;
    std::vector<Json::Value>& transient;

    // Every entry of the type goes, with the snapshots at its place where the lists reach it.
    void Remove(const std::wstring& type)
    {
        for (std::size_t i = types.size(); i-- > 0;) {
            if (types[i] != type) continue;
            types.erase(types.begin() + static_cast<std::ptrdiff_t>(i));
            if (i < persistent.size()) persistent.erase(persistent.begin() + static_cast<std::ptrdiff_t>(i));
            if (i < transient.size()) transient.erase(transient.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    void Push(const std::wstring& type, const Json::Value& p, Json::Value t)
    {
        types.push_back(type);
        persistent.push_back(p);
        ClearButtonKeys(t);
        transient.push_back(std::move(t));
    }
    void PopLast()
    {
        types.pop_back();
        if (!persistent.empty()) persistent.pop_back();
        if (!transient.empty()) transient.pop_back();
    }
};

ContentWindowHolder::Unit ContentWindowHolder::PersistentUnitOf(const Window& window) const
{
    return window ? window->GetPersistentDataUnit(0) : FindUnit(m_persistentDataId);
}

ContentWindowHolder::Unit ContentWindowHolder::TransientUnitOf(const Window& window) const
{
    return window ? window->GetTransientDataUnit(0) : FindUnit(m_transientDataId);
}

void ContentWindowHolder::ChangeCW(const std::wstring& type, const TextMap& params)
{
    const Window old = m_window;
    if (old) {
        if (const Unit unit = old->GetPersistentDataUnit(0);
            unit && !JsonGetBool(unit->GetData(), L"EnableChangeCW", true) && type != AlwaysAllowedType)
            return;
        TextMap asked = params;
        if (old->ChangeWindow(type, &asked)) return;
    }
    if (m_persistentDataId.empty()) CreateDataUnits(Json::Value());

    // What the old window's transient unit held under the button keys, for a failed creation.
    Json::Value keptButtonKeys(Json::objectValue);
    const Unit oldTransient = old ? old->GetTransientDataUnit(0) : Unit();
    if (old) {
        old->DoCommand(L"SaveParam", {});
        if (oldTransient) {
            Json::Value* data = oldTransient->Lock();
            if (data->isObject()) {
                for (const wchar_t* key : ButtonKeys)
                    if (data->isMember(key)) keptButtonKeys[key] = (*data)[key];
            }
            ClearButtonKeys(*data);
            oldTransient->Unlock();
        }
        DestroyLinkage(old);
    }

    // Undo gives the window left its data as it left it: the new window shares the persistent
    // unit and writes its own state into it as it is made (a multi-cycle window's charts their
    // cycles and their hidden panels). The old window's tear-down writes only the transient
    // unit, whose snapshot follows it.
    const Json::Value leftPersistent = old ? SnapshotOf(old->GetPersistentDataUnit(0)) : Json::Value();

    const Window created = CreateByService(type, CreationParams(params, true));
    if (!created) {
        // The old window stays as it was before the change began.
        if (!old) return;
        if (oldTransient) {
            Json::Value* data = oldTransient->Lock();
            if (data->isObject()) {
                for (const wchar_t* key : ButtonKeys) {
                    if (keptButtonKeys.isMember(key))
                        (*data)[key] = keptButtonKeys[key];
                    else
                        data->removeMember(key);
                }
            }
            oldTransient->Unlock();
        }
        CreateLinkage(m_linkageGroup, old);
        return;
    }
    created->SetPersistentDataID(m_persistentDataId);
    created->SetTransientDataID(m_transientDataId);
    m_window = created;
    ModifyWindowStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    CreateLinkage(m_linkageGroup, created);

    if (old) {
        History undo { m_undoTypes, m_undoPersistent, m_undoTransient };
        const std::wstring oldType = old->GetType();
        undo.Remove(oldType);
        undo.Remove(created->GetType());
        old->Show(false);
        old->PreDestroy({});
        undo.Push(oldType, leftPersistent, SnapshotOf(old->GetTransientDataUnit(0)));
        ClearRedo();
    }

    ApplyChangeParams(params);
    created->SetParent(m_pageWindow);
    created->Show(true);
    PlaceWindow();
    created->DoCommand(L"NewParam", {});
    ActivateWindow();
    TextMap told = params;
    created->ChangeWindow(type, &told);
    FocusWindowOrPage();
}

void ContentWindowHolder::ApplyChangeParams(const TextMap& params)
{
    const std::wstring* interrupt = Find(params, L"InterruptLinkage");
    const bool leavesGroup = interrupt && IsTrueText(*interrupt);
    const Unit unit = m_window->GetPersistentDataUnit(0);
    Json::Value* data = unit ? unit->Lock() : nullptr;
    if (data && TakesKeys(*data)) {
        if (const std::wstring* blocks = Find(params, L"Blocks")) {
            std::vector<std::wstring> ids;
            SplitText(*blocks, L",", ids, true);
            Json::Value list(Json::arrayValue);
            for (const std::wstring& id : ids) {
                Json::Value block(Json::objectValue);
                block[L"BlockID"] = id;
                list.append(block);
            }
            (*data)[L"Blocks"] = list;
        }
        for (const wchar_t* key : { L"ActiveBlock", L"ActiveStock" }) {
            if (const std::wstring* value = Find(params, key)) (*data)[key] = *value;
        }
        if (leavesGroup) (*data)[L"LinkageGroup"] = IsolatedGroup;
    }
    if (leavesGroup) {
        m_linkageGroup = IsolatedGroup;
        DestroyLinkage(m_window);
        CreateLinkage(IsolatedGroup, m_window);
    }
    if (data) unit->Unlock();
}

bool ContentWindowHolder::UndoCW(const TextMap& params)
{
    // A copy: the window's own undo may replace it in this holder while it runs.
    if (const Window window = m_window) {
        TextMap asked = params;
        if (window->UndoWindow(asked)) return true;
    }
    if (m_undoTypes.empty()) return false;
    StepHistory(params, { m_undoTypes, m_undoPersistent, m_undoTransient }, { m_redoTypes, m_redoPersistent, m_redoTransient },
                false);
    return true;
}

void ContentWindowHolder::RedoCW(const TextMap& params)
{
    if (const Window window = m_window) {
        TextMap asked = params;
        if (window->RedoWindow(asked)) return;
    }
    if (m_redoTypes.empty()) return;
    StepHistory(params, { m_redoTypes, m_redoPersistent, m_redoTransient }, { m_undoTypes, m_undoPersistent, m_undoTransient },
                true);
}

// Undo leaves the old window pre-destroyed before it unlinks it; redo unlinks first and hides
// it. A creation that fails leaves the cell empty with the lists stepped, so that the opposite
// step brings back the window that was left.
bool ContentWindowHolder::StepHistory(const TextMap& params, History from, History onto, bool isRedo)
{
    const Window old = m_window;
    Json::Value persistent, transient;
    if (old) {
        if (isRedo) DestroyLinkage(old);
        old->PreDestroy({});
        persistent = SnapshotOf(old->GetPersistentDataUnit(0));
        transient = SnapshotOf(old->GetTransientDataUnit(0));
        if (!isRedo) DestroyLinkage(old);
    }
    if (const Unit unit = PersistentUnitOf(old); unit && !from.persistent.empty()) unit->SetData(from.persistent.back());
    if (const Unit unit = TransientUnitOf(old); unit && !from.transient.empty()) unit->SetData(from.transient.back());
    m_window = {};

    const Window created = CreateByService(from.types.back(), CreationParams(params, true));
    if (created) {
        m_window = created;
        ModifyWindowStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
        created->SetParent(m_pageWindow);
        CreateLinkage(m_linkageGroup, created);
        if (created->GetTransientDataUnit(0))
            LoadWindowButtonImages();
        else
            UpdateMaxButton(false, false);
        // A cell without a button window is placed here: the button update places nothing.
        if (!m_maxButton || !::IsWindow(m_maxButton->GetSafeHwnd())) PlaceWindow();
        created->DoCommand(L"NewParam", {});
    }
    from.PopLast();
    if (created) {
        created->Show(true);
        const HWND own = created->GetHandle();
        if (::IsWindow(own)) ::BringWindowToTop(own);
        FocusWindowOrPage();
    }
    if (old) {
        if (isRedo) old->Show(false);
        const std::wstring oldType = old->GetType();
        onto.Remove(oldType);
        onto.Push(oldType, persistent, transient);
    }
    ActivateWindow();
    return static_cast<bool>(created);
}

void ContentWindowHolder::CycleCW()
{
    if (!m_window) return;
    TextMap asked;
    if (m_window->CycleWindow(asked)) return;
    const std::wstring type = m_window->GetType();
    std::wstring next;
    if (type == KLine) {
        next = m_rememberedReportType == OptionTReport || m_rememberedReportType == OptionStrategy ? m_rememberedReportType
                                                                                                 : std::wstring(Report);
    } else if (type == Trend || type == Tick) {
        next = KLine;
    } else if (type == OptionTReport || type == Report || type == L"ReportChart" || type == OptionStrategy) {
        m_rememberedReportType = type;
        const FrameOptionValues& options = FrameOptions::Values();
        next = options.trendFirst ? Trend : options.tickChartFirst ? Tick : KLine;
    }
    if (!next.empty()) ReplaceWindow({}, type, next);
}

void ContentWindowHolder::ReplaceWindow(const TextMap& params, const std::wstring& from, const std::wstring& to)
{
    PushUndoType(from);
    TextMap map = params;
    map[L"PersistentDataID"] = m_persistentDataId;
    map[L"TransientDataID"] = m_transientDataId;
    SaveAndDestroyWindow();
    CreateCW(to, map);
    // The window left was the active one when it was cycled (Enter, a report's double click):
    // its successor takes its place, as after a type change, so that the shortcut keys and
    // the other instructions on the active window reach it.
    ActivateWindow();
    FocusWindowOrPage();
}

// The first entry stays even when it is of the type.
void ContentWindowHolder::PushUndoType(const std::wstring& type)
{
    if (m_undoTypes.size() > 1)
        m_undoTypes.erase(std::remove(m_undoTypes.begin() + 1, m_undoTypes.end(), type), m_undoTypes.end());
    m_undoTypes.push_back(type);
    StoreUndoRedoLists();
}

void ContentWindowHolder::StoreUndoRedoLists()
{
    const Unit unit = m_window ? m_window->GetTransientDataUnit(0) : Unit();
    if (!unit) return;
    Json::Value* data = unit->Lock();
    if (TakesKeys(*data)) {
        (*data)[L"UndoCWList"] = Json::Value();
        for (const std::wstring& type : m_undoTypes) (*data)[L"UndoCWList"].append(type);
        (*data)[L"RedoCWList"] = Json::Value();
        for (const std::wstring& type : m_redoTypes) (*data)[L"RedoCWList"].append(type);
    }
    unit->Unlock();
}

void ContentWindowHolder::ClearRedo()
{
    m_redoTypes.clear();
    m_redoPersistent.clear();
    m_redoTransient.clear();
}
