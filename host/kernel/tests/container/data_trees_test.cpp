#include <gtest/gtest.h>

#include <thread>

#include "kernel/Container.h"
#include "kernel/JPathAddress.h"
#include "sdk/json/reader.h"

using Veko::Kernel::Container;
using Veko::Kernel::ParseJPathAddress;
using Veko::Utility::Handle;

namespace {

Json::Value Parse(const wchar_t* text)
{
    Json::Value value;
    Json::Reader().parse(text, value, false);
    return value;
}

}  // namespace

TEST(JPathAddress, PicksTheTreeAndTheMemberPath)
{
    struct Case {
        const wchar_t* address;
        int tree;
        const wchar_t* path;
    };
    const Case cases[] = {
        { L"jpath://KRLP/Veko/System", 1, L"/Veko/System" },
        { L"JPATH://KRLT/x", 2, L"/x" },
        { L"JpAtH://KRCU", 3, L"" },
        { L"jpath://krlp/x", 0, L"krlp/x" },
        { L"/KRLP/x", 1, L"/x" },
        { L"KRLT/x", 2, L"/x" },
        { L"KRLPX/y", 1, L"X/y" },
        { L"jpath:/KRLP/x", 0, L"jpath:/KRLP/x" },
        { L"jpath://", 0, L"" },
        { L"jpath:/", 0, L"jpath:/" },
        { L"", 0, L"" },
        { L"/", 0, L"" },
        { L"//KRLP", 0, L"/KRLP" },
        { L"KRL", 0, L"KRL" },
    };
    for (const Case& c : cases) {
        const auto parsed = ParseJPathAddress(c.address);
        EXPECT_EQ(parsed.tree, c.tree) << c.address;
        EXPECT_EQ(parsed.memberPath, c.path) << c.address;
    }
}

TEST(DataTrees, AWriteCreatesTheMissingObjectsAndReadsBack)
{
    Handle<Container> container(new Container);
    const std::wstring address = L"jpath://KRLT/Veko/System/Components/DataMgr/Version";
    EXPECT_TRUE(container->SetJPathValue(address, Json::Value(L"1.0.3.7")));
    EXPECT_EQ(container->GetJPathValue(address, Json::Value()), Json::Value(L"1.0.3.7"));
    EXPECT_EQ(container->GetJPathValue(L"jpath://KRLT", Json::Value()),
              Parse(LR"({"Veko":{"System":{"Components":{"DataMgr":{"Version":"1.0.3.7"}}}}})"));
    EXPECT_TRUE(container->GetJPathValue(L"jpath://KRLP", Json::Value(7)).isNull()) << "other trees stay null";
}

// Each case writes `value` to `write` on a fresh container, then reads `read` (default -1).
TEST(DataTrees, AddressesReachTheSameNodeAsTheirCanonicalForm)
{
    struct Case {
        const wchar_t* write;
        const wchar_t* read;
        Json::Value expected;
    };
    const Case cases[] = {
        { L"JPATH://KRLP/x", L"jpath://KRLP/x", Json::Value(5) },
        { L"jpath://krlp/x", L"jpath://KRLP/x", Json::Value(-1) },
        { L"jpath://krlp/x", L"krlp/x", Json::Value(5) },
        { L"jpath://krlp/x", L"jpath://?/krlp/x", Json::Value(-1) },
        { L"/KRLP/a/b", L"jpath://KRLP/a/b", Json::Value(5) },
        { L"KRLP/a/b", L"jpath://KRLP//a///b/", Json::Value(5) },
        { L"jpath://KRLP/JPATH:/a", L"jpath://KRLP/a", Json::Value(5) },
        { L"jpath://KRLP/jPaTh:/a", L"jpath://KRLP/JPATH:/a", Json::Value(5) },
        { L"jpath://KRLP/a/JPATH:", L"jpath://KRLP/a/JPATH:", Json::Value(5) },
        { L"jpath://KRLP/a", L"jpath://KRLT/a", Json::Value(-1) },
        { L"jpath://KRCU/a", L"KRCU/a", Json::Value(5) },
        { L"/", L"jpath://", Json::Value(5) },
        { L"", L"/", Json::Value(5) },
        { L"jpath://KRLP/a/b", L"jpath://KRLP/a/b/c", Json::Value(-1) },
        { L"jpath://KRLP/a", L"jpath://KRLP/\"a\"", Json::Value(-1) },
    };
    for (const Case& c : cases) {
        Handle<Container> container(new Container);
        EXPECT_TRUE(container->SetJPathValue(c.write, Json::Value(5))) << c.write;
        EXPECT_EQ(container->GetJPathValue(c.read, Json::Value(-1)), c.expected) << c.write << L" -> " << c.read;
    }
}

