#include "manage/shortcut/ShortcutStore.h"

#include <algorithm>
#include <utility>

#include "manage/shortcut/ShortcutFile.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/json_helpers.h"
#include "sdk/util/Folders.h"

namespace zrmanage {

ShortcutStore& ShortcutStore::Instance()
{
    // Never destroyed: menus and key handlers may still ask while the process ends.
    static ShortcutStore* const store = new ShortcutStore();
    return *store;
}

ShortcutStore::ShortcutStore() = default;

void ShortcutStore::LoadSchemeList(ShortcutListKind kind, const std::wstring& scheme)
{
    const Json::Value document = ReadSchemeDocument(scheme);
    std::wstring helpText = ShortcutText(document, L"ShortCut Help Notification");
    if (kind == ShortcutListKind::Key) {
        KeyListReading reading = ReadKeyEntries(JsonGetMember(document, KeyListMember));
        {
            Guard guard(m_lock);
            m_helpText = std::move(helpText);
            m_keyList.swap(reading.items);
            RebuildKeyTextsLocked();
        }
        for (const std::int32_t code : reading.screenCaptureKeys) RunScreenCapture(code);
        return;
    }
    const Json::Value& entries = JsonGetMember(document, SearchListMember);
    ShortcutList items = ReadSearchEntries(entries);
    Guard guard(m_lock);
    m_helpText = std::move(helpText);
    if (entries.isArray()) m_searchList.swap(items);
}

void ShortcutStore::SaveKeyList(const ShortcutList& items) { SaveList(ShortcutListKind::Key, items); }

void ShortcutStore::SaveSearchList(const ShortcutList& items) { SaveList(ShortcutListKind::Search, items); }

void ShortcutStore::SaveList(ShortcutListKind kind, const ShortcutList& items)
{
    const bool keys = kind == ShortcutListKind::Key;
    Guard guard(m_lock);
    if (keys) {
        m_keyList = items;
        RebuildKeyTextsLocked();
    } else {
        m_searchList = items;
    }

    // Only the user's copy is ever written: the installation's scheme stays as shipped.
    const std::wstring folder = UserDataFolder();
    if (folder.empty() || !CreateDirectoryPath(folder + L"/UICfg/")) {
        PostJsonMsg(Veko::Interface::MsgShortcutsChanged, Json::Value());
        return;
    }
    const std::wstring target = UserShortcutPath(folder);
    Json::Value document = ReadShortcutDocument(target);
    if (document.isNull()) document = ReadShortcutDocument(BuiltInShortcutPath());
    if (document.isNull()) document = Json::Value(Json::objectValue);
    document[keys ? KeyListMember : SearchListMember] = WriteEntries(items);
    Veko::Utility::WriteJsonFile(target, document, {});
    PostJsonMsg(Veko::Interface::MsgShortcutsChanged, Json::Value());
    LoadSchemeList(kind, CustomShortcutScheme);
}

void ShortcutStore::PutKeyShortcut(const ShortcutItem& item)
{
    if (item.Instruct == L"ScreenCapture") RunScreenCapture(item.KeyCode);
    Guard guard(m_lock);
    const auto same = std::find_if(m_keyList.begin(), m_keyList.end(),
                                   [&](const ShortcutItem& held) { return held.KeyCode == item.KeyCode; });
    if (same != m_keyList.end()) *same = item;
    else m_keyList.push_back(item);
    RebuildKeyTextsLocked();
}

void ShortcutStore::AddKeyShortcut(const wchar_t* instruct, std::int32_t keyCode, const TextMap& params,
                                   const TextMap& extra)
{
    if (!instruct || !*instruct || (keyCode & 0xFFFF) == 0) return;
    ShortcutItem item;
    item.KeyCode = keyCode;
    item.Instruct = instruct;
    item.InstructParam = params;
    item.InstructParamEx = extra;
    PutKeyShortcut(item);
}

void ShortcutStore::PutSearchShortcut(const ShortcutItem& item)
{
    Guard guard(m_lock);
    const auto same = std::find_if(m_searchList.begin(), m_searchList.end(), [&](const ShortcutItem& held) {
        return held.Text == item.Text && held.NameShow == item.NameShow;
    });
    if (same != m_searchList.end()) *same = item;
    else m_searchList.push_back(item);
}

bool ShortcutStore::FindByKey(std::uint32_t key, std::uint32_t modifiers, ShortcutItem& item) const
{
    const auto code = static_cast<std::int32_t>((modifiers << 16) | (key & 0xFFFF));
    Guard guard(m_lock);
    for (const ShortcutItem& held : m_keyList) {
        if (held.KeyCode != code) continue;
        item = held;
        return true;
    }
    return false;
}

ShortcutStore::ShortcutList ShortcutStore::CopyKeyList() const
{
    Guard guard(m_lock);
    return m_keyList;
}

ShortcutStore::ShortcutList ShortcutStore::CopySearchList() const
{
    Guard guard(m_lock);
    return m_searchList;
}

std::wstring ShortcutStore::FormatMenuText(const std::wstring& name, const std::wstring& defaultKeyText,
                                           const std::wstring& separator) const
{
    Guard guard(m_lock);
    const auto found = m_keyTexts.find(name);
    return name + separator + (found == m_keyTexts.end() ? defaultKeyText : found->second);
}

std::wstring ShortcutStore::GetKeyText(const std::wstring& name) const
{
    Guard guard(m_lock);
    const auto found = m_keyTexts.find(name);
    return found == m_keyTexts.end() ? std::wstring() : found->second;
}

std::wstring ShortcutStore::GetShortcutHelpNotification() const
{
    Guard guard(m_lock);
    return m_helpText;
}

void ShortcutStore::RebuildKeyTextsLocked()
{
    m_keyTexts.clear();
    for (const ShortcutItem& item : m_keyList) m_keyTexts[item.NameShow] = item.Text;
}

void ShortcutStore::RunScreenCapture(std::int32_t keyCode)
{
    if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
        instructions->Execute(L"SetScreenCapture", { { L"Key", std::to_wstring(keyCode) } }, {});
}

}  // namespace zrmanage
