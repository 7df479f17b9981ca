/*
 * Helpers for trade content windows: passing on data IDs and button image names, reading the
 * engine's lock value, and emptying a menu while a lock window is visible.
 */
#include "dialogs/TradeContentSteps.h"

#include "common/SdkNames.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/window/ContentWindow.h"

namespace zrctrls {

namespace {

// An empty value counts as absent. The pointer leads into the map, so it is good only while the
// entry stays unchanged.
const std::wstring* NonEmpty(const std::map<std::wstring, std::wstring>& params, const wchar_t* key)
{
    const auto found = params.find(key);
    return found != params.end() && !found->second.empty() ? &found->second : nullptr;
}

}  // namespace

void TakeTradeWindowParams(Veko::Kernel::ContentWindow& window, const std::map<std::wstring, std::wstring>& params,
                           const wchar_t* group)
{
    if (const std::wstring* id = NonEmpty(params, L"PersistentDataID")) window.SetPersistentDataID(*id);
    if (const std::wstring* id = NonEmpty(params, L"TransientDataID")) window.SetTransientDataID(*id);
    // From Lock on, each way out must unlock the unit.
    const auto unit = window.GetTransientDataUnit(0);
    if (!unit) return;
    Json::Value* data = unit->Lock();
    // A unit that holds something else than an object keeps it.
    if (!data->isObject() && !data->isNull()) {
        unit->Unlock();
        return;
    }
    (*data)[L"MaxBtnImagePath"] = group;
    (*data)[L"MaxBtnImageName"] = L"固定最大化按钮";
    (*data)[L"RestoreBtnImagePath"] = group;
    (*data)[L"RestoreBtnImageName"] = L"固定还原按钮";
    unit->Unlock();
}

// No value means there is no engine; 0 is also the answer when the property call leaves `lock`
// unset.
std::optional<int> TradeLock()
{
    const auto engine = GetVKTEngine();
    if (!engine) return std::nullopt;
    int lock = 0;
    engine->GetProperty(L"Lock", &lock);
    return lock;
}

// Works on a copy, so the caller's rows stay as they are while the menu itself is emptied in
// place.
std::shared_ptr<Veko::Interface::ContentWindowI::MenuRows> MenuRowsUnlessLocked(
    HWND lockWindow, HMENU menu, const Veko::Interface::ContentWindowI::MenuRows& rows)
{
    auto result = std::make_shared<Veko::Interface::ContentWindowI::MenuRows>(rows);
    if (!lockWindow || !::IsWindowVisible(lockWindow)) return result;
    if (menu)
        for (int i = ::GetMenuItemCount(menu) - 1; i >= 0; --i) ::DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
    result->clear();
    return result;
}

}  // namespace zrctrls
