// What the strategy platform's tests share: a kernel container with its message centres for
// a whole program (the manager's notices go through it; a program registers it once), an
// installation folder of a test's
// own with its catalogue and period files, and strategies and factories that record what the
// platform asks of them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "MessageLog.h"
#include "kernel/Container.h"
#include "manage/strategy/StrategyManager.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "sdk/component/StrategyI.h"
#include "sdk/core/Handle.h"
#include "sdk/json/reader.h"
#include "sdk/kernel/ContainerAccess.h"
#include "veko_scratch_folder.h"

namespace strategytest {

namespace fs = std::filesystem;
using managetest::MessageLog;
using Veko::Strategy::StrategyManager;

// One running container for the program, this library's container while it runs.
class KernelEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        Json::Value configuration(Json::objectValue);
        configuration[L"ComponentListFile"] = L"NoSuchList.xml";
        m_container = Veko::Utility::Handle<Veko::Kernel::Container>(new Veko::Kernel::Container(configuration));
        m_previous = Veko::Kernel::ExchangeContainer(m_container.get());
        m_container->Start();
    }
    void TearDown() override
    {
        m_container->Stop();
        GetNormalMsgCenter();
        GetHPMsgCenter();
        Veko::Kernel::ExchangeContainer(m_previous);
        m_container = {};
    }

private:
    Veko::Utility::Handle<Veko::Kernel::Container> m_container;
    Veko::Interface::ContainerI* m_previous { nullptr };
};

inline std::wstring Wide(const fs::path& path) { return platform::Utf8ToWide(path.string()); }

inline Json::Value Parse(const std::wstring& text)
{
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

inline void WriteJson(const fs::path& path, const Json::Value& value)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << platform::WideToUtf8(value.toStyledString());
}

inline void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A catalogue item of the file's shape.
inline Json::Value CatalogueItem(const std::wstring& name, int index, int type = 0, int fileType = 0,
                                 const std::wstring& fileName = L"")
{
    Json::Value item(Json::objectValue);
    item[L"Name"] = name;
    item[L"Index"] = index;
    item[L"Type"] = type;
    item[L"FileType"] = fileType;
    item[L"FileName"] = fileName;
    return item;
}

inline Json::Value CatalogueGroup(const std::wstring& name, std::vector<Json::Value> items)
{
    Json::Value group(Json::objectValue);
    group[L"GroupName"] = name;
    Json::Value& list = group[L"StgyItems"] = Json::Value(Json::arrayValue);
    for (Json::Value& item : items) list.append(std::move(item));
    return group;
}

inline Json::Value Catalogue(std::vector<Json::Value> groups)
{
    Json::Value file(Json::objectValue);
    Json::Value& list = file[L"StgyGroupList"] = Json::Value(Json::arrayValue);
    for (Json::Value& group : groups) list.append(std::move(group));
    return file;
}

// A test's installation: <scratch>/bin is the program folder, <scratch>/Cfg/Strategy holds
// the catalogue and the periods. Each gets a folder of its own: the process's file cache keeps
// what it read by path.
class StrategyFolder {
public:
    explicit StrategyFolder(const std::string& name)
        : m_scratch(fs::current_path(), "strategy_" + name + "_" + std::to_string(++s_made))
    {
        fs::create_directories(Bin());
        platform::SetProgramFolderForTesting(Wide(Bin()));
    }
    ~StrategyFolder() { platform::SetProgramFolderForTesting(L""); }

    const fs::path& Root() const { return m_scratch.Path(); }
    fs::path Bin() const { return Root() / "bin"; }
    fs::path StrategyCfg() const { return Root() / "Cfg" / "Strategy"; }
    void WriteCatalogue(const Json::Value& file) const { WriteJson(StrategyCfg() / "stgyCfg.json", file); }
    void WritePeriods(const Json::Value& file) const { WriteJson(StrategyCfg() / "periodcfg.json", file); }

private:
    inline static int s_made { 0 };
    vekotest::ScratchFolder m_scratch;
};

