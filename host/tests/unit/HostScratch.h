// A scratch installation tree for one test: <build>/tests/host_scratch/<test>/ (or <test>.2, ...
// while another run of the test holds that one) with bin/ and Cfg/, the program path pointed at
// bin/Veko while it lives.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/codec.h"
#include "platform/paths.h"
#include "veko_scratch_folder.h"

namespace hosttest {

namespace fs = std::filesystem;

class HostScratch {
public:
    HostScratch()
        : m_folder(fs::current_path() / "host_scratch", TestName())
        , m_root(m_folder.Path())
    {
        if (m_root.empty()) throw std::runtime_error("no scratch folder for " + TestName());
        fs::create_directories(m_root / "bin" / "Components");
        fs::create_directories(m_root / "Cfg");
        platform::SetProgramPathForTesting(platform::Utf8ToWide((m_root / "bin" / "Veko").string()));
    }
    ~HostScratch() { platform::SetProgramPathForTesting(L""); }
    HostScratch(const HostScratch&) = delete;
    HostScratch& operator=(const HostScratch&) = delete;

    // "Suite.Case" of the test that runs.
    static std::string TestName()
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        return std::string(info->test_suite_name()) + "." + info->name();
    }

    const fs::path& Root() const { return m_root; }
    std::wstring RootText() const { return platform::Utf8ToWide(m_root.string()); }

    void Write(const fs::path& relative, const std::string& bytes) const
    {
        fs::create_directories((m_root / relative).parent_path());
        std::ofstream(m_root / relative, std::ios::binary) << bytes;
    }

private:
    vekotest::ScratchFolder m_folder;
    fs::path m_root;
};

}  // namespace hosttest
