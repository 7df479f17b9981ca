/*
 * Checks how virtual stock codes are mapped to real ones by ServerVirtualStockMap. Mappings arrive
 * from an INI file, which is also published to the shared container tree, or from that tree when
 * its init flag is not set. A code with no mapping goes through FakeLookups, which stands in for
 * the base data service and logs the requests. The fixture swaps a fake container into the kernel
 * global for the length of each test, so published values can be read straight from its tree.
 */
#include "../../../sdk/tests/kernel/FakeContainer.h"
#include "BlockFixtures.h"
#include "blocks/ServerVirtualStockMap.h"
#include "sdk/kernel/ContainerAccess.h"

using namespace Veko;
using blocktest::AddItem;
using blocktest::AddMarket;

namespace {

// The base quote data service's two look-ups, answered from fixed tables.
class FakeLookups : public VirtualStockLookups {
public:
    Json::Value GetExtData(const DataKey& key, int flag) override
    {
        asked.push_back(key.DataType + L"|" + key.Stock.VKCode + L"|" + std::to_wstring(flag));
        // This local iterator hides the member vector of the same name, which FindStock fills.
        const auto found = baseData.find(key.Stock.VKCode);
        return found == baseData.end() ? Json::Value() : found->second;
    }
    std::optional<STKPTR> FindStock(int marketId, const std::wstring& code) override
    {
        // Logged before the empty check, so look-ups with an empty code show up too. Any other
        // code counts as found, even in an unknown market.
        found.push_back(std::to_wstring(marketId) + L"," + code);
        if (code.empty()) return std::nullopt;
        return STKPTR(marketId, code, 0, 0);
    }

    std::map<std::wstring, Json::Value> baseData;
    std::vector<std::wstring> asked;
    std::vector<std::wstring> found;
};

class VirtualStocksTest : public blocktest::BlockTest {
protected:
    void SetUp() override
    {
        BlockTest::SetUp();
        // The old container is kept so that TearDown can put it back; this must happen before
        // m_container is released, or the global would point at a destroyed object.
        m_previous = Kernel::g_container.exchange(m_container.get());
        AddMarket(m_table, 1001, L"中金所", L"CFFEX");
        AddMarket(m_table, 1002, L"上期所", L"SHFE");
        AddItem(m_table, 1001, L"IF2403", 1);
    }
    void TearDown() override
    {
        Kernel::g_container = m_previous;
        BlockTest::TearDown();
    }

    Json::Value Shared(const wchar_t* address) const
    {
        // Uses find because operator[] would insert a null entry and spoil checks that the tree is
        // empty.
        const auto found = m_container->tree.find(address);
        return found == m_container->tree.end() ? Json::Value() : found->second;
    }

    Utility::Handle<kerneltest::FakeContainer> m_container { new kerneltest::FakeContainer() };
    Interface::ContainerI* m_previous { nullptr };
    FakeLookups m_lookups;
    // Declared after m_lookups, whose address it takes, so it is destroyed first.
    ServerVirtualStockMap m_map { m_table, &m_lookups };
};

}  // namespace

TEST_F(VirtualStocksTest, FileIsAppliedAndPublished)
{
    WriteText("vmap4clnt.ini", "[CFFEX]\r\nIF00=1001,IF2403\r\nIF01=\"1001,IF2406\"\r\nEMPTY=\r\nONE=1001\r\n"
                               "ZERO=0,IF2403\r\nNOCODE=1001,\r\n[NOPE]\r\nX=1001,IF2403\r\n[SHFE]\r\nE=\r\n");
    m_map.LoadFile(Path("vmap4clnt.ini"));

    const Json::Value data = Shared(ServerVirtualStockMap::DataAddress);
    ASSERT_TRUE(data.isObject());
    // The section CFFEX is published under its market number. SHFE has only an entry without a
    // value, so 1002 does not appear.
    EXPECT_EQ(data.getMemberNames(), (Json::Value::Members { L"1001" }));
    EXPECT_EQ(data[L"1001"][L"IF00"].asString(), L"1001,IF2403");
    EXPECT_FALSE(data[L"1001"].isMember(L"EMPTY"));
    EXPECT_TRUE(Shared(ServerVirtualStockMap::InitFlagAddress).asBool());

    const STKPTR real = m_map.Resolve(STKPTR(1001, L"if00"));
    EXPECT_EQ(real.MarketID, 1001);
    EXPECT_EQ(real.VKCode, L"IF2403");
    EXPECT_EQ(m_map.Resolve(STKPTR(1001, L"IF01")).VKCode, L"IF2406");
    EXPECT_EQ(m_map.VirtualsOf(STKPTR(1001, L"if2403")), (std::set<STKPTR> { STKPTR(1001, L"IF00") }));
    // An entry without a code, with market 0 or with an empty code creates no mapping, and Resolve
    // answers with market -1.
    for (const wchar_t* skipped : { L"ONE", L"ZERO", L"NOCODE" }) EXPECT_EQ(m_map.Resolve(STKPTR(1001, skipped)).MarketID, -1);
}

