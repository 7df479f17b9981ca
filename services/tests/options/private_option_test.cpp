#include <gtest/gtest.h>

#include "InstallFixture.h"
#include "options/PrivateOptionSvc.h"

using Veko::Interface::PrivateOptionSvcI;
using Veko::Platform::PrivateOptionSvc;
using Veko::Utility::Handle;

namespace {

class PrivateOptions : public servicetest::InstallFixture {
protected:
    Handle<PrivateOptionSvcI> Start(const std::string& document)
    {
        Write(Cfg("PrivateCfg.json"), document);
        Handle<PrivateOptionSvc> service(new PrivateOptionSvc);
        service->OnStart();
        return service;
    }
};

}  // namespace

TEST_F(PrivateOptions, TypedReadsOfThePrivateCfgMember)
{
    const auto service = Start(R"({"PrivateCfg": {"k": 7, "on": true, "names": ["a", 2, "b"], "s": "t"}})");
    EXPECT_EQ(Handle<Veko::Interface::ServiceInterfaceI>(service.get())->GetName(),
              L"Veko.Platform.Service.PrivateOptionSvc");
    EXPECT_EQ(service->GetIntOption(L"k", 0, Json::Value()), 7);
    EXPECT_EQ(service->GetStringOption(L"k", L"d", Json::Value()), L"d");
    EXPECT_TRUE(service->GetBoolOption(L"on", false, Json::Value()));
    EXPECT_FALSE(service->GetBoolOption(L"k", false, Json::Value()));
    EXPECT_EQ(service->GetStringListOption(L"names", {}, Json::Value()), (std::vector<std::wstring> { L"a", L"b" }));
    EXPECT_EQ(service->GetStringOption(L"s", L"d", Json::Value()), L"t");
}

TEST_F(PrivateOptions, MissingKeysReadAsNullMembersAfterwards)
{
    const auto service = Start(R"({"PrivateCfg": {"k": 7}})");
    EXPECT_TRUE(service->GetBoolOption(L"gone", true, Json::Value()));
    EXPECT_EQ(service->GetOptions(Json::Value()), Parse(R"({"k": 7, "gone": null})"));
}

TEST_F(PrivateOptions, OtherShapesGiveDefaultsWithoutRaising)
{
    struct Case {
        const char* document;
        const char* options;
    };
    const Case cases[] = {
        { R"({"PrivateCfg": "text"})", R"("text")" },
        { R"({"PrivateCfg": [1]})", R"([1])" },
        { R"({"Other": {"k": 7}})", "null" },
        { R"([{"PrivateCfg": {"k": 7}}])", "null" },
        { R"({"PrivateCfg": )", "null" },
    };
    for (const Case& c : cases) {
        const auto service = Start(c.document);
        EXPECT_EQ(service->GetOptions(Json::Value()), Parse(c.options)) << c.document;
        EXPECT_EQ(service->GetIntOption(L"k", 3, Json::Value()), 3) << c.document;
        EXPECT_EQ(service->GetStringListOption(L"k", { L"d" }, Json::Value()), std::vector<std::wstring> { L"d" });
    }
}
