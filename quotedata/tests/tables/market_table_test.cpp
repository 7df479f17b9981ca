/*
 * Checks that a market table survives being written to Market.xml and read back, and that its
 * lookups stay right while markets, codes and groups change. Most file tests fill a table through
 * the helpers or write the XML by hand, load it, and compare the result field by field. Markets
 * and the Info values come from the same file but through two calls, LoadMarketFile and
 * LoadMarketInfo. Tests that watch the log set a sink before saving and take it away again while
 * the captured string still exists. The last test works on a table in memory only.
 */
#include <unistd.h>

#include <algorithm>

#include "../support/ScratchRoot.h"
#include "XmlNameCases.h"
#include "tables/XmlFiles.h"

using namespace Veko;

namespace {

// The name is the code plus a Chinese character, so G3 gives G3组 and every group that is saved
// also tests text outside ASCII.
MarketGroup Group(const std::wstring& code, int flag, int depth, std::vector<int> begins, std::vector<int> ends)
{
    MarketGroup group;
    group.Code = code;
    group.Name = code + L"组";
    group.Flag = flag;
    group.AskBidCount = depth;
    group.TradeBegins = std::move(begins);
    group.TradeEnds = std::move(ends);
    return group;
}

// Both times follow from the id, so a reload can be checked without a table of values: id 1000
// starts at 1001 and ends at 1002.
int AddMarket(MarketTable& table, int id, const std::wstring& name, const std::wstring& code)
{
    MarketRecord record;
    record.Base.MarketID = id;
    record.Base.Name = name;
    record.Base.Code = code;
    record.Base.StartTime = id + 1;
    record.Base.EndTime = id + 2;
    record.Base.TimeZone = 8;
    return table.AddMarket(std::move(record));
}

class MarketFileTest : public ScratchRoot {
protected:
    std::wstring Path() const { return platform::Utf8ToWide((m_root / "Market.xml").string()); }
    MarketTable m_table;
};

}  // namespace