TEST_F(VirtualStocksTest, FileWithoutKnownMarketsChangesNothing)
{
    WriteText("vmap4clnt.ini", "[NOPE]\r\nX=1001,IF2403\r\n");
    m_map.LoadFile(Path("vmap4clnt.ini"));
    m_map.LoadFile(Path("missing.ini"));
    // Not even the init flag is written when nothing could be applied.
    EXPECT_TRUE(m_container->tree.empty());
}

TEST_F(VirtualStocksTest, EnsureLoadedReadsSharedDataOnlyUntilFlagged)
{
    Json::Value data(Json::objectValue);
    data[L"1002"][L"CU00"] = L"1002,CU2405";
    m_container->tree[ServerVirtualStockMap::DataAddress] = data;

    // With the flag already true, EnsureLoaded ignores the shared data, so CU00 stays unresolved.
    m_container->tree[ServerVirtualStockMap::InitFlagAddress] = true;
    m_map.EnsureLoaded();
    EXPECT_EQ(m_map.Resolve(STKPTR(1002, L"CU00")).MarketID, -1);

    m_container->tree[ServerVirtualStockMap::InitFlagAddress] = false;
    // No EnsureLoaded call is needed here: Resolve loads the shared data itself and sets the flag.
    EXPECT_EQ(m_map.Resolve(STKPTR(1002, L"CU00")).VKCode, L"CU2405");
    EXPECT_TRUE(Shared(ServerVirtualStockMap::InitFlagAddress).asBool());
}

TEST_F(VirtualStocksTest, UnmappedInstrumentResolvesThroughFuturesBaseData)
{
    // Marks the shared data as loaded, so the answers below come from the look-ups.
    m_container->tree[ServerVirtualStockMap::InitFlagAddress] = true;
    const auto withContract = [](const wchar_t* text) {
        Json::Value value(Json::objectValue);
        value[L"2003"] = text;
        return value;
    };
    // The text is a code and a market label joined by a dot. CFFEX is known, so IFM resolves to
    // IF2403 in 1001; NOWHERE is not, so the whole text is looked up as a code in the asking
    // market, 1009.
    m_lookups.baseData[L"IFM"] = withContract(L"IF2403.CFFEX");
    m_lookups.baseData[L"IFX"] = withContract(L"IF2403.NOWHERE");
    m_lookups.baseData[L"NONE"] = withContract(L"");

    const STKPTR known = m_map.Resolve(STKPTR(1009, L"IFM"));
    EXPECT_EQ(known.MarketID, 1001);
    EXPECT_EQ(known.VKCode, L"IF2403");
    const STKPTR unknown = m_map.Resolve(STKPTR(1009, L"IFX"));
    EXPECT_EQ(unknown.MarketID, 1009);
    EXPECT_EQ(unknown.VKCode, L"IF2403.NOWHERE");
    EXPECT_EQ(m_map.Resolve(STKPTR(1009, L"NONE")).MarketID, -1);
    EXPECT_EQ(m_map.Resolve(STKPTR(1009, L"ABSENT")).MarketID, -1);
    EXPECT_EQ(m_lookups.asked.front(), L"FuturesBaseData|IFM|1");
    // Four calls to Resolve lead to only three stock look-ups, the last with an empty code.
    EXPECT_EQ(m_lookups.found, (std::vector<std::wstring> { L"1001,IF2403", L"1009,IF2403.NOWHERE", L"1009," }));
}
