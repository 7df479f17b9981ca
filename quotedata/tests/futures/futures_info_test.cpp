/*
 * Checks how FuturesInfo turns the JSON files under Cfg into one published list, per-file maps and
 * per-market groups. Each test writes its files into a scratch directory, has Load read them or
 * hands parsed values straight to StoreFuturesFile and BuildGroupInfo, and then compares the
 * shared container with the two look-ups. The container is a recording fake put in the global slot
 * for the length of a test, so both the written values and their order can be seen. Files stay on
 * disk between loads within a test, so a later Load sees what earlier steps wrote unless they
 * replace or remove it.
 */
#include <gtest/gtest.h>

#include "../../../sdk/tests/kernel/FakeContainer.h"
#include "../support/ScratchRoot.h"
#include "futures/FuturesInfo.h"
#include "sdk/json/reader.h"
#include "sdk/kernel/ContainerAccess.h"
#include "tables/MarketTable.h"

using namespace Veko;

namespace {

// Keeps the order in which shared values were written.
class RecordingContainer : public kerneltest::FakeContainer {
public:
    // Both overloads note the address before forwarding, so a write is recorded whether the caller
    // passes a copy or a temporary, and whatever the base class returns.
    bool SetJPathValue(const std::wstring& address, const Json::Value& value) override
    {
        written.push_back(address);
        return FakeContainer::SetJPathValue(address, value);
    }
    bool SetJPathValue(const std::wstring& address, Json::Value&& value) override
    {
        written.push_back(address);
        return FakeContainer::SetJPathValue(address, std::move(value));
    }
    std::vector<std::wstring> written;
};

// A parse failure marks the test as failed but does not stop it, and the caller still gets
// whatever value the reader left.
Json::Value Parse(const std::string& utf8)
{
    Json::Value value;
    Json::Reader reader;
    EXPECT_TRUE(reader.parseUtf8(utf8, value)) << utf8;
    return value;
}

// Keeps the order and the duplicates of the descriptions, so a comparison also shows a file merged
// twice or in the wrong place.
std::vector<std::wstring> Varieties(const Json::Value& descriptions)
{
    std::vector<std::wstring> codes;
    for (const Json::Value& description : descriptions) codes.push_back(description[L"2004"].asString());
    return codes;
}

// Three markets are known to every test: SHFE as 2100, DCE as 2200 and CME as 3000. The table is
// declared before the FuturesInfo built on it, because members are initialised in that order.
class FuturesInfoTest : public ScratchRoot {
protected:
    void SetUp() override
    {
        ScratchRoot::SetUp();
        // The exchange installs the fake and hands back the former container in one step; TearDown
        // needs that pointer to restore the slot before the fixture releases its own container.
        m_previous = Kernel::g_container.exchange(m_container.get());
        AddMarket(2100, L"SHFE");
        AddMarket(2200, L"DCE");
        AddMarket(3000, L"CME");
    }
    void TearDown() override
    {
        Kernel::g_container = m_previous;
        ScratchRoot::TearDown();
    }

    void AddMarket(int id, const std::wstring& code)
    {
        MarketRecord record;
        record.Base.MarketID = id;
        record.Base.Code = code;
        m_table.AddMarket(std::move(record));
    }
    void WriteCfg(const std::string& name, const std::string& text) const { WriteBytes(m_root / "Cfg" / name, text); }
    // An address that was never written gives a null value here, which Varieties turns into an
    // empty list instead of an error.
    Json::Value Published() const { return m_container->GetJPathValue(FuturesInfo::DataAddress, Json::Value()); }
    bool Flagged() const { return m_container->GetJPathValue(FuturesInfo::InitFlagAddress, Json::Value()).asBool(); }

    Utility::Handle<RecordingContainer> m_container { new RecordingContainer() };
    Interface::ContainerI* m_previous { nullptr };
    MarketTable m_table;
    FuturesInfo m_info { m_table };
};

// The codes differ in case on purpose, and only the first entry has a name under "1", so look-ups
// can be tried with the other case and checked by name.
const char* const ShfeFile = R"([{"12": "SHFE", "2004": "cu", "1": "铜"}, {"12": "SHFE", "2004": "AL"}])";
const char* const CnFile = R"([{"12": "DCE", "2004": "m", "1": "豆粕"}, {"12": "DCE", "2004": "i"}])";
// An object instead of an array, so its member values must serve as the descriptions. NOPE belongs
// to no market of the fixture.
const char* const CmeFile = R"({"a": {"12": "CME", "2004": "ES"}, "b": {"12": "NOPE", "2004": "GC"}})";

}  // namespace