TEST_F(MarketFileTest, SaveSkipsServerRangeAndReloadRestoresMarketsGroupsAndSessions)
{
    AddMarket(m_table, 1000, L"A<&B", L"SH");
    // This id lies in the range that saving leaves out; 1000 and 200000 lie on either side of it
    // and must both be written.
    AddMarket(m_table, 150000, L"virtual", L"VV");
    // The text holds the sequence that closes a CDATA section. Written as it stands it would end
    // the section early, so the name comes back whole only if the writer breaks the sequence up.
    AddMarket(m_table, 200000, L"x]]>y", L"ZZ");
    // GetMarketAt takes a position, not an id: 0 is market 1000 and 2 is market 200000.
    m_table.GetMarketAt(0)->SetGroup(3, Group(L"G3", 1, 5, { 570, 780 }, { 690, 900 }));
    m_table.GetMarketAt(0)->SetGroup(4, Group(L"G4", 0, 1, { 100 }, { 200 }));
    m_table.GetMarketAt(2)->SetGroup(0, Group(L"G0", 2, 10, {}, {}));
    m_table.Info[L"UpdateDate"] = 20240301;
    // A true value is written as an empty element, so it comes back as an empty text and not as a
    // boolean.
    m_table.Info[L"Flag"] = true;
    // A space cannot stand in an element name. The key is left out of the file and named in the
    // log, while the other keys are still written.
    m_table.Info[L"bad key"] = 1;
    std::wstring logged;
    // The sink holds a reference to the local string, so it has to be reset before that string
    // goes out of scope.
    XmlFiles::SetLogSink([&](const std::wstring& text) { logged += text; });
    m_table.SaveMarketFile(Path());
    XmlFiles::SetLogSink(nullptr);

    const std::string bytes = ReadBytes(m_root / "Market.xml");
    EXPECT_TRUE(bytes.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Root Version=\"1.1\">\r\n"));
    EXPECT_EQ(bytes.find("150000"), std::string::npos);
    EXPECT_NE(bytes.find("<UpdateDate><![CDATA[20240301]]></UpdateDate>\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("<Flag></Flag>\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("bad key"), std::string::npos);
    EXPECT_NE(logged.find(L"bad key"), std::wstring::npos);
    // The line breaks between the attributes are part of the expected layout; this pins the bytes,
    // not just the XML meaning.
    EXPECT_NE(bytes.find("<Market ID=\"1000\" StartTime=\"1001\"\r\n EndTime=\"1002\"\r\n TimeZone=\"8\">\r\n"),
              std::string::npos);
    // The first line feed stands right after the first carriage return, so the first line ends in
    // CR LF.
    EXPECT_EQ(bytes.find('\n', 0) - 1, bytes.find('\r', 0));

    MarketTable loaded;
    loaded.LoadMarketFile(Path(), false);
    ASSERT_EQ(loaded.GetMarketIDs(), (std::vector<int> { 1000, 200000 }));
    const MarketRecord* first = loaded.FindMarket(1000);
    EXPECT_EQ(first->Base.Name, L"A<&B");
    EXPECT_EQ(first->Base.StartTime, 1001);
    EXPECT_EQ(first->Base.EndTime, 1002);
    EXPECT_EQ(first->Base.TimeZone, 8);
    // The helper sets no status; a market that comes from the file holds -1 here.
    EXPECT_EQ(first->Base.Status, -1);
    // The same pointer from both lookups shows that the code index and the id index lead to one
    // record.
    EXPECT_EQ(loaded.FindMarketWithCode(L"SH"), first);
    EXPECT_EQ(loaded.FindMarket(200000)->Base.Name, L"x]]>y");
    const MarketGroup g3 = first->GetGroup(3);
    EXPECT_EQ(g3.Code, L"G3");
    EXPECT_EQ(g3.Name, L"G3组");
    EXPECT_EQ(g3.Flag, 1);
    EXPECT_EQ(g3.AskBidCount, 5);
    EXPECT_EQ(g3.TradeBegins, (std::vector<int> { 570, 780 }));
    EXPECT_EQ(g3.TradeEnds, (std::vector<int> { 690, 900 }));
    // Group 4 gets only its own session; the two of group 3, read just before, must not run over
    // into it.
    EXPECT_EQ(first->GetGroup(4).TradeBegins, (std::vector<int> { 100 }));
    EXPECT_TRUE(loaded.FindMarket(200000)->GetGroup(0).TradeBegins.empty());
    EXPECT_EQ(loaded.FindMarket(200000)->GetGroup(0).AskBidCount, 10);
    // LoadMarketFile leaves Info untouched even though the file has values for it; they arrive
    // with LoadMarketInfo below.
    EXPECT_EQ(loaded.Info.size(), 0u);

    loaded.LoadMarketInfo(Path());
    EXPECT_EQ(loaded.Info[L"UpdateDate"].asInt(), 20240301);
    EXPECT_EQ(loaded.Info[L"Flag"].asString(), L"");
}

TEST_F(MarketFileTest, ForeignVersionLoadsNothing)
{
    // The root carries version 1.0 where the writer puts 1.1, so neither the market nor the
    // CheckSum inside may be taken.
    WriteBytes(m_root / "Market.xml",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root Version=\"1.0\"><Info><CheckSum>5</CheckSum></Info>"
               "<Markets><Market ID=\"7\"><Name>n</Name></Market></Markets></Root>");
    AddMarket(m_table, 1, L"kept", L"K");
    // The second argument decides what happens to markets already held: with true market 1 stays,
    // with false the table is emptied even though the file then brings nothing.
    m_table.LoadMarketFile(Path(), true);
    EXPECT_EQ(m_table.GetMarketIDs(), std::vector<int> { 1 });
    m_table.LoadMarketFile(Path(), false);
    EXPECT_EQ(m_table.GetMarketCount(), 0);
    m_table.LoadMarketInfo(Path());
    EXPECT_EQ(m_table.Info.size(), 0u);
}

