/*
 * Keeps the screen records and the last created page id inside the global options tree, under
 * ScreenListKey. Each call looks up the option service; a write fetches the tree, changes the
 * screen part and hands the whole tree back. NextScreenPageIdOfOptions only computes an id: until
 * a caller passes it as lastCreatedId to StoreScreenList or AppendScreenRecord, the next call can
 * give the same one.
 */
#include "frame/screens/ScreenListStore.h"

#include "frame/screens/ScreenList.h"


#include "platform/crt.h"
#include "sdk/component/CGlobalOptionDataRef.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/json/json_helpers.h"
#include "sdk/json/writer.h"

namespace {

using Veko::Interface::GlobalOptionSvcI;

constexpr const wchar_t* LastCreatedKey = L"LastCreatedPageID";

Veko::Utility::Handle<GlobalOptionSvcI> ScreenListStoreOptionService()
{
    return Veko::Kernel::GetNamedService<GlobalOptionSvcI, L"GlobalOptionSvc">();
}

// "子窗口" of the tree, made an object (the tree too) when it is none.
Json::Value& ScreenOptionsOf(Json::Value& tree)
{
    // Member access needs an object, so any other kind of value is replaced and its content
    // dropped.
    if (!tree.isObject()) tree = Json::Value(Json::objectValue);
    Json::Value& screenOptions = tree[ScreenListKey];
    if (!screenOptions.isObject()) screenOptions = Json::Value(Json::objectValue);
    return screenOptions;
}

// Hands "子窗口" of a copy of the working tree to `change`, then stores the tree; false
// without the service.
template <class Change>
bool ChangeScreenOptions(Change change)
{
    const auto options = ScreenListStoreOptionService();
    if (!options) return false;
    Json::Value tree = options->GetOptions(Json::Value());
    // The callback edits the tree through a reference, so its changes are in place before the tree
    // is stored.
    change(ScreenOptionsOf(tree));
    options->SetOptions(tree, Json::Value());
    return true;
}

}  // namespace

Json::Value LoadScreenList()
{
    const auto options = ScreenListStoreOptionService();
    if (!options) return {};
    const auto reference = options->GetOptionDataRef(Json::Value());
    if (!reference || !reference->GetValue()) return {};
    const Json::Value& list = JsonGetMember(JsonGetMember(*reference->GetValue(), ScreenListKey), ScreenRecordsKey);
    // The list lives in data reached through the reference object, so the caller gets a copy that
    // outlasts it.
    return list.isArray() ? list : Json::Value();
}

bool StoreScreenList(const Json::Value& screens, std::optional<int> lastCreatedId)
{
    return ChangeScreenOptions([&](Json::Value& screenOptions) {
        // Anything but an array is stored as an empty list, so passing null clears the records.
        screenOptions[ScreenRecordsKey] = screens.isArray() ? screens : Json::Value(Json::arrayValue);
        // Without an id the stored one stays, so deleting or reordering records does not make old
        // ids available again.
        if (lastCreatedId) screenOptions[LastCreatedKey] = *lastCreatedId;
    });
}

Json::Value AppendScreenRecord(const Json::Value& record, std::optional<int> lastCreatedId)
{
    // Stays null when the service is absent, which tells the caller that nothing was added;
    // otherwise it receives the whole list, new record included.
    Json::Value stored;
    ChangeScreenOptions([&](Json::Value& screenOptions) {
        Json::Value& list = screenOptions[ScreenRecordsKey];
        if (!list.isArray()) list = Json::Value(Json::arrayValue);
        list.append(record);
        if (lastCreatedId) screenOptions[LastCreatedKey] = *lastCreatedId;
        stored = list;
    });
    return stored;
}

std::optional<int> NextScreenPageIdOfOptions()
{
    const auto options = ScreenListStoreOptionService();
    // An empty value makes numbering start just after the reserved ids.
    if (!options) return NextScreenPageId(Json::Value());
    const Json::Value tree = options->GetOptions(Json::Value());
    return NextScreenPageId(JsonGetMember(tree, ScreenListKey));
}

std::wstring CompactJsonText(const Json::Value& value)
{
    // FastWriter may end its text with a newline, which the loop below takes off.
    std::wstring text = Json::FastWriter().write(value);
    while (!text.empty() && text.back() == L'\n') text.pop_back();
    return text;
}

int PageIdOfText(const std::wstring& text) { return _wtoi(text.c_str()); }
