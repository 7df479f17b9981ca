// A scratch installation tree for one test: <build>/tests/host_scratch/<test>/ with bin/ and
// Cfg/, the program path pointed at bin/Veko while it lives.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/codec.h"
#include "platform/paths.h"

namespace hosttest {

namespace fs = std::filesystem;

class HostScratch {
public:
    HostScratch()
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        m_root = fs::current_path() / "host_scratch" / (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root / "bin" / "Components");
        fs::create_directories(m_root / "Cfg");
        platform::SetProgramPathForTesting(platform::Utf8ToWide((m_root / "bin" / "Veko").string()));
    }
    ~HostScratch() { platform::SetProgramPathForTesting(L""); }
    HostScratch(const HostScratch&) = delete;
    HostScratch& operator=(const HostScratch&) = delete;

    const fs::path& Root() const { return m_root; }
    std::wstring RootText() const { return platform::Utf8ToWide(m_root.string()); }

    void Write(const fs::path& relative, const std::string& bytes) const
    {
        fs::create_directories((m_root / relative).parent_path());
        std::ofstream(m_root / relative, std::ios::binary) << bytes;
    }

private:
    fs::path m_root;
};

}  // namespace hosttest
