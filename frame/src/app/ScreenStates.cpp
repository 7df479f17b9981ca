// The frame application's part of the screen list: storing the screen windows' places.
#include "frame/app/ScreenStates.h"

#include "frame/app/CZRFrameApp.h"
#include "frame/screens/ScreenList.h"
#include "platform/crt.h"
#include "platform/winuser.h"
#include "sdk/component/CGlobalOptionDataRef.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/json/json_helpers.h"
#include "sdk/util/JsonGetters.h"

namespace {

using OptionService = Veko::Utility::Handle<Veko::Interface::GlobalOptionSvcI>;

OptionService Options() { return Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">(); }

void StoreState(Json::Value& entry, HWND window)
{
    entry[L"Show"] = ::IsWindowVisible(window) != FALSE;
    entry[L"Rect"] = WindowRectText(window);
}

// Runs `change` on the list of a copy of the options, then stores the copy.
template <class Change>
void ChangeScreenList(Change change)
{
    const OptionService options = Options();
    if (!options) return;
    Json::Value tree = options->GetOptions();
    if (!tree.isObject()) tree = Json::Value(Json::objectValue);
    Json::Value section = JsonGetValue(tree, ScreenListKey, Json::Value());
    Json::Value list = JsonGetValue(section, ScreenRecordsKey, Json::Value());
    if (list.isArray()) change(list);
    if (!section.isObject()) section = Json::Value(Json::objectValue);
    section[ScreenRecordsKey] = list;
    tree[ScreenListKey] = section;
    options->SetOptions(tree);
}

}  // namespace

std::wstring WindowRectText(HWND window)
{
    RECT r {};
    ::GetWindowRect(window, &r);
    return std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L"," + std::to_wstring(r.right) + L"," +
           std::to_wstring(r.bottom);
}

std::wstring GetScreenWindowRect(const std::wstring& screenId)
{
    const OptionService options = Options();
    if (!options) return {};
    const auto reference = options->GetOptionDataRef();
    const Json::Value* tree = reference ? reference->GetValue() : nullptr;
    if (!tree) return {};
    const Json::Value& list = JsonGetMember(JsonGetMember(*tree, ScreenListKey), ScreenRecordsKey);
    if (!list.isArray()) return {};
    for (const Json::Value& entry : list)
        if (JsonGetWString(entry, L"PageID", L"") == screenId) return JsonGetWString(entry, L"Rect", L"");
    return {};
}

void SaveScreenStatesOfFrameApp(const ScreenWindows& screens)
{
    if (CZRFrameApp* app = GetFrameApp()) app->SaveAllScreenStates(screens);
}

void CZRFrameApp::SaveScreenState(HWND window, int screenId)
{
    ChangeScreenList([&](Json::Value& list) {
        for (Json::Value& entry : list) {
            if (_wtoi(JsonGetWString(entry, L"PageID", L"").c_str()) != screenId) continue;
            if (entry.isObject()) StoreState(entry, window);
            return;
        }
    });
}

void CZRFrameApp::SaveAllScreenStates(const ScreenWindows& screens)
{
    ChangeScreenList([&](Json::Value& list) {
        for (const auto& [id, window] : screens) {
            if (!::IsWindow(window)) continue;
            for (Json::Value& entry : list) {
                if (JsonGetWString(entry, L"PageID", L"") != id) continue;
                if (entry.isObject()) StoreState(entry, window);
                break;
            }
        }
    });
}

int CZRFrameApp::GetLastCreatedScreenID()
{
    const OptionService options = Options();
    if (!options) return LastReservedScreenId;
    const auto reference = options->GetOptionDataRef();
    const Json::Value* tree = reference ? reference->GetValue() : nullptr;
    return tree ? JsonGetInt(JsonGetMember(*tree, ScreenListKey), L"LastCreatedPageID", LastReservedScreenId)
                : LastReservedScreenId;
}