// What a test strategy was asked, shared by every strategy its factory made.
struct StrategyCalls {
    std::atomic<int> created { 0 };
    std::atomic<int> initialized { 0 };
    std::atomic<int> started { 0 };
    std::atomic<int> stopped { 0 };
    std::atomic<int> messages { 0 };
    std::atomic<int> destroyed { 0 };
    std::atomic<std::int32_t> startAnswer { 0 };
    std::function<void(const Veko::Strategy::TMsgParam&, Veko::Strategy::StrategyInstI*)> onMessage;
};

class RecordingStrategy : public Veko::Strategy::StrategyI {
public:
    explicit RecordingStrategy(std::shared_ptr<StrategyCalls> calls) : m_calls(std::move(calls)) {}

    void SetStrategyInst(Veko::Strategy::StrategyInstI* instance) override { m_instance = instance; }
    Veko::Strategy::StrategyInstI* GetStrategyInst() override { return m_instance; }
    std::int32_t OnInitialize(const Json::Value&) override { return ++m_calls->initialized, 0; }
    std::int32_t OnDestroy(const Json::Value&) override { return ++m_calls->destroyed, 0; }
    std::int32_t OnStart(const Json::Value&) override { return ++m_calls->started, m_calls->startAnswer.load(); }
    std::int32_t OnStop(const Json::Value&) override { return ++m_calls->stopped, 0; }
    std::int32_t OnMsg(const Veko::Strategy::TMsgParam& message) override
    {
        ++m_calls->messages;
        if (m_calls->onMessage) m_calls->onMessage(message, m_instance);
        return 0;
    }

private:
    std::shared_ptr<StrategyCalls> m_calls;
    Veko::Strategy::StrategyInstI* m_instance { nullptr };
};

class RecordingFactory : public Veko::Strategy::StrategyFactoryI {
public:
    explicit RecordingFactory(std::shared_ptr<StrategyCalls> calls) : m_calls(std::move(calls)) {}
    std::shared_ptr<Veko::Strategy::StrategyI> Create(const Json::Value&) override
    {
        ++m_calls->created;
        return std::make_shared<RecordingStrategy>(m_calls);
    }

private:
    std::shared_ptr<StrategyCalls> m_calls;
};

// Registers a recording factory under the name; the calls it will record.
inline std::shared_ptr<StrategyCalls> RegisterRecording(StrategyManager& manager, const std::wstring& name)
{
    auto calls = std::make_shared<StrategyCalls>();
    manager.RegisterStrategyFactory(name, std::make_shared<RecordingFactory>(calls));
    return calls;
}

// A log of the instance notices, registered while it lives. The centre delivers on several
// workers, so notices of one instance may come in any order: they are compared sorted.
class NoticeLog {
public:
    NoticeLog() : m_log(new MessageLog({ 58007168, 58007169, 58007170, 58007171, 10000314, 10000315 })) {}
    ~NoticeLog() { m_log->RemoveAllMsgs(); }

    // Every notice so far, once the centre delivered what was posted before the call.
    std::vector<MessageLog::Message> All() { return m_log->Settled(); }
    // The ids of the notices for the instance, sorted, once `count` of them came (or at the
    // deadline) and the centre delivered what was posted before.
    std::vector<std::uint32_t> For(const std::wstring& stgyId, std::size_t count)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::vector<std::uint32_t> ids;
        do {
            ids.clear();
            for (const auto& message : m_log->Settled())
                if (message.payload[L"StgyId"].asString() == stgyId) ids.push_back(message.id);
        } while (ids.size() < count && std::chrono::steady_clock::now() < until);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // How many notices of the id came, once `atLeast` came (or at the deadline) and the centre
    // delivered what was posted before.
    std::size_t Count(std::uint32_t msgId, std::size_t atLeast)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::size_t count = 0;
        do {
            const auto all = All();
            count = static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [&](const auto& m) { return m.id == msgId; }));
        } while (count < atLeast && std::chrono::steady_clock::now() < until);
        return count;
    }

private:
    Veko::Utility::Handle<MessageLog> m_log;
};

}  // namespace strategytest