TEST_F(MarketFileTest, TruncatedFileKeepsWhatWasReadAndNoClearKeepsExistingTimes)
{
    AddMarket(m_table, 1000, L"old", L"OLD");
    // The first market already exists in the table, the second has an id and a time that are not
    // numbers, and the third breaks off in the middle of its name.
    WriteBytes(m_root / "Market.xml",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root Version=\"1.1\"><Markets>"
               "<Market ID=\"1000\" StartTime=\"9\"><Name><![CDATA[new]]></Name><Code>NEW</Code></Market>"
               "<Market ID=\"x\" StartTime=\"abc\"><Name>second</Name></Market>"
               "<Market ID=\"3\"><Name>cut");
    m_table.LoadMarketFile(Path(), true);
    // An id of x reads as 0, and market 3 is in the table although its end tag never comes.
    ASSERT_EQ(m_table.GetMarketIDs(), (std::vector<int> { 1000, 0, 3 }));
    EXPECT_EQ(m_table.GetMarketAt(0)->Base.Name, L"new");
    // Name and code of a market already held are replaced, but its times are not: the 9 in the
    // file is passed over and 1001 stays.
    EXPECT_EQ(m_table.GetMarketAt(0)->Base.StartTime, 1001);
    EXPECT_EQ(m_table.FindMarketWithCode(L"NEW"), m_table.GetMarketAt(0));
    EXPECT_EQ(m_table.GetMarketAt(1)->Base.StartTime, 0);
    EXPECT_EQ(m_table.GetMarketAt(1)->Base.Name, L"second");
}

TEST(XmlNames, KeysAreNamesExactlyWhenTheReaderTakesThem)
{
    for (const std::wstring& key : RefusedKeys) EXPECT_FALSE(XmlFiles::IsXmlName(key)) << platform::WideToUtf8(key);
    for (const std::wstring& key : TakenKeys) EXPECT_TRUE(XmlFiles::IsXmlName(key)) << platform::WideToUtf8(key);
    // Texts that would still parse, or break the tags, once put between angle brackets.
    const std::wstring broken[] = { L"", L"1a", L"-a", L"a b", L"a b=\"1\"", L"\u00E9 b=\"1\"", L"a/><b", L"a>",
                                    L"\u00E9/><b", std::wstring(L"\u00E9\0b", 3), L"a\u00D7" };
    // One of these holds a U+0000 in the middle, so it is built with an explicit length of 3; a
    // plain literal would end at that character. The last one ends in the multiplication sign,
    // which XML names exclude.
    for (const std::wstring& key : broken) EXPECT_FALSE(XmlFiles::IsXmlName(key)) << platform::WideToUtf8(key);
    // A remembered answer is the same answer.
    EXPECT_FALSE(XmlFiles::IsXmlName(RefusedKeys[0]));
    EXPECT_TRUE(XmlFiles::IsXmlName(TakenKeys[0]));
}

TEST_F(MarketFileTest, InfoKeysTheReaderRefusesAreSkippedAndEveryMarketReloads)
{
    for (const std::wstring& key : RefusedKeys) {
        const std::string shown = platform::WideToUtf8(key);
        // Each key gets its own table and overwrites the same file, so a failure points to exactly
        // one key, the one in shown.
        MarketTable table;
        AddMarket(table, 1, L"one", L"A");
        AddMarket(table, 2, L"two", L"B");
        AddMarket(table, 3, L"three", L"C");
        table.Info[L"UpdateDate"] = 20240301;
        table.Info[key] = L"v";
        // A key outside ASCII that is a proper name must stay, so dropping every such key would
        // fail here.
        table.Info[L"\u62FC"] = L"kept";
        std::wstring logged;
        XmlFiles::SetLogSink([&](const std::wstring& text) { logged += text; });
        table.SaveMarketFile(Path());
        XmlFiles::SetLogSink(nullptr);
        EXPECT_NE(logged.find(key), std::wstring::npos) << shown;

        MarketTable loaded;
        loaded.LoadMarketFile(Path(), false);
        // One bad element name would stop the parser and cost the markets that follow, so all
        // three ids are the proof that the key was kept out.
        EXPECT_EQ(loaded.GetMarketIDs(), (std::vector<int> { 1, 2, 3 })) << shown;
        loaded.LoadMarketInfo(Path());
        EXPECT_EQ(loaded.Info[L"UpdateDate"].asInt(), 20240301) << shown;
        EXPECT_EQ(loaded.Info[L"\u62FC"].asString(), L"kept") << shown;
        EXPECT_FALSE(loaded.Info.isMember(key)) << shown;
    }
}

