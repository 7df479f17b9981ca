// Drawing exchange files: what an export writes (and when it writes nothing), an import's fresh
// copies with their lists, page records and stored rows, and files that are malformed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "ExchangeFixture.h"
#include "platform/codec.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/json_helpers.h"

namespace {

using namespace drawingtest;
using Veko::LineKit::LineKitMgr;

// Adds raw file access and a snapshot of identities to the shared stage, so tests can compare
// bytes on disk and tell new drawings from old ones.
class ExchangeFile : public ExchangeStage {
protected:
    // Binary mode keeps the bytes as given. The stream closes on return, so the file is complete
    // before an import opens it.
    static void Write(const std::wstring& path, const std::string& text)
    {
        std::ofstream out(std::filesystem::path(path), std::ios::binary);
        out << text;
    }
    static std::string Read(const std::wstring& path)
    {
        std::ifstream in(std::filesystem::path(path), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Every identity of every list.
    std::set<std::wstring> Identities() const
    {
        std::set<std::wstring> identities;
        // The walk has no count: it ends at the first empty answer, which the manager gives for an
        // index past the last list. Being a set, the result also shows duplicates, since two equal
        // identities would make it smaller than the number of drawings.
        for (unsigned i = 0; const auto list = manager->GetChartDataListAt(i); ++i)
            for (unsigned j = 0; j < list->GetCount(); ++j) identities.insert(list->GetAt(j)->GetIdentity());
        return identities;
    }
};

TEST_F(ExchangeFile, AnExportWritesOneElementPerIdentityFoundInTheGivenOrder)
{
    const auto rebar = Draw(RebarKey, { { 2024, 1, 5, 3512.5 }, { 2024, 1, 8, 3520 } });
    const auto copper = Draw(CopperKey, { { 2024, 2, 1, 70120.5 } });
    const std::wstring path = File("two.dt");

    // The unknown identity in the middle must neither fail the export nor leave a gap: three
    // identities give two elements, copper first because it was asked for first.
    ASSERT_TRUE(manager->ExportToFile(path, { copper->GetIdentity(), L"角度线_999", rebar->GetIdentity() }));
    const Json::Value file = Veko::Utility::ReadJsonFile(path, {});
    ASSERT_TRUE(file.isArray());
    ASSERT_EQ(file.size(), 2u);
    EXPECT_EQ(file[0][L"Id"].asString(), CopperKey);
    EXPECT_EQ(file[1][L"Id"].asString(), RebarKey);
    // The page record is compared as a whole object, so a member too many fails the test just as a
    // wrong value does.
    Json::Value page(Json::objectValue);
    page[L"Precision"] = 1;
    page[L"Code"] = L"cu2706";
    page[L"Name"] = L"沪铜2706";
    page[L"IndexPeriod"] = L"60分钟";
    EXPECT_EQ(file[0][L"PageParam"], page);
    // The drawings' records as the store has them (numbers come back in the reader's kinds).
    for (const auto& [element, drawing] : { std::pair { 0, copper }, std::pair { 1, rebar } }) {
        const Json::Value& entity = file[element][L"Entity"];
        EXPECT_EQ(entity[L"Identity"].asString(), drawing->GetIdentity());
        EXPECT_EQ(entity[L"Name"].asString(), drawing->GetName());
        EXPECT_EQ(entity[L"Type"].asString(), L"角度线");
        EXPECT_EQ(entity[L"State"].asInt(), drawing->GetState());
        const Json::Value& anchors = entity[L"EntImpl"][L"anchorList"];
        // The sizes must agree before the loop indexes the anchors, hence an assertion that stops
        // the test.
        ASSERT_EQ(anchors.size(), drawing->GetAnchorCount());
        for (unsigned a = 0; a < drawing->GetAnchorCount(); ++a)
            EXPECT_EQ(anchors[a][L"Y"].asDouble(), drawing->GetAnchorAt(a).Price);
    }
    // An element of its own is the null value for an identity no list holds.
    EXPECT_TRUE(manager->ExportEntity(L"角度线_999").isNull());
    EXPECT_EQ(manager->ExportEntity(rebar->GetIdentity())[L"Id"].asString(), RebarKey);
}

TEST_F(ExchangeFile, AnExportOfNothingFoundWritesNoFileAndAnUnwritablePathIsAFailure)
{
    const auto rebar = Draw(RebarKey);
    const std::wstring fresh = File("none.dt");
    // The answer is false when no identity is found, and the file must not appear even as an empty
    // one. An empty identity list is treated alike.
    EXPECT_FALSE(manager->ExportToFile(fresh, { L"角度线_998", L"角度线_999" }));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(fresh)));
    EXPECT_FALSE(manager->ExportToFile(fresh, {}));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(fresh)));

    const std::wstring kept = File("kept.dt");
    // The file starts with content of its own, so the byte comparison shows that an export finding
    // nothing does not truncate what was there. The search has to come before the file is opened
    // for writing.
    Write(kept, "[\"kept\"]");
    EXPECT_FALSE(manager->ExportToFile(kept, { L"角度线_999" }));
    EXPECT_EQ(Read(kept), "[\"kept\"]");

    // The identity exists here, so the failure comes from the path alone: the export does not
    // create the missing folder.
    EXPECT_FALSE(manager->ExportToFile(File("no-such-folder/x.dt"), { rebar->GetIdentity() }));
    EXPECT_EQ(Count(RebarKey), 1u);
}

