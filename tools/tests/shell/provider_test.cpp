// The content-window provider: the published types, which types it makes through which slot,
// and the addresses it writes into a web window's data unit.
#include "ToolsStage.h"

#include "sdk/data/JsonDataUnit.h"
#include "sdk/window/ContentWindow.h"
#include "tools/shell/ZRToolsCW.h"

namespace {

using toolstest::Handle;
using Veko::Interface::ContentWindowParams;

// Which slot made a window, and with what.
struct Made {
    // Names the maker that ran, since the windows themselves are all of one plain type.
    std::wstring slot;
    // A copy, so it can be compared after the caller's parameters are gone.
    ContentWindowParams params;
};
// Shared by all the makers and kept outside the fixture, because they are free functions. It has
// to be cleared before a test counts its entries.
std::vector<Made> g_made;

// The slot name is a template argument, so each slot gets its own function with the same
// signature. The argument has to be a named array with static storage, as below, since a string
// literal is not allowed there.
template <const wchar_t* Slot>
Veko::Kernel::ContentWindow* MakePlain(const ContentWindowParams& params)
{
    g_made.push_back({ Slot, params });
    return new Veko::Kernel::ContentWindow();
}
constexpr wchar_t LogUISlot[] = L"logUI";
constexpr wchar_t LogUI6Slot[] = L"logUI6";
constexpr wchar_t WebSlot[] = L"web";
constexpr wchar_t CefWebSlot[] = L"cefWeb";

class ProviderStage : public toolstest::ToolsStage {
protected:
    ProviderStage()
    {
        g_made.clear();
        // Takes the current makers and replaces the four window slots, leaving the others as the
        // stage set them.
        zrtools::ToolsMakers makers = zrtools::GetToolsMakers();
        makers.logUI = &MakePlain<LogUISlot>;
        makers.logUI6 = &MakePlain<LogUI6Slot>;
        makers.web = &MakePlain<WebSlot>;
        makers.cefWeb = &MakePlain<CefWebSlot>;
        zrtools::SetToolsMakers(makers);
    }

    // The parameters are taken by value, so the provider works on a copy and a test can compare
    // its own list afterwards.
    Handle<Veko::Interface::ContentWindowI> Create(const std::wstring& type, ContentWindowParams params)
    {
        return provider->CreateContentWindow(type, params);
    }
    // A data unit the container holds under the identifier.
    Handle<Veko::Utility::JsonDataUnit> Unit(const std::wstring& id, const Json::Value& data)
    {
        Handle<Veko::Utility::JsonDataUnit> unit(new Veko::Utility::JsonDataUnit(data));
        // Tests that loop over types register the same identifier again and then check the newest
        // unit, so a later registration has to take the place of the earlier one.
        container->RegisterService(id, unit);
        return unit;
    }
    void WriteToolsSettings(const std::string& json) { root.Write("Cfg/Tools.json", json); }

    // Made before the constructor body sets the makers, so the provider has to look up its slots
    // when a window is created, not when it is built.
    Handle<zrtools::ZRToolsCW> provider { new zrtools::ZRToolsCW() };
};

TEST_F(ProviderStage, PublishesTheSevenTypesAsShipped)
{
    const auto types = provider->GetContentWindowTypes();
    ASSERT_TRUE(types);
    ASSERT_EQ(types->size(), 7u);
    const std::vector<std::vector<std::wstring>> expected {
        { L"LogUI", L"日志显示", L"true", L"日志显示" }, { L"LogUI6", L"日志显示", L"true", L"日志显示" },
        { L"Web", L"Web页面", L"true", L"Web页面)" },    { L"WebNews", L"新闻", L"true", L"新闻资讯" },
        { L"Search", L"搜索界面", L"false", L"" },       { L"CEFWeb", L"Web页面", L"true", L"Web页面)" },
        { L"CEFWebNews", L"新闻资讯", L"true", L"新闻资讯" },
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& record = (*types)[i];
        EXPECT_EQ(record.at(L"Type"), expected[i][0]);
        EXPECT_EQ(record.at(L"Name"), expected[i][1]);
        EXPECT_EQ(record.at(L"Public"), expected[i][2]);
        // Search has no menu name, and at() would throw on the missing key, so count() is asked
        // first and an empty text stands for it.
        EXPECT_EQ(record.count(L"MenuName") ? record.at(L"MenuName") : L"", expected[i][3]);
    }
    EXPECT_NE(provider->GetContentWindowTypes(), types) << "a new list each time";
}

TEST_F(ProviderStage, MakesEachTypeThroughItsSlotAndNothingForOthers)
{
    const ContentWindowParams params { { L"URL", L"https://a.example/" }, { L"Other", L"x" } };
    const struct {
        const wchar_t* type;
        const wchar_t* slot;  // null: nothing made
        bool passesParams;
    } cases[] = {
        { L"LogUI", LogUISlot, false },     { L"LogUI6", LogUI6Slot, false },   { L"Web", WebSlot, true },
        { L"WebNews", WebSlot, true },      { L"CEFWeb", CefWebSlot, true },    { L"CEFWebNews", CefWebSlot, true },
        { L"VekoWeb", CefWebSlot, true },   { L"VekoWebNews", CefWebSlot, true }, { L"logui", nullptr, false },
        { L"LogUI ", nullptr, false },      { L"Search", nullptr, false },      { L"", nullptr, false },
    };
    // The published list and the types that can be made differ: the two VekoWeb names work without
    // being listed, and Search is listed but gives no window. Names must match exactly, so "logui"
    // and "LogUI " with a trailing space make nothing.
    for (const auto& c : cases) {
        g_made.clear();
        const auto window = Create(c.type, params);
        if (!c.slot) {
            EXPECT_FALSE(window) << c.type;
            EXPECT_TRUE(g_made.empty()) << c.type;
            continue;
        }
        ASSERT_TRUE(window) << c.type;
        ASSERT_EQ(g_made.size(), 1u) << c.type;
        EXPECT_EQ(g_made[0].slot, c.slot) << c.type;
        // The log windows get an empty parameter list even though the caller passed two entries,
        // while the web windows get the list unchanged.
        EXPECT_EQ(g_made[0].params, c.passesParams ? params : ContentWindowParams()) << c.type;
    }

    // Empties all the slots under a living provider, which then has to return null and not call an
    // empty maker.
    zrtools::SetToolsMakers({});
    EXPECT_FALSE(Create(L"LogUI", {})) << "an empty slot makes nothing";
}

TEST_F(ProviderStage, GivesTheWindowItsDataIdentifiers)
{
    // The test's maker ignores its parameters, so identifiers found on the window were put there
    // by the provider after it was made.
    const auto window = Create(L"LogUI", { { L"PersistentDataID", L"P1" }, { L"TransientDataID", L"T1" } });
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetPersistentDataID(0), L"P1");
    EXPECT_EQ(window->GetTransientDataID(0), L"T1");
    const auto bare = Create(L"Web", {});
    EXPECT_EQ(bare->GetPersistentDataID(0), L"");
    EXPECT_EQ(bare->GetTransientDataID(0), L"");
}