TEST_F(MarketFileTest, CharactersXmlForbidsAreWrittenAsReplacementAndEveryMarketReloads)
{
    AddMarket(m_table, 1, L"one", L"A");
    // The length of 2 keeps the U+0000 as the second character of the name; the code ends in a
    // control character. The market stands in the middle, so the one after it shows whether
    // reading went on.
    AddMarket(m_table, 2, std::wstring(L"n\0", 2), L"c\x0B");
    AddMarket(m_table, 3, L"three", L"C");
    m_table.GetMarketAt(1)->SetGroup(5, Group(L"g\uFFFF", 0, 1, { 1 }, { 2 }));
    m_table.Info[L"Note"] = L"\x1F";
    m_table.SaveMarketFile(Path());

    MarketTable loaded;
    loaded.LoadMarketFile(Path(), false);
    ASSERT_EQ(loaded.GetMarketIDs(), (std::vector<int> { 1, 2, 3 }));
    const MarketRecord* middle = loaded.FindMarket(2);
    EXPECT_EQ(middle->Base.Name, L"n\uFFFD");
    // The index is built from the text as read, so the market is found under the replaced code.
    EXPECT_EQ(loaded.FindMarketWithCode(L"c\uFFFD"), middle);
    EXPECT_EQ(middle->GetGroup(5).Code, L"g\uFFFD");
    // Group builds the name from the code, so the forbidden character was in both and is replaced
    // in both.
    EXPECT_EQ(middle->GetGroup(5).Name, L"g\uFFFD组");
    EXPECT_EQ(loaded.FindMarket(3)->Base.Name, L"three");
    loaded.LoadMarketInfo(Path());
    EXPECT_EQ(loaded.Info[L"Note"].asString(), L"\uFFFD");
}

// A code read over an existing market's code leaves no entry of the old code leading to that
// market; a market still holding the old code keeps it, the index pointing at the newest of them.
TEST_F(MarketFileTest, ChangedCodeNoLongerFindsTheMarket)
{
    struct Case {
        std::vector<std::wstring> codes;  // of markets 1000, 2000, ...
        int changedId { 0 };
        std::wstring newCode;
    };
    // The cases cover a code held once, a code held twice with the older or the newer holder
    // changed, a change to a code another market holds, a code set to itself, and an empty old
    // code. In the fourth, DUP, X, DUP becomes DUP, X, X: DUP must now lead to 1000 and X to 3000.
    const Case cases[] = {
        { { L"OLD", L"KEEP" }, 1000, L"NEW" },
        { { L"DUP", L"DUP" }, 1000, L"NEW" },
        { { L"DUP", L"DUP" }, 2000, L"NEW" },
        { { L"DUP", L"X", L"DUP" }, 3000, L"X" },
        { { L"OLD", L"KEEP" }, 1000, L"OLD" },
        { { L"", L"KEEP" }, 1000, L"NEW" },
    };
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        MarketTable table;
        for (std::size_t i = 0; i < c.codes.size(); ++i)
            AddMarket(table, static_cast<int>(i + 1) * 1000, L"m", c.codes[i]);
        // Taken as a copy before the load, which writes over the record's code.
        const std::wstring oldCode = table.FindMarket(c.changedId)->Base.Code;
        // The file also brings a market the table lacks, whose code starts empty.
        WriteBytes(m_root / "Market.xml",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root Version=\"1.1\"><Markets><Market ID=\"" +
                       std::to_string(c.changedId) + "\"><Code>" + platform::WideToUtf8(c.newCode) +
                       "</Code></Market><Market ID=\"9000\"><Code>FRESH</Code></Market></Markets></Root>");
        table.LoadMarketFile(Path(), true);
        ASSERT_EQ(table.FindMarket(c.changedId)->Base.Code, c.newCode) << n;
        EXPECT_EQ(table.FindMarketWithCode(c.newCode), table.FindMarket(c.changedId)) << n;
        EXPECT_EQ(table.FindMarketWithCode(L"FRESH"), table.FindMarket(9000)) << n;

        // Every code leads to the newest market holding it, and a code nobody holds to none.
        std::vector<std::wstring> asked = c.codes;
        // The empty code is asked for as well, since market 9000 held it for a moment; no entry
        // for it may remain.
        asked.push_back(L"");
        for (const std::wstring& code : asked) {
            const MarketRecord* newest = nullptr;
            for (int i = 0; i < table.GetMarketCount(); ++i) {
                // The loop does not stop at the first match, so the last holder in table order
                // wins, which is the newest.
                if (table.GetMarketAt(i)->Base.Code == code) newest = table.GetMarketAt(i);
            }
            EXPECT_EQ(table.FindMarketWithCode(code), newest) << n << " " << platform::WideToUtf8(code);
        }
        // Only when the changed market was the sole holder must the old code lead nowhere; with a
        // second holder it leads to that one.
        if (oldCode != c.newCode && std::count(c.codes.begin(), c.codes.end(), oldCode) == 1) {
            EXPECT_EQ(table.FindMarketWithCode(oldCode), nullptr) << n;
        }
    }
}