TEST_F(ExchangeFile, ImportingAFileTwiceAddsTwoFreshCopiesOfEachDrawingAndStoresThem)
{
    const auto rebar = Draw(RebarKey, { { 2024, 1, 5, 3512.5 }, { 2024, 1, 8, 3520 } });
    const auto copper = Draw(CopperKey, { { 2024, 2, 1, 70120.5 } });
    // The name and the locked state are set away from what a new drawing has, so the checks below
    // can tell what a copy takes over (the state) from what it gets anew (the name).
    rebar->SetName(L"支撑线");
    rebar->SetStateBits(Veko::LineKit::EntityLocked, true);
    const std::wstring path = File("both.dt");
    ASSERT_TRUE(manager->ExportToFile(path, { rebar->GetIdentity(), copper->GetIdentity() }));
    // Taken before the imports, so that a copy reusing an identity from the file is caught.
    const std::set<std::wstring> before = Identities();

    EXPECT_EQ(manager->ImportFromFile(path), 2);
    // The second import counts 2 again: drawings that are already present are neither skipped nor
    // replaced.
    EXPECT_EQ(manager->ImportFromFile(path), 2);

    // One original and two copies make three per list, in memory and in the stored rows alike.
    EXPECT_EQ(Count(RebarKey), 3u);
    EXPECT_EQ(Count(CopperKey), 3u);
    EXPECT_EQ(Stored(RebarKey).size(), 3u);
    EXPECT_EQ(Stored(CopperKey).size(), 3u);
    const std::set<std::wstring> after = Identities();
    // Two lists of three drawings give six identities, so no two drawings share one.
    EXPECT_EQ(after.size(), 6u);
    // Used with regex_match, which must fit the whole identity: the type, an underscore and
    // digits, with nothing after them.
    const std::wregex fresh(L"角度线_[0-9]+");
    for (const std::wstring& key : { RebarKey, CopperKey }) {
        const auto list = manager->GetChartDataList(key);
        const auto original = key == RebarKey ? rebar : copper;
        for (unsigned j = 0; j < list->GetCount(); ++j) {
            // Anchors are read through the concrete type, so the entity from the list is cast
            // first.
            auto copy = std::dynamic_pointer_cast<Veko::LineKit::EntGeneral>(list->GetAt(j));
            ASSERT_TRUE(copy);
            // The original is told apart by its pointer, since its identity is part of what is
            // being checked.
            if (copy == original) continue;
            SCOPED_TRACE(platform::WideToUtf8(copy->GetIdentity()));
            EXPECT_FALSE(before.count(copy->GetIdentity()));
            EXPECT_TRUE(std::regex_match(copy->GetIdentity(), fresh));
            EXPECT_EQ(copy->GetName(), copy->GetIdentity());
            EXPECT_EQ(copy->GetState(), original->GetState());
            ASSERT_EQ(copy->GetAnchorCount(), original->GetAnchorCount());
            for (unsigned a = 0; a < copy->GetAnchorCount(); ++a) {
                EXPECT_EQ(copy->GetAnchorAt(a).Price, original->GetAnchorAt(a).Price);
                EXPECT_EQ(copy->GetAnchorAt(a).DateTime.Day, original->GetAnchorAt(a).DateTime.Day);
            }
            EXPECT_EQ(copy->GetOwnerChart(), key);
        }
    }
}

