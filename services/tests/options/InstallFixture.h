// A scratch installation for the option and theme services: <root>/bin as the program folder,
// <root>/Cfg as the configuration folder, <root>/user as the user data folder, and a container
// whose normal message centre records what is posted.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../../sdk/tests/component/ComponentFakes.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/json/value.h"
#include "sdk/util/JsonConvert.h"

namespace servicetest {

namespace fs = std::filesystem;

class InstallFixture : public testing::Test {
protected:
    InstallFixture()
    {
        std::string pattern = (fs::temp_directory_path() / "veko-install-XXXXXX").string();
        m_root = mkdtemp(pattern.data());
        fs::create_directories(m_root / "bin");
        fs::create_directories(m_root / "Cfg" / "UICfg");
        platform::SetProgramFolderForTesting((m_root / "bin").wstring());
        m_container->RegisterService(NormalMsgCenterName, m_centre);
    }
    ~InstallFixture() override
    {
        platform::SetProgramFolderForTesting(L"");
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    fs::path Cfg(const std::string& relative) const { return m_root / "Cfg" / relative; }
    fs::path User(const std::string& relative) const { return m_root / "user" / relative; }
    std::wstring UserFolder() const { return (m_root / "user").wstring(); }

    static void Write(const fs::path& path, const std::string& text)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    static std::string ReadBytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static Json::Value Parse(const std::string& utf8) { return ParseJsonText(platform::Utf8ToWide(utf8)); }
    static Json::Value ReadJson(const fs::path& path) { return Parse(ReadBytes(path)); }

    // Payloads posted under the id, in order.
    std::vector<Json::Value> Posted(std::uint32_t msgId) const
    {
        std::vector<Json::Value> payloads;
        for (const auto& call : m_centre->calls) {
            if (call.msgId == msgId && call.operation.starts_with("Post")) payloads.push_back(call.payload);
        }
        return payloads;
    }

    fs::path m_root;
    Veko::Utility::Handle<componenttest::FakeContainer> m_container { new componenttest::FakeContainer };
    Veko::Utility::Handle<componenttest::RecordingMsgCenter> m_centre { new componenttest::RecordingMsgCenter };
    componenttest::ContainerGlobalScope m_scope { m_container.get() };
};

}  // namespace servicetest