// CNFuturesInfo.json is not listed in the index yet its two varieties follow the listed file's, as
// it is read by its fixed name.
TEST_F(FuturesInfoTest, ListedFilesThenTheNamedFilesArePublished)
{
    WriteCfg("DataIndex.json", R"({"GroupInfo2List": ["Shfe.json"]})");
    WriteCfg("Shfe.json", ShfeFile);
    WriteCfg("CNFuturesInfo.json", CnFile);
    m_info.Load();

    EXPECT_EQ(Varieties(Published()), (std::vector<std::wstring> { L"cu", L"AL", L"m", L"i" }));
    // The flag promises the data, so the data goes first.
    EXPECT_EQ(m_container->written,
              (std::vector<std::wstring> { FuturesInfo::DataAddress, FuturesInfo::InitFlagAddress }));
    EXPECT_TRUE(Flagged());
    EXPECT_EQ(m_info.GetFuturesInfo(L"CNFuturesInfo.json", L"m")[L"1"].asString(), L"豆粕");
    // No CME file was written in this test, so its map has nothing to find.
    EXPECT_TRUE(m_info.GetFuturesInfo(L"CMEFuturesInfo.json", L"m").isNull());
    EXPECT_EQ(m_info.GetGroupInfo(2100, L"CU")[L"1"].asString(), L"铜");
    EXPECT_EQ(m_info.GetGroupInfo(2200, L"I")[L"2004"].asString(), L"i");
}

TEST_F(FuturesInfoTest, NamedFileInTheIndexIsPublishedOnceAndStored)
{
    // Listing a fixed-name file moves it to its place in the index, so m and i come first and are
    // not added again at the end. The unlisted CME file still follows, which gives six entries.
    WriteCfg("DataIndex.json", R"({"GroupInfo2List": ["CNFuturesInfo.json", "Shfe.json"]})");
    WriteCfg("Shfe.json", ShfeFile);
    WriteCfg("CNFuturesInfo.json", CnFile);
    WriteCfg("CMEFuturesInfo.json", CmeFile);
    m_info.Load();

    EXPECT_EQ(Varieties(Published()), (std::vector<std::wstring> { L"m", L"i", L"cu", L"AL", L"ES", L"GC" }));
    EXPECT_EQ(m_info.GetFuturesInfo(L"CNFuturesInfo.json", L"i")[L"12"].asString(), L"DCE");
    // GC has an unknown exchange, but the map of its file goes by variety code alone and still
    // holds it.
    EXPECT_EQ(m_info.GetFuturesInfo(L"CMEFuturesInfo.json", L"GC")[L"12"].asString(), L"NOPE");
}

TEST_F(FuturesInfoTest, LookUpsCompareAsTheirUsersExpect)
{
    WriteCfg("CNFuturesInfo.json", CnFile);
    WriteCfg("CMEFuturesInfo.json", CmeFile);
    m_info.Load();

    // Two null values would also be equal, so the next check makes sure that something was found.
    EXPECT_EQ(m_info.GetGroupInfo(2200, L"m"), m_info.GetGroupInfo(2200, L"M"));
    EXPECT_FALSE(m_info.GetGroupInfo(2200, L"m").isNull());
    EXPECT_TRUE(m_info.GetGroupInfo(2100, L"m").isNull());
    // A description of an unknown exchange is published but not found.
    EXPECT_EQ(Published().size(), 4u);
    EXPECT_TRUE(m_info.GetGroupInfo(3000, L"GC").isNull());
    EXPECT_FALSE(m_info.GetGroupInfo(3000, L"es").isNull());
    // The named maps compare exactly, and other names have none.
    EXPECT_TRUE(m_info.GetFuturesInfo(L"CNFuturesInfo.json", L"M").isNull());
    EXPECT_TRUE(m_info.GetFuturesInfo(L"cnfuturesinfo.json", L"m").isNull());
    // Only the fixed-name files get a map of their own; a file such as Shfe.json can be reached
    // through the groups alone.
    EXPECT_TRUE(m_info.GetFuturesInfo(L"Shfe.json", L"cu").isNull());
}