TEST_F(ExchangeFile, AnImportFilesItsPageRecordsAndMakesTheListsItNeeds)
{
    const std::wstring silverKey = L"2000,ag2712,KLine_Week,KLine";
    const std::wstring path = File("page.dt");
    // The first element carries a page record for a chart without a list; the second has none,
    // which is the case for the defaults. The text is built wide and turned into UTF-8 because the
    // keys are wide strings.
    Write(path, platform::WideToUtf8(LR"([
        {"Id": ")" + silverKey + LR"(", "PageParam": {"Precision": 3, "Code": "ag2712", "Name": "沪银2712", "IndexPeriod": "周线"},
         "Entity": {"Type": "角度线", "Identity": "角度线_777", "Name": "x", "State": 512}},
        {"Id": ")" + RebarKey + LR"(", "Entity": {"Type": "角度线"}}
    ])"));
    // Asked with HasChartDataList because GetChartDataList makes a missing list, which would spoil
    // the precondition.
    ASSERT_FALSE(manager->HasChartDataList(silverKey));

    EXPECT_EQ(manager->ImportFromFile(path), 2);

    ASSERT_EQ(Count(silverKey), 1u);
    const auto& silver = manager->GetChartDataList(silverKey)->GetStockRecord();
    EXPECT_EQ(silver.Code, L"ag2712");
    EXPECT_EQ(silver.Name, L"沪银2712");
    EXPECT_EQ(silver.IndexPeriod, L"周线");
    EXPECT_EQ(silver.Precision, 3);
    Json::Value stored;
    manager->GetStore()->LoadPageParam(silverKey, stored);
    // The stored row must equal the JSON form of the record in memory, so the two cannot drift
    // apart on import.
    EXPECT_EQ(stored, LineKitMgr::PageParamToJson(silver));
    const auto drawing = std::dynamic_pointer_cast<Veko::LineKit::EntGeneral>(manager->GetChartDataList(silverKey)->GetAt(0));
    // The state of 512 in the file arrives as the hidden bit, while the identity and name beside
    // it are replaced.
    EXPECT_TRUE(drawing->HasState(Veko::LineKit::EntityHidden));
    EXPECT_NE(drawing->GetIdentity(), L"角度线_777");
    EXPECT_EQ(drawing->GetName(), drawing->GetIdentity());

    // Without a page record the defaults replace the list's own, stored row and all.
    const auto& rebar = manager->GetChartDataList(RebarKey)->GetStockRecord();
    EXPECT_EQ(rebar.Code, L"000000");
    EXPECT_EQ(rebar.Name, L"empty");
    EXPECT_EQ(rebar.IndexPeriod, L"empty");
    EXPECT_EQ(rebar.Precision, 2);
    manager->GetStore()->LoadPageParam(RebarKey, stored);
    EXPECT_EQ(stored[L"Code"].asString(), L"000000");
}

