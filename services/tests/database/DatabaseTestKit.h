// A database service on a scratch folder: <root>/bin is the program folder, <root>/user the
// user data folder, and a container whose normal centre holds posts until Deliver.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "../shellkit/ShellTestKit.h"
#include "../shellkit/TempFolder.h"
#include "database/DatabaseService.h"
#include "platform/codec.h"
#include "sdk/util/JsonConvert.h"

// Failures show values as their JSON text.
namespace Json {
inline void PrintTo(const Value& value, std::ostream* out) { *out << platform::WideToUtf8(value.toFastString()); }
}  // namespace Json

namespace databasetest {

namespace fs = std::filesystem;

using Veko::Interface::DatabaseI;
using Veko::Platform::DatabaseService;
using Veko::Utility::Handle;
using Veko::Utility::JsonDataUnit;

inline Json::Value Parse(const std::wstring& text) { return ParseJsonText(text); }

inline std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline Json::Value ReadJson(const fs::path& path) { return Parse(platform::Utf8ToWide(ReadBytes(path))); }

// Every file of a folder with its bytes, by name.
inline std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) files[entry.path().filename().string()] = ReadBytes(entry.path());
    return files;
}

class DatabaseFixture : public testing::Test {
protected:
    DatabaseFixture() { m_service = Start(); }
    ~DatabaseFixture() override { Stop(m_service); }

    Handle<DatabaseService> Start()
    {
        Handle<DatabaseService> service(new DatabaseService([this] { return UserFolder().wstring(); }));
        service->OnStart();
        return service;
    }
    static void Stop(const Handle<DatabaseService>& service)
    {
        if (service) service->OnStop();
    }
    // A new service over the same folders, as the next run of the program would have it.
    void Restart()
    {
        Stop(m_service);
        m_service = Start();
    }

    fs::path UserFolder() const { return m_install.Root() / "user"; }
    fs::path StorageFolder(const std::string& name) const { return UserFolder() / "Storage" / name; }

    // Posts of 10000002 so far, and delivers them.
    std::vector<Json::Value> Announcements() const
    {
        std::vector<Json::Value> bodies;
        for (const auto& message : m_kit.normal->log)
            if (message.operation == "Post" && message.msgId == 10000002) bodies.push_back(message.payload);
        return bodies;
    }
    void Deliver() { m_kit.normal->Deliver(); }

    // The file ID that `index` gives the unit, or empty.
    static std::string FileIdIn(const Json::Value& index, const std::wstring& unit)
    {
        for (const auto& id : index.getMemberNames())
            if (index[id] == Json::Value(unit)) return platform::WideToUtf8(id);
        return {};
    }
    // The same from a plain "Index.sdb".
    std::string FileIdOf(const std::string& database, const std::wstring& unit) const
    {
        return FileIdIn(ReadJson(StorageFolder(database) / "Index.sdb"), unit);
    }

    shellkit::InstallFolder m_install;
    shellkit::ContainerScope m_kit;
    Handle<DatabaseService> m_service;
};

}  // namespace databasetest