TEST(MarketTable, RemoveResolveAndGroups)
{
    MarketTable table;
    AddMarket(table, 10, L"a", L"A");
    AddMarket(table, 20, L"b", L"B");
    BaseItemData item;
    item.MarketID = 20;
    item.VKCode = L"X1";
    item.GroupID = 7;
    table.GetMarketAt(1)->AddItem(item, DynItemData());

    // An unknown id gives false and leaves the table as it was.
    EXPECT_FALSE(table.RemoveMarket(99));
    EXPECT_EQ(table.GetMarketCount(), 2);
    ASSERT_TRUE(table.RemoveMarket(10));
    // Removing market 10 moves market 20 from position 1 to 0. Its own position, then its items
    // and then the indexes are brought up to date, in that order, before anything is looked up.
    for (int i = 0; i < table.GetMarketCount(); ++i) {
        table.GetMarketAt(i)->Base.Market = i;
        table.GetMarketAt(i)->RenumberItems();
    }
    table.RebuildIndexes();

    // Resolving goes by market id and code, with x1 finding X1, and fills in the places that hold
    // now, so Market reads 0.
    STKPTR stale(20, L"x1", 1, 0);
    ASSERT_TRUE(table.ResolveStockKey(stale));
    EXPECT_EQ(stale.Market, 0);
    EXPECT_EQ(stale.Serial, 0);
    STKPTR absent(20, L"NOPE", 0, 0);
    EXPECT_FALSE(table.ResolveStockKey(absent));
    EXPECT_EQ(table.FindMarketWithCode(L"B"), table.GetMarketAt(0));
    EXPECT_EQ(table.FindMarketWithCode(L"A"), nullptr);

    MarketRecord* market = table.GetMarketAt(0);
    // Group 7 was never set; it came into being when the item was added. Group 8 does not exist,
    // and GetGroup answers with the same default depth and flag 0, so only GetGroupFlag, with -1,
    // tells the two apart.
    EXPECT_EQ(market->GetGroup(7).AskBidCount, 1);
    EXPECT_EQ(market->GetGroup(8).AskBidCount, 1);
    EXPECT_EQ(market->GetGroup(8).Flag, 0);
    EXPECT_EQ(market->GetGroupFlag(8), -1);
    market->SetGroup(1, Group(L"IF", 0, 1, {}, {}));
    market->SetGroup(2, Group(L"IC", 0, 1, {}, {}));
    std::set<int> ids;
    EXPECT_TRUE(market->FindGroupsWithCode(L"I", ids));
    EXPECT_EQ(ids, (std::set<int> { 1, 2 }));
    EXPECT_EQ(market->FindGroupWithCode(L"IC"), 2);
    EXPECT_EQ(market->FindGroupWithCode(L"ic"), -1);
}
