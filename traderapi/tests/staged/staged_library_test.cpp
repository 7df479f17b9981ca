// The staged library as a host outside the terminal meets it: opened by path, through its two
// exports only.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ThostFtdcTraderApi.h"
#include "../support/RecordingSpi.h"

namespace {

using traderapitest::RecordingSpi;

constexpr const char* kCreateSymbol = "_ZN19CThostFtdcTraderApi19CreateFtdcTraderApiEPKc";
constexpr const char* kVersionSymbol = "_ZN19CThostFtdcTraderApi13GetApiVersionEv";

// The DT_NEEDED entries of an ELF64 shared library.
std::vector<std::string> NeededLibraries(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> needed;
    if (bytes.size() < sizeof(Elf64_Ehdr)) return needed;
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(bytes.data());
    if (std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64) return needed;
    if (header->e_shoff + header->e_shnum * sizeof(Elf64_Shdr) > bytes.size()) return needed;
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(bytes.data() + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i) {
        if (sections[i].sh_type != SHT_DYNAMIC || sections[i].sh_link >= header->e_shnum) continue;
        const Elf64_Shdr& strings = sections[sections[i].sh_link];
        const auto* entries = reinterpret_cast<const Elf64_Dyn*>(bytes.data() + sections[i].sh_offset);
        const std::size_t count = sections[i].sh_size / sizeof(Elf64_Dyn);
        for (std::size_t e = 0; e < count && entries[e].d_tag != DT_NULL; ++e)
            if (entries[e].d_tag == DT_NEEDED) needed.emplace_back(bytes.data() + strings.sh_offset + entries[e].d_un.d_val);
    }
    return needed;
}

TEST(StagedTraderApiBridge, NeedsNoPlatformLayer)
{
    const auto needed = NeededLibraries(TRADERAPI_LIBRARY);
    ASSERT_FALSE(needed.empty());
    const std::vector<std::string> allowed { "libWinDataCollect.so", "libcrypto.so", "libz.so", "libstdc++.so", "libm.so",
                                             "libgcc_s.so", "libc.so", "ld-linux", "libasan.so", "libubsan.so", "libtsan.so" };
    for (const std::string& library : needed) {
        EXPECT_EQ(library.find("platform"), std::string::npos) << library;
        bool known = false;
        for (const std::string& prefix : allowed) known = known || library.rfind(prefix, 0) == 0;
        EXPECT_TRUE(known) << library;
    }
}

class StagedLibrary : public testing::Test {
protected:
    StagedLibrary() : m_handle(::dlopen(TRADERAPI_LIBRARY, RTLD_NOW | RTLD_LOCAL)) {}
    ~StagedLibrary() override
    {
        if (m_handle) ::dlclose(m_handle);
    }
    void* m_handle;
};

TEST_F(StagedLibrary, ExportsTheFactoryAndTheVersionOnly)
{
    ASSERT_NE(m_handle, nullptr) << ::dlerror();
    EXPECT_NE(::dlsym(m_handle, kCreateSymbol), nullptr);
    EXPECT_NE(::dlsym(m_handle, kVersionSymbol), nullptr);
    // Helpers of the bridge stay inside.
    EXPECT_EQ(::dlsym(m_handle, "_ZN4Veko9TraderApi9NextFieldEPKcPcm"), nullptr);
    EXPECT_EQ(::dlsym(m_handle, "_ZN4Veko9TraderApi17ParseFrontAddressEPKc"), nullptr);
    auto version = reinterpret_cast<const char* (*)()>(::dlsym(m_handle, kVersionSymbol));
    ASSERT_NE(version, nullptr);
    EXPECT_STREQ(version(), "v6.6.2_P11_SM_20230713 14:52:04");
}

TEST_F(StagedLibrary, HostGetsLocalAnswersThroughTheFactory)
{
    ASSERT_NE(m_handle, nullptr) << ::dlerror();
    auto create = reinterpret_cast<CThostFtdcTraderApi* (*)(const char*)>(::dlsym(m_handle, kCreateSymbol));
    ASSERT_NE(create, nullptr);
    CThostFtdcTraderApi* api = create("");
    ASSERT_NE(api, nullptr);
    RecordingSpi spi;
    api->RegisterSpi(&spi);
    api->Init();
    CThostFtdcQryTradingCodeField query {};
    std::strcpy(query.InvestorID, "880001");
    EXPECT_EQ(api->ReqQryTradingCode(&query, 11), 0);
    ASSERT_TRUE(spi.WaitForCalls(5));
    api->Release();
    const auto calls = spi.Calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_STREQ(calls[4].As<CThostFtdcTradingCodeField>().ExchangeID, "INE");
    EXPECT_STREQ(calls[4].As<CThostFtdcTradingCodeField>().ClientID, "880001");
    EXPECT_TRUE(calls[4].isLast);
}

}  // namespace
