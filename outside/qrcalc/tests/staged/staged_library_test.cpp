// The staged library as the components load it: the shipped catalogue from the installation's
// Cfg/Index, and only CalcInterface and its records shown.
#include "qrcalc/CalcInterface.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "platform/codec.h"

namespace staged_library_test {

std::string StagedIndexFolder()
{
    const char* stage = std::getenv("VEKO_STAGE_DIR");
    return std::string(stage ? stage : "") + "/Cfg/Index";
}

TEST(StagedQRCalc, TheShippedCatalogueLoadsWhole)
{
    ASSERT_EQ(CalcInterface::Init(30000, StagedIndexFolder().c_str(), "", 0, 4), 1);
    const int count = CalcInterface::GetIndexCount();
    EXPECT_EQ(count, 17);
    EXPECT_EQ(CalcInterface::GetIndexInfo(0), nullptr);
    std::set<std::string> names;
    for (int n = 1; n <= count; ++n) {
        const tag_INDEXINFO* record = CalcInterface::GetIndexInfo(n);
        ASSERT_NE(record, nullptr) << n;
        EXPECT_EQ(int { record->id }, n);
        EXPECT_EQ(int { record->listed }, 1);
        EXPECT_LT(int { record->group }, CalcInterface::GetGroupNum(1));
        names.insert(record->name);
    }
    for (const char* name : { "K", "BAR", "CLOSE", "MA", "BBI", "BBIBOLL", "BOLL", "DKX", "VOL", "AMOUNT", "MACD", "KDJ",
                              "RSI", "WR", "DMA", "DMI", "ASI" })
        EXPECT_TRUE(names.count(name)) << name;
    EXPECT_FALSE(names.count("TWR"));
    EXPECT_FALSE(names.count(platform::WideToGbk(L"套利分析")));
    // The main-chart indicators are in group 0; the price in place of the K-line is place 3.
    EXPECT_EQ(int { CalcInterface::GetIndexInfo("K")->group }, 0);
    EXPECT_EQ(int { CalcInterface::GetIndexInfo("K")->place }, 3);
    EXPECT_EQ(int { CalcInterface::GetIndexInfo("MA")->place }, 2);
    EXPECT_EQ(int { CalcInterface::GetIndexInfo("MACD")->place }, 1);
    EXPECT_NE(int { CalcInterface::GetIndexInfo("MACD")->group }, 0);
    EXPECT_EQ(int { CalcInterface::GetIndexInfo("MACD")->paramCount }, 3);
}

TEST(StagedQRCalc, OnlyTheInterfaceIsShown)
{
    void* library = ::dlopen(QRCALC_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    EXPECT_NE(::dlsym(library, "_ZN13CalcInterface13GetIndexCountEv"), nullptr);
    EXPECT_NE(::dlsym(library, "_ZN13CalcInterface4InitEiPKcS1_im"), nullptr);
    // The catalogue, the compiler and the platform layer stay inside.
    EXPECT_EQ(::dlsym(library, "_ZN6qrcalc17ProcessCatalogueEv"), nullptr);
    EXPECT_EQ(::dlsym(library, "_ZN6qrcalc7CompileESt17basic_string_viewIcSt11char_traitsIcEERKNS_14CompileOptionsE"), nullptr);
    ::dlclose(library);
}

}  // namespace staged_library_test