TEST_F(ExchangeFile, MalformedFilesAndElementsImportNothingAndLoseNothing)
{
    const auto rebar = Draw(RebarKey, { { 2024, 1, 5, 3512.5 } });
    // A valid element without the surrounding array, so it is refused for the shape of the root
    // and nothing else.
    const std::string good = R"({"Id": "2000,rb2705,KLine_Day,KLine", "Entity": {"Type": "角度线"}})";
    std::string many = "[";
    for (int i = 0; i < 100000; ++i) many += i ? ",7" : "7";
    many += "]";
    struct Case {
        const char* name;
        std::string text;
    };
    // The cases go from a wrong root through wrong elements to text that does not parse. Several
    // name a key "k" but lack a usable drawing or page record.
    const Case cases[] = {
        { "an object root", good },
        { "a scalar root", "42" },
        { "a text root", "\"[]\"" },
        { "scalar elements", "[1, \"two\", null, true, [3]]" },
        { "10^5 scalar elements", many },
        { "a page record as text", R"([{"Id": "k", "PageParam": "Code", "Entity": {"Type": "角度线"}}])" },
        { "no drawing", R"([{"Id": "k", "PageParam": {"Code": "x"}}])" },
        { "a drawing as an array", R"([{"Id": "k", "Entity": ["角度线"]}])" },
        { "no JSON", "[{\"Id\": " },
        { "an empty array", "[]" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = File("bad.dt");
        Write(path, c.text);
        EXPECT_EQ(manager->ImportFromFile(path), 0);
        // The count stays at 2, so a refused element must not leave behind an empty list for its
        // key "k".
        EXPECT_EQ(manager->GetChartDataListCount(), 2u);
        EXPECT_EQ(Count(RebarKey), 1u);
        EXPECT_EQ(Stored(RebarKey).size(), 1u);
        // Compares the object itself: the drawing must still be the same one, not an equal one
        // loaded again.
        EXPECT_EQ(manager->GetChartDataList(RebarKey)->Find(rebar->GetIdentity()), rebar);
    }
    EXPECT_EQ(manager->ImportFromFile(File("missing.dt")), 0);
    // A folder in place of a file also counts as nothing imported.
    EXPECT_EQ(manager->ImportFromFile(stage.userFolder.wstring()), 0);
    EXPECT_EQ(manager->GetChartDataListCount(), 2u);
}

TEST_F(ExchangeFile, OddButWellFormedElementsAreKeptAsTheyCome)
{
    const std::wstring longKey(10000, L'k');
    const std::wstring path = File("odd.dt");
    // One key of 10000 characters without separators, one Id that is a number with an unknown
    // type, and one element with neither Id nor type.
    Write(path, platform::WideToUtf8(LR"([
        {"Id": ")" + longKey + LR"(", "Entity": {"Type": "角度线"}},
        {"Id": 5, "Entity": {"Type": "无此类型", "Name": "n"}},
        {"Entity": {"Name": "无类型"}}
    ])"));

    EXPECT_EQ(manager->ImportFromFile(path), 3);

    EXPECT_EQ(Count(longKey), 1u);
    EXPECT_EQ(Stored(longKey).size(), 1u);
    // An Id that is no text, or none, files the drawing under the empty key; a type no factory
    // knows, or none, gives a drawing without an implementation, stored all the same.
    ASSERT_EQ(Count(L""), 2u);
    EXPECT_EQ(Stored(L"").size(), 2u);
    const auto list = manager->GetChartDataList(L"");
    std::set<std::wstring> types;
    for (unsigned j = 0; j < list->GetCount(); ++j) {
        const auto drawing = list->GetAt(j);
        // Collected in a set, so the check at the end does not depend on the order of the list.
        types.insert(drawing->GetType());
        EXPECT_FALSE(drawing->GetImpl());
        EXPECT_EQ(drawing->GetName(), drawing->GetIdentity());
        // Searching backwards from position 0 tests for a prefix. For the drawing without a type
        // the prefix is just "_", so even then the identity is made from type, underscore and a
        // rest.
        EXPECT_EQ(drawing->GetIdentity().rfind(drawing->GetType() + L"_", 0), 0u);
    }
    EXPECT_EQ(types, (std::set<std::wstring> { L"", L"无此类型" }));
}

}  // namespace