TEST_F(ProviderStage, AWebWindowTakesItsStartAddressOnlyWhenNewAndWithAUnit)
{
    // Built by a lambda called on the spot so that the value can be const and serve as the
    // reference for both types.
    const Json::Value kept = [] {
        Json::Value value(Json::objectValue);
        value[L"URL"] = L"https://kept.example/";
        return value;
    }();
    for (const wchar_t* type : { L"Web", L"CEFWeb" }) {
        const auto fromPage = Unit(L"page", kept);
        // With LoadMode PageFile the address in the unit wins, and the URL parameter is not
        // written over it.
        Create(type, { { L"PersistentDataID", L"page" }, { L"LoadMode", L"PageFile" }, { L"URL", L"https://new/" } });
        EXPECT_EQ(fromPage->GetData(), kept) << type << ": a page file brings its own";

        const auto fresh = Unit(L"fresh", kept);
        // Without a LoadMode the window counts as new, so the URL parameter replaces the kept
        // address.
        Create(type, { { L"PersistentDataID", L"fresh" }, { L"URL", L"https://new/" } });
        EXPECT_EQ(fresh->GetData()[L"URL"].asString(), L"https://new/") << type;

        // This unit is registered, but the parameters below name no identifier, so it must not be
        // touched.
        const auto other = Unit(L"other", kept);
        Create(type, { { L"URL", L"https://new/" } });
        EXPECT_EQ(other->GetData(), kept) << type << ": without an identifier no unit is written";

        // An identifier without a unit is passed over, and no unit may be registered for it as a
        // side effect.
        Create(type, { { L"PersistentDataID", L"absent" }, { L"URL", L"https://new/" } });
        EXPECT_FALSE(container->GetService(L"absent")) << type;
    }
}

TEST_F(ProviderStage, ANewsWindowKeepsItsAddressElseGetsTheConfiguredNewsPage)
{
    WriteToolsSettings(R"({"NewsPageURL": "https://news.example/期货/"})");
    for (const wchar_t* type : { L"WebNews", L"CEFWebNews", L"VekoWebNews" }) {
        Json::Value own(Json::objectValue);
        // News windows keep their address under URLNews, not under the URL key that the plain web
        // windows use.
        own[L"URLNews"] = L"https://own.example/";
        const auto keeps = Unit(L"keeps", own);
        Create(type, { { L"PersistentDataID", L"keeps" } });
        EXPECT_EQ(keeps->GetData(), own) << type;

        // The unit starts with null data, and the provider has to turn that into an object that
        // holds the configured address.
        const auto empty = Unit(L"empty", Json::Value());
        Create(type, { { L"PersistentDataID", L"empty" } });
        EXPECT_EQ(empty->GetData()[L"URLNews"].asString(), L"https://news.example/期货/") << type;
    }
}

TEST_F(ProviderStage, TheNewsPageFallsBackToTheBuiltInOneWhenTheSettingIsNoText)
{
    // The first two are objects with a value of the wrong kind, the third is not an object, and
    // the last two do not parse. All of them must end at the built-in page without throwing.
    for (const std::string json : { R"({"NewsPageURL": 12})", R"({"NewsPageURL": ["a"]})", "[1]", "not json", "" }) {
        WriteToolsSettings(json);
        EXPECT_EQ(zrtools::NewsPageAddress(), zrtools::DefaultNewsPageURL) << json;
    }
    // The settings file is still the empty one from the last round, so the window's unit must
    // receive the built-in address as well.
    const auto unit = Unit(L"news", Json::Value());
    Create(L"WebNews", { { L"PersistentDataID", L"news" } });
    EXPECT_EQ(unit->GetData()[L"URLNews"].asString(), zrtools::DefaultNewsPageURL);
}

TEST_F(ProviderStage, AUnitThatIsNoObjectIsLeftAlone)
{
    // An array cannot take a named member. Both the news road and the plain web road have to
    // notice this and leave the list [1] unchanged.
    Json::Value list(Json::arrayValue);
    list.append(1);
    const auto unit = Unit(L"list", list);
    Create(L"CEFWebNews", { { L"PersistentDataID", L"list" } });
    Create(L"CEFWeb", { { L"PersistentDataID", L"list" }, { L"URL", L"https://new/" } });
    EXPECT_EQ(unit->GetData(), list);
}

}  // namespace
