#include <gtest/gtest.h>

#include <string>

#include "FakeContainer.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/JPath.h"

namespace {

class JPath : public testing::Test {
protected:
    JPath()
    {
        m_container->tree[L"jpath://KRLP/int"] = 12;
        m_container->tree[L"jpath://KRLP/text12"] = L"12";
        m_container->tree[L"jpath://KRLP/big"] = 3000000000.0;
        m_container->tree[L"jpath://KRLP/bool"] = true;
        m_container->tree[L"jpath://KRLP/one"] = 1;
        m_container->tree[L"jpath://KRLP/textTrue"] = L"true";
        m_container->tree[L"jpath://KRLP/null"] = Json::Value();
        Veko::Kernel::g_container = m_container.get();
    }
    ~JPath() override { Veko::Kernel::g_container = nullptr; }

    Veko::Utility::Handle<kerneltest::FakeContainer> m_container { new kerneltest::FakeContainer };
};

}  // namespace

TEST_F(JPath, ValueReadsThroughTheContainerWithTheDefault)
{
    EXPECT_EQ(GetJPathValue(L"jpath://KRLP/int"), Json::Value(12));
    EXPECT_TRUE(GetJPathValue(L"jpath://KRLP/missing").isNull());
    EXPECT_EQ(GetJPathValue(L"jpath://KRLP/missing", Json::Value(L"d")), Json::Value(L"d"));
    EXPECT_EQ(GetJPathValue(L"jpath://KRLP/int", Json::Value(L"d")), Json::Value(12));

    Veko::Kernel::g_container = nullptr;
    EXPECT_TRUE(GetJPathValue(L"jpath://KRLP/int").isNull());
    EXPECT_EQ(GetJPathValue(L"jpath://KRLP/int", Json::Value(7)), Json::Value(7));
    EXPECT_EQ(GetJPathInt(L"jpath://KRLP/int", -1), -1);
    EXPECT_TRUE(GetJPathBool(L"jpath://KRLP/bool", true));
    EXPECT_FALSE(GetJPathBool(L"jpath://KRLP/bool"));
    EXPECT_EQ(GetJPathString(L"jpath://KRLP/text12", L"d"), L"d");
}

TEST_F(JPath, TypedReadsTakeOnlyTheirKind)
{
    struct Case {
        const wchar_t* address;
        int asInt;
        bool asBool;
        const wchar_t* asString;
    };
    const Case cases[] = {
        { L"jpath://KRLP/int", 12, false, L"d" },       { L"jpath://KRLP/text12", -1, false, L"12" },
        { L"jpath://KRLP/big", -1, false, L"d" },       { L"jpath://KRLP/bool", -1, true, L"d" },
        { L"jpath://KRLP/one", 1, false, L"d" },        { L"jpath://KRLP/textTrue", -1, false, L"true" },
        { L"jpath://KRLP/null", -1, false, L"d" },      { L"jpath://KRLP/missing", -1, false, L"d" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetJPathInt(c.address, -1), c.asInt) << c.address;
        EXPECT_EQ(GetJPathBool(c.address), c.asBool) << c.address;
        EXPECT_TRUE(GetJPathBool(c.address, true)) << c.address;
        EXPECT_EQ(GetJPathString(c.address, L"d"), c.asString) << c.address;
    }
    m_container->tree[L"jpath://KRLP/false"] = false;
    EXPECT_FALSE(GetJPathBool(L"jpath://KRLP/false", true));
}

TEST_F(JPath, TypedWritesStoreTheirKindAndNeedAContainer)
{
    SetJPathInt(L"jpath://KRLT/n", 5);
    SetJPathBool(L"jpath://KRLT/b", true);
    SetJPathString(L"jpath://KRLT/s", L"甲");
    EXPECT_EQ(m_container->tree.at(L"jpath://KRLT/n"), Json::Value(5));
    EXPECT_EQ(m_container->tree.at(L"jpath://KRLT/b"), Json::Value(true));
    EXPECT_EQ(m_container->tree.at(L"jpath://KRLT/s"), Json::Value(L"甲"));
    EXPECT_TRUE(m_container->tree.at(L"jpath://KRLT/n").isInt());

    Veko::Kernel::g_container = nullptr;
    const auto before = m_container->tree.size();
    SetJPathInt(L"jpath://KRLT/other", 1);
    EXPECT_EQ(m_container->tree.size(), before);
}