// Whatever is wrong with the index, the outcome must be the same: m and i from the fixed-name
// file, and nothing from Shfe.json.
TEST_F(FuturesInfoTest, BadIndexesFallBackToTheNamedFiles)
{
    // The null entry stands for a missing index and has to come first, because every later round
    // leaves a DataIndex.json behind on disk.
    const char* const indexes[] = {
        nullptr,
        "not json",
        R"([1, 2])",
        R"({"Other": []})",
        R"({"GroupInfo2List": "Shfe.json"})",
        R"({"GroupInfo2List": {"a": "Shfe.json"}})",
        R"({"GroupInfo2List": [1, null, {"n": "Shfe.json"}, "../Cfg/Shfe.json", "sub/Shfe.json", "..\\Shfe.json",
             "/etc/Shfe.json", "C:Shfe.json", "a..b.json", "", "Missing.json", "Broken.json", "Number.json"]})",
    };
    // Good copies lie where several of the refused entries point, such as sub/Shfe.json and
    // a..b.json. Following one of them would add cu and AL to the published list and fail the
    // round.
    WriteCfg("Shfe.json", ShfeFile);
    WriteCfg("sub/Shfe.json", ShfeFile);
    WriteCfg("a..b.json", ShfeFile);
    WriteCfg("Broken.json", "[{\"12\": ");
    WriteCfg("Number.json", "12");
    WriteCfg("CNFuturesInfo.json", CnFile);
    for (const char* index : indexes) {
        SCOPED_TRACE(index ? index : "no index");
        if (index) WriteCfg("DataIndex.json", index);
        m_info.Load();
        EXPECT_EQ(Varieties(Published()), (std::vector<std::wstring> { L"m", L"i" }));
        EXPECT_TRUE(m_info.GetGroupInfo(2100, L"cu").isNull());
        EXPECT_FALSE(m_info.GetFuturesInfo(L"CNFuturesInfo.json", L"m").isNull());
    }
}

// A Load that finds no description at all must write neither address and must keep the groups and
// maps of the Load before it.
TEST_F(FuturesInfoTest, NothingReadLeavesEverythingAsItWas)
{
    WriteCfg("CNFuturesInfo.json", CnFile);
    m_info.Load();
    // Forgets the writes of the first Load, so the list shows only what the second one does.
    m_container->written.clear();

    std::filesystem::remove(m_root / "Cfg" / "CNFuturesInfo.json");
    WriteCfg("DataIndex.json", R"({"GroupInfo2List": ["Empty.json", "Missing.json"]})");
    // An empty array parses well but holds no description, so it counts the same as the missing
    // file next to it.
    WriteCfg("Empty.json", "[]");
    m_info.Load();
    EXPECT_TRUE(m_container->written.empty());
    EXPECT_FALSE(m_info.GetGroupInfo(2200, L"m").isNull());
    EXPECT_FALSE(m_info.GetFuturesInfo(L"CNFuturesInfo.json", L"m").isNull());
}

TEST_F(FuturesInfoTest, EachLoadRebuildsTheGroups)
{
    WriteCfg("DataIndex.json", R"({"GroupInfo2List": ["Shfe.json"]})");
    WriteCfg("Shfe.json", ShfeFile);
    m_info.Load();
    EXPECT_FALSE(m_info.GetGroupInfo(2100, L"al").isNull());

    // Both codes fall on one key when case is ignored, and the later one wins: Zn gives v 2. The
    // al entry of the first Load must be gone.
    WriteCfg("Shfe.json", R"([{"12": "SHFE", "2004": "zn"}, {"12": "SHFE", "2004": "ZN", "v": 2}])");
    m_info.Load();
    EXPECT_TRUE(m_info.GetGroupInfo(2100, L"al").isNull());
    EXPECT_EQ(m_info.GetGroupInfo(2100, L"Zn")[L"v"].asInt(), 2);
}

TEST_F(FuturesInfoTest, StoreAndBuildTakeAnyDescriptions)
{
    // The second a replaces the first. The number 7 is no object and is passed over, while {"v":
    // 3} and {"2004": 5} both lack a text code, so they share the empty key and the later one
    // stays.
    m_info.StoreFuturesFile(Parse(R"([{"2004": "a", "v": 1}, {"2004": "a", "v": 2}, {"v": 3}, 7, {"2004": 5}])"),
                            L"CNFuturesInfo.json");
    EXPECT_EQ(m_info.GetFuturesInfo(L"CNFuturesInfo.json", L"a")[L"v"].asInt(), 2);
    // Without a text code the description lands under the empty code.
    EXPECT_EQ(m_info.GetFuturesInfo(L"CNFuturesInfo.json", L"")[L"2004"].asInt(), 5);
    m_info.StoreFuturesFile(Parse(R"([{"2004": "b"}])"), L"Other.json");
    EXPECT_TRUE(m_info.GetFuturesInfo(L"Other.json", L"b").isNull());
    // Storing a null value empties the map of that file; it does not leave the former entries in
    // place.
    m_info.StoreFuturesFile(Json::Value(), L"CNFuturesInfo.json");
    EXPECT_TRUE(m_info.GetFuturesInfo(L"CNFuturesInfo.json", L"a").isNull());

    // If shfe were taken for SHFE, the second entry would replace the first and v would be 2. Load
    // is never called in this test, so the flag checked at the end comes from these direct calls.
    m_info.BuildGroupInfo(Parse(R"([{"12": "SHFE", "2004": "cu", "v": 1}, {"12": "shfe", "2004": "cu", "v": 2}, 3])"));
    // The exchange code matches exactly.
    EXPECT_EQ(m_info.GetGroupInfo(2100, L"cu")[L"v"].asInt(), 1);
    EXPECT_TRUE(Flagged());
}
