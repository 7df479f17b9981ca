// The shortcut tests' installation: the staged platform services in a temporary installation,
// the installation's and the user's copy of the shortcut file written per test, a recording
// instruction provider, and a listener counting MsgShortcutsChanged.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "ManageInstallation.h"
#include "RecordingInstructions.h"
#include "manage/shortcut/ShortcutFile.h"
#include "manage/shortcut/ShortcutStore.h"
#include "platform/codec.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/core/Handle.h"
#include "sdk/json/reader.h"

namespace managetest {

namespace fs = std::filesystem;
using Veko::Interface::ShortcutItem;
using Veko::Interface::ShortcutList;
using zrmanage::ShortcutListKind;
using zrmanage::ShortcutStore;

inline std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline Json::Value ParseFile(const fs::path& path)
{
    Json::Value value;
    Json::Reader reader;
    reader.parse(platform::Utf8ToWide(FileBytes(path)), value);
    return value;
}

// Counts MsgShortcutsChanged; a sentinel message tells when what was posted before has come.
class ChangeListener : public Veko::Kernel::MsgHandler {
public:
    static constexpr std::uint32_t Sentinel = 10000855 + 7770000;

    void OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&) override
    {
        std::lock_guard lock(m_lock);
        (msgId == Veko::Interface::MsgShortcutsChanged ? m_changes : m_sentinels) += 1;
        m_arrived.notify_all();
    }
    // The changes once at least `count` came and a burst of sentinels posted after them was
    // delivered, so that a further change posted with them would have come as well.
    int Settled(int count)
    {
        std::unique_lock lock(m_lock);
        m_arrived.wait_for(lock, std::chrono::seconds(10), [&] { return m_changes >= count; });
        const int expected = m_sentinels + 20;
        lock.unlock();
        for (int i = 0; i < 20; ++i) PostJsonMsg(Sentinel, Json::Value());
        lock.lock();
        m_arrived.wait_for(lock, std::chrono::seconds(10), [&] { return m_sentinels >= expected; });
        return m_changes;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_arrived;
    int m_changes { 0 };
    int m_sentinels { 0 };
};

class ShortcutFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        builtIn = fs::path(platform::WideToUtf8(zrmanage::BuiltInShortcutPath()));
        shipped = FileBytes(builtIn);
        userFolder = fs::path(platform::WideToUtf8(zrmanage::UserDataFolder()));
        ASSERT_FALSE(userFolder.empty());
        userFile = userFolder / "UICfg" / "Shortcut.json";
        WriteUser("");
        recorder->Register();
        listener->AddMsg(Veko::Interface::MsgShortcutsChanged);
        listener->AddMsg(ChangeListener::Sentinel);
    }
    void TearDown() override
    {
        listener->RemoveAllMsgs();
        recorder->Unregister();
        WriteBytes(builtIn, shipped);
        WriteUser("");
    }

    // An empty copy stands for a missing one: the file cache keeps reading a file that was
    // deleted (as Windows would not let a file be deleted that the cache holds open).
    void WriteBuiltIn(const std::string& text) { WriteBytes(builtIn, text); }
    void WriteUser(const std::string& text) { WriteBytes(userFile, text); }

    // Both lists of the scheme into the store.
    static void Load(ShortcutStore& store, const std::wstring& scheme)
    {
        store.LoadSchemeList(ShortcutListKind::Key, scheme);
        store.LoadSchemeList(ShortcutListKind::Search, scheme);
    }

    fs::path builtIn;
    std::string shipped;
    fs::path userFolder;
    fs::path userFile;
    Veko::Utility::Handle<RecordingInstructions> recorder { new RecordingInstructions(
        { L"SetScreenCapture", L"CycleKLineTrend", L"UndoCW", L"ChangeCycle", L"SaveKeys" }) };
    Veko::Utility::Handle<ChangeListener> listener { new ChangeListener() };
};

// "text instruct" per item, in order.
inline std::vector<std::wstring> Entries(const ShortcutList& items)
{
    std::vector<std::wstring> entries;
    for (const ShortcutItem& item : items) entries.push_back(item.Text + L" " + item.Instruct);
    return entries;
}

}  // namespace managetest
