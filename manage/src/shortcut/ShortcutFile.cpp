#include "manage/shortcut/ShortcutFile.h"

#include <map>
#include <unordered_map>
#include <utility>

#include "platform/codec.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/json_helpers.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/ui/ShortcutText.h"
#include "sdk/util/JsonMerge.h"

namespace zrmanage {

namespace {

using Veko::Interface::ShortcutItem;
using Veko::Interface::ShortcutList;
using TextMap = std::map<std::wstring, std::wstring>;

constexpr const wchar_t* ShortcutFileName = L"/UICfg/Shortcut.json";
constexpr const wchar_t* VersionMember = L"LatestVersion";

// An object's members as texts; a member that is not a string keeps an empty text.
TextMap TextMembers(const Json::Value& object, const wchar_t* skipped = nullptr)
{
    TextMap texts;
    if (!object.isObject()) return texts;
    for (auto it = object.begin(); it != object.end(); ++it) {
        std::wstring name = it.name();
        if (skipped && name == skipped) continue;
        texts.emplace(std::move(name), it->isString() ? it->asString() : std::wstring());
    }
    return texts;
}

Json::Value TextObject(const TextMap& texts)
{
    if (texts.empty()) return Json::Value();
    Json::Value object(Json::objectValue);
    for (const auto& [name, text] : texts) object[name] = text;
    return object;
}

// Elements of an array, or member values of an object, in order.
template <class F>
void ForEachElement(const Json::Value& list, const F& visit)
{
    if (!list.isArray() && !list.isObject()) return;
    for (auto it = list.begin(); it != list.end(); ++it) visit(*it);
}

bool IsCustomCycleEntry(const Json::Value& entry)
{
    const Json::Value& extra = JsonGetMember(entry, L"instruct paramEx");
    return !extra.isNull() && ShortcutText(extra, L"CustomCycle") == L"1";
}

// Versions order as their UTF-16 units do, a proper prefix first.
bool VersionBefore(const std::wstring& version, const std::wstring& other)
{
    return platform::WideToUtf16(version) < platform::WideToUtf16(other);
}

Json::Value EscEntry()
{
    Json::Value entry(Json::objectValue);
    entry[L"text"] = L"Esc";
    entry[L"name show"] = L"后退";
    entry[L"instruct"] = L"UndoCW";
    return entry;
}

}  // namespace

bool IsBuiltInShortcutScheme(const std::wstring& scheme)
{
    return scheme == SystemShortcutScheme || scheme == SpareShortcutScheme;
}

std::wstring BuiltInShortcutPath() { return GetCfgFolder() + ShortcutFileName; }

std::wstring UserDataFolder()
{
    const auto users = Veko::Kernel::GetNamedService<Veko::Interface::UserMgrSvcI, L"UserMgrSvc">();
    return users ? users->GetUserDataPathFor(users->GetUserInfo(), Json::Value()) : std::wstring();
}

std::wstring UserShortcutPath(const std::wstring& userFolder) { return userFolder + ShortcutFileName; }

Json::Value ReadShortcutDocument(const std::wstring& path)
{
    Json::Value document = Veko::Utility::ReadJsonFile(path, {});
    return document.isObject() ? document : Json::Value();
}

Json::Value ReadSchemeDocument(const std::wstring& scheme)
{
    Json::Value working;
    if (const std::wstring folder = UserDataFolder(); !folder.empty())
        working = ReadShortcutDocument(UserShortcutPath(folder));
    const Json::Value builtIn = ReadShortcutDocument(BuiltInShortcutPath());
    if (working.isNull()) working = builtIn;

    if (IsBuiltInShortcutScheme(scheme)) {
        const Json::Value kept = JsonGetMember(working, SearchListMember);
        working = builtIn;
        ForEachElement(kept, [&](const Json::Value& entry) {
            if (!IsCustomCycleEntry(entry)) return;
            Json::Value& list = working[SearchListMember];
            if (!list.isArray()) list = Json::Value(Json::arrayValue);
            list.append(entry);
        });
    }

    const std::wstring builtInVersion = ShortcutText(builtIn, VersionMember);
    if (VersionBefore(ShortcutText(working, VersionMember), builtInVersion)) {
        const Json::Value& replace = JsonGetMember(builtIn, L"Replace");
        if (replace.isObject()) working = MergeJsonValues(replace, working);
        working[VersionMember] = builtInVersion;
    }
    return working;
}

std::wstring ShortcutText(const Json::Value& object, const wchar_t* key)
{
    const Json::Value& member = JsonGetMember(object, key);
    return member.isString() ? member.asString() : std::wstring();
}

KeyListReading ReadKeyEntries(const Json::Value& entries)
{
    KeyListReading reading;
    std::unordered_map<std::int32_t, std::size_t> positions;
    const auto take = [&](const Json::Value& entry) {
        ShortcutItem item;
        item.Instruct = ShortcutText(entry, L"instruct");
        if (!item.Instruct.empty()) item.NameShow = ShortcutText(entry, L"name show");
        item.Text = ShortcutText(entry, L"text");
        item.InstructParamEx = TextMembers(JsonGetMember(entry, L"instruct paramEx"));
        int answer = ParseShortcutKeyText(item.Text, item);
        if (answer == ShortcutKeyDigit) {
            // The keypad's twin of a digit is not bound: the item keeps the main key.
            std::int32_t keypad = 0;
            answer = ParseShortcutKeyTextAlt(item.Text, item, keypad);
        }
        if (answer == ShortcutKeyUnread || item.Instruct.empty()) return;
        // "instruct" is the entry's own; its parameters never carry it.
        item.InstructParam = TextMembers(JsonGetMember(entry, L"instruct param"), L"instruct");
        if (item.Instruct == L"ScreenCapture") reading.screenCaptureKeys.push_back(item.KeyCode);
        const auto [at, added] = positions.try_emplace(item.KeyCode, reading.items.size());
        if (added) reading.items.push_back(std::move(item));
        else reading.items[at->second] = std::move(item);
    };
    if (entries.isArray()) ForEachElement(entries, take);
    take(EscEntry());
    return reading;
}

ShortcutList ReadSearchEntries(const Json::Value& entries)
{
    ShortcutList items;
    std::map<std::pair<std::wstring, std::wstring>, std::size_t> positions;
    if (!entries.isArray()) return items;
    ForEachElement(entries, [&](const Json::Value& entry) {
        ShortcutItem item;
        item.Instruct = ShortcutText(entry, L"instruct");
        if (!item.Instruct.empty()) item.NameShow = ShortcutText(entry, L"name show");
        if (!item.NameShow.empty()) item.Text = ShortcutText(entry, L"text");
        item.InstructParam = TextMembers(JsonGetMember(entry, L"instruct param"));
        item.InstructParamEx = TextMembers(JsonGetMember(entry, L"instruct paramEx"));
        const auto [at, added] = positions.try_emplace({ item.Text, item.NameShow }, items.size());
        if (added) items.push_back(std::move(item));
        else items[at->second] = std::move(item);
    });
    return items;
}

Json::Value WriteEntries(const ShortcutList& items)
{
    Json::Value entries(Json::arrayValue);
    for (const ShortcutItem& item : items) {
        Json::Value entry(Json::objectValue);
        entry[L"text"] = item.Text;
        entry[L"name show"] = item.NameShow;
        entry[L"instruct"] = item.Instruct;
        entry[L"instruct param"] = TextObject(item.InstructParam);
        entry[L"instruct paramEx"] = TextObject(item.InstructParamEx);
        entries.append(std::move(entry));
    }
    return entries;
}

}  // namespace zrmanage