TEST(DataTrees, WritingBelowANumberRestructuresIt)
{
    Handle<Container> container(new Container);
    container->SetJPathValue(L"jpath://KRLT/a", Json::Value(5));
    Json::Value value(L"deep");
    EXPECT_TRUE(container->SetJPathValue(L"jpath://KRLT/a/b/c", std::move(value)));
    EXPECT_TRUE(value.isNull());
    EXPECT_EQ(container->GetJPathValue(L"jpath://KRLT", Json::Value()), Parse(LR"({"a":{"b":{"c":"deep"}}})"));
}

TEST(DataTrees, TheRootAddressReplacesAndReadsTheWholeTree)
{
    Handle<Container> container(new Container);
    EXPECT_TRUE(container->GetJPathValue(L"jpath://KRLP", Json::Value(1)).isNull());
    const Json::Value business = Parse(LR"({"Veko":{"System":{"Parameters":{"AllowMultiProcess":true}}}})");
    EXPECT_TRUE(container->SetJPathValue(L"jpath://KRLP", business));
    EXPECT_EQ(container->GetJPathValue(L"jpath://KRLP", Json::Value()), business);
    EXPECT_EQ(container->GetJPathValue(L"jpath://KRLP/Veko/System/Parameters/Relogin", Json::Value(L"default")),
              Json::Value(L"default"));
}

TEST(DataTrees, ReadsNeverCreateNodes)
{
    Handle<Container> container(new Container);
    container->SetJPathValue(L"jpath://KRLP/a", Json::Value(Json::objectValue));
    container->GetJPathValue(L"jpath://KRLP/a/b/c", Json::Value());
    container->GetJPathValue(L"jpath://KRLT/x", Json::Value());
    EXPECT_EQ(container->GetJPathValue(L"jpath://KRLP", Json::Value()), Parse(LR"({"a":{}})"));
    EXPECT_TRUE(container->GetJPathValue(L"jpath://KRLT", Json::Value(1)).isNull());
}

TEST(DataTrees, AddressOfTenThousandSegmentsWritesAndReadsBack)
{
    Handle<Container> container(new Container);
    std::wstring address = L"jpath://KRLT";
    for (int i = 0; i < 10'000; ++i) address += L"/s";
    EXPECT_TRUE(container->SetJPathValue(address, Json::Value(L"leaf")));
    EXPECT_EQ(container->GetJPathValue(address, Json::Value()), Json::Value(L"leaf"));
    EXPECT_TRUE(container->GetJPathValue(L"jpath://KRLT/s", Json::Value()).isObject());
}

TEST(DataTrees, NullValuesAreStoredAndDistinctFromMissingOnes)
{
    Handle<Container> container(new Container);
    EXPECT_TRUE(container->SetJPathValue(L"jpath://KRLT/flag", Json::Value()));
    EXPECT_TRUE(container->GetJPathValue(L"jpath://KRLT/flag", Json::Value(3)).isNull());
    EXPECT_EQ(container->GetJPathValue(L"jpath://KRLT/other", Json::Value(3)), Json::Value(3));
}

TEST(DataTrees, WritersOfDifferentTreesAndOfOneTreeDoNotCorruptEachOther)
{
    Handle<Container> container(new Container);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            const std::wstring root = (t % 2 ? L"jpath://KRLT/" : L"jpath://KRLP/") + std::to_wstring(t) + L"/";
            for (int i = 0; i < 500; ++i) {
                container->SetJPathValue(root + std::to_wstring(i), Json::Value(i));
                EXPECT_EQ(container->GetJPathValue(root + std::to_wstring(i), Json::Value(-1)), Json::Value(i));
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(container->GetJPathValue(L"jpath://KRLT/1", Json::Value()).size(), 500u);
    EXPECT_EQ(container->GetJPathValue(L"jpath://KRLP/2", Json::Value()).size(), 500u);
}
