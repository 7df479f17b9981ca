#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "kernel/ComponentListXMLParser.h"
#include "kernel/ComponentXMLParser.h"
#include "platform/codec.h"

using Veko::Kernel::ComponentListXMLParser;
using Veko::Kernel::ComponentXMLParser;

namespace {

class ComponentXml : public testing::Test {
protected:
    ~ComponentXml() override { std::filesystem::remove(m_path); }

    std::wstring Write(const std::string& text)
    {
        std::ofstream(m_path, std::ios::binary) << text;
        return platform::Utf8ToWide(m_path.string());
    }

    std::filesystem::path m_path {
        std::filesystem::temp_directory_path() / ("veko_component_xml_" + std::to_string(getpid()) + ".xml")
    };
};

}  // namespace

TEST_F(ComponentXml, ListEntriesTakeTheAttributesOfTheirComponentAndTheNameAsWritten)
{
    ComponentListXMLParser list;
    EXPECT_TRUE(list.ParseFile(Write(R"(<Root version="2">
  <VekoComponents><VekoComponent><Name>Dropped</Name></VekoComponent></VekoComponents>
  <VekoComponents>
    <VekoComponent Dir="A" Identity="Id.A"><Name> A </Name><Name>A2</Name></VekoComponent>
    <VekoComponent Dir="B"/>
    <VekoComponent><Other>x</Other><Name>C&amp;</Name></VekoComponent>
    <Name>Stray</Name>
  </VekoComponents>
</Root>)")));
    EXPECT_EQ(list.GetVersion(), 2);
    const auto& entries = list.GetEntries();
    ASSERT_EQ(entries.size(), 3u) << "a new VekoComponents starts over; a component without Name adds none";
    EXPECT_EQ(entries[0].name, L" A ");
    EXPECT_EQ(entries[0].attributes.at(L"Identity"), L"Id.A");
    EXPECT_EQ(entries[1].name, L"A2");
    EXPECT_EQ(entries[1].attributes.at(L"Dir"), L"A");
    EXPECT_EQ(entries[2].name, L"C&");
    EXPECT_TRUE(entries[2].attributes.empty());
}

TEST_F(ComponentXml, ListVersionDefaultsToZeroAndAMalformedListKeepsWhatWasRead)
{
    ComponentListXMLParser list;
    EXPECT_FALSE(list.ParseFile(Write(
        "<Root><VekoComponents><VekoComponent><Name>One</Name></VekoComponent><VekoComponent><Name>Two</Name>")));
    EXPECT_EQ(list.GetVersion(), 0);
    ASSERT_EQ(list.GetEntries().size(), 2u);
    EXPECT_EQ(list.GetEntries()[1].name, L"Two");
}

TEST_F(ComponentXml, DescriptorChildElementsOverrideAttributes)
{
    ComponentXMLParser descriptor;
    EXPECT_TRUE(descriptor.ParseFile(Write(R"(<Root><VekoComponent Identity="Id" FileName="attr.dll" Level="3">
  <FileName>child.dll</FileName><Name>名字</Name><Identity>ignored</Identity>
</VekoComponent></Root>)")));
    const Json::Value& configuration = descriptor.GetConfiguration();
    EXPECT_EQ(configuration[L"Identity"], Json::Value(L"Id"));
    EXPECT_EQ(configuration[L"FileName"], Json::Value(L"child.dll"));
    EXPECT_EQ(configuration[L"Name"], Json::Value(L"名字"));
    EXPECT_EQ(configuration[L"Level"], Json::Value(L"3"));
}

TEST_F(ComponentXml, DescriptorWithoutAttributesOrComponentIsNull)
{
    ComponentXMLParser bare;
    bare.ParseFile(Write("<Root><VekoComponent/></Root>"));
    EXPECT_TRUE(bare.GetConfiguration().isNull());
    ComponentXMLParser none;
    none.ParseFile(Write("<Root><Other Identity=\"x\"/></Root>"));
    EXPECT_TRUE(none.GetConfiguration().isNull());
    ComponentXMLParser missing;
    EXPECT_FALSE(missing.ParseFile(L"/nonexistent/Component.xml"));
    EXPECT_TRUE(missing.GetConfiguration().isNull());
}
