/*
 * Tests the items of one market: their lookup by either code, the records behind them, and the
 * files they are kept in under Data and the market id. The first tests work in memory and check
 * that indexes, serials and record addresses stay right through adding, removing, moving and
 * clearing. The NameTableTest cases then write NameTable.xml, NameTableResume.xml or real.pb, or
 * put damaged and unusual XML in their place, and load them into a record with the same market id.
 * A snapshot holds quotes by position and no codes, so the items must be there before it is
 * loaded.
 */
#include <cstring>
#include <vector>

#include "../support/ScratchRoot.h"
#include "platform/crt.h"
#include "tables/TableParsers.h"
#include "tables/XmlFiles.h"
#include "XmlNameCases.h"

using namespace Veko;

namespace {

// The name differs from the code and lies outside ASCII, so a mix-up of the two fields or a bad
// conversion shows at once. Without a second argument the item has no BRCode.
BaseItemData Item(const std::wstring& code, const std::wstring& brCode = L"")
{
    BaseItemData item;
    item.MarketID = 1000;
    item.VKCode = code;
    item.BRCode = brCode;
    item.Name = L"名" + code;
    item.GroupID = 2;
    return item;
}

class NameTableTest : public ScratchRoot {
protected:
    // The id picks the folder for saving and loading, here Data/1000, so it has to be set before
    // either; the tests give the records they load into the same id.
    NameTableTest() { m_market.Base.MarketID = 1000; }
    MarketRecord m_market;
};

}  // namespace

TEST(MarketItems, CodesIgnoreLatinCaseOnlyAndRemovalRenumbers)
{
    MarketRecord market;
    market.Base.MarketID = 1000;
    market.Base.Market = 4;
    // The group has to exist before the item is added, because the item takes its depth of 5 from
    // the group at that moment.
    market.SetGroup(2, MarketGroup { L"G", L"", 0, 5, {}, {} });
    EXPECT_EQ(market.AddItem(Item(L"IF2403", L"br1"), DynItemData()), 0);
    market.AddItem(Item(L"ＡＢ"), DynItemData());
    market.AddItem(Item(L"c3", L"BR3"), DynItemData());

    EXPECT_EQ(market.FindItemIndex(L"if2403"), 0);
    EXPECT_EQ(market.FindItemIndex(L"ＡＢ"), 1);
    // Only the plain letters A to Z are folded; full-width letters in another case count as
    // another code.
    EXPECT_EQ(market.FindItemIndex(L"ａｂ"), -1);
    EXPECT_EQ(market.FindItemIndexWithBRCode(L"BR1"), 0);
    // The second item has an empty BRCode, yet an empty one finds nothing.
    EXPECT_EQ(market.FindItemWithBRCode(L""), nullptr);
    EXPECT_EQ(market.GetItem(0)->Data.AskBidCount, 5);
    // The item also takes the market's position, 4, from its Base.
    EXPECT_EQ(market.GetItem(0)->Data.Market, 4);
    EXPECT_EQ(market.GetItem(3), nullptr);
    EXPECT_EQ(market.GetItem(-1), nullptr);

    ASSERT_TRUE(market.RemoveItem(0));
    // Two items are left, at 0 and 1, so index 2 is out of range and the call changes nothing.
    EXPECT_FALSE(market.RemoveItem(2));
    EXPECT_EQ(market.FindItemIndex(L"IF2403"), -1);
    EXPECT_EQ(market.FindItemIndexWithBRCode(L"br1"), -1);
    EXPECT_EQ(market.FindItemIndex(L"ＡＢ"), 0);
    // Removing index 0 moved c3 from 2 to 1; had the indexes kept the old places, this would give
    // 2.
    EXPECT_EQ(market.FindItemIndex(L"C3"), 1);
    EXPECT_EQ(market.FindItemWithBRCode(L"br3"), market.GetItem(1));
    const std::vector<STKPTR> keys = market.GetItemKeys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[1].Serial, 1);
    EXPECT_EQ(keys[1].VKCode, L"c3");

    // An unknown group is added with the default depth.
    BaseItemData other = Item(L"Z");
    other.GroupID = 9;
    market.AddItem(other, DynItemData());
    EXPECT_EQ(market.GetGroup(9).AskBidCount, 1);
    EXPECT_EQ(market.GetItem(2)->Data.AskBidCount, 1);
}

// Codes may repeat; after a removal every remaining code must be found at the newest remaining
// item that holds it, in both indexes.
TEST(MarketItems, RemovalKeepsEveryRemainingCodeAtItsNewestItem)
{
    // Each pair is a VKCode and a BRCode; removed is a position in items, counted before the
    // removal.
    struct Case {
        std::vector<std::pair<std::wstring, std::wstring>> items;
        int removed { 0 };
    };
    using P = std::pair<std::wstring, std::wstring>;
    // In X, Y, X, removing 2 sends X back to the item at 0, while removing 0 leaves the newest X,
    // which moves from 2 to 1. The x and X case and the B1 and b1 case do the same for codes that
    // differ only in case. The last two rows show that an empty VKCode can be found, unlike an
    // empty BRCode.
    const Case cases[] = {
        { { P { L"X", L"" }, P { L"X", L"" } }, 0 },
        { { P { L"X", L"" }, P { L"X", L"" } }, 1 },
        { { P { L"X", L"" }, P { L"Y", L"" }, P { L"X", L"" } }, 0 },
        { { P { L"X", L"" }, P { L"Y", L"" }, P { L"X", L"" } }, 1 },
        { { P { L"X", L"" }, P { L"Y", L"" }, P { L"X", L"" } }, 2 },
        { { P { L"X", L"" }, P { L"X", L"" }, P { L"X", L"" } }, 1 },
        { { P { L"x", L"" }, P { L"Y", L"" }, P { L"X", L"" } }, 2 },
        { { P { L"A", L"B1" }, P { L"C", L"b1" } }, 0 },
        { { P { L"A", L"B1" }, P { L"C", L"B1" } }, 1 },
        { { P { L"A", L"B1" }, P { L"B", L"" }, P { L"C", L"B1" } }, 0 },
        { { P { L"A", L"B1" }, P { L"B", L"" }, P { L"C", L"B1" } }, 1 },
        { { P { L"A", L"B1" }, P { L"B", L"" }, P { L"C", L"B1" } }, 2 },
        { { P { L"X", L"Q" }, P { L"Y", L"Q" }, P { L"X", L"" }, P { L"Z", L"Q" } }, 3 },
        { { P { L"X", L"Q" }, P { L"Y", L"Q" }, P { L"X", L"" }, P { L"Z", L"Q" } }, 0 },
        { { P { L"", L"" }, P { L"", L"R" }, P { L"\u4E2D", L"" }, P { L"\u4E2D", L"R" } }, 3 },
        { { P { L"", L"" }, P { L"", L"R" }, P { L"\u4E2D", L"" }, P { L"\u4E2D", L"R" } }, 1 },
    };
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        MarketRecord market;
        for (const auto& [code, brCode] : c.items) market.AddItem(Item(code, brCode), DynItemData());
        ASSERT_TRUE(market.RemoveItem(c.removed)) << n;
        // The expected result is worked out on a plain copy of the list, without the indexes under
        // test.
        std::vector<std::pair<std::wstring, std::wstring>> remaining = c.items;
        remaining.erase(remaining.begin() + c.removed);
        ASSERT_EQ(market.GetItemCount(), static_cast<int>(remaining.size())) << n;
        // The newest remaining item of each code, upper-cased as the indexes compare.
        for (const auto& [code, brCode] : c.items) {
            int newest = -1;
            int newestBr = -1;
            for (int i = 0; i < static_cast<int>(remaining.size()); ++i) {
                // Later matches overwrite earlier ones, so newest ends as the highest position
                // that holds the code.
                if (UpperCode(remaining[i].first) == UpperCode(code)) newest = i;
                if (!brCode.empty() && UpperCode(remaining[i].second) == UpperCode(brCode)) newestBr = i;
            }
            EXPECT_EQ(market.FindItemIndex(code), newest) << n << " " << platform::WideToUtf8(code);
            if (!brCode.empty()) {
                EXPECT_EQ(market.FindItemIndexWithBRCode(brCode), newestBr) << n << " " << platform::WideToUtf8(brCode);
            }
        }
        // Serials must equal positions again, without a gap where the removed item stood.
        for (int i = 0; i < market.GetItemCount(); ++i) EXPECT_EQ(market.GetItem(i)->Data.Serial, i) << n;
    }
}

TEST(MarketItems, CodesThatDifferOutsideLatinLettersStayApart)
{
    // Pairs whose characters agree in some byte, or that a text codec would merge.
    const std::wstring codes[] = { L"A", L"\u4100", L"\u0141", L"a\u00E9", L"A\u00C9", std::wstring(1, wchar_t(0xD800)),
                                   L"\uFFFD", L"\U0001F600", L"\u0080A", L"long-code-beyond-fifteen-chars" };
    MarketRecord market;
    for (const std::wstring& code : codes) market.AddItem(Item(code, code + L"b"), DynItemData());
    for (int i = 0; i < static_cast<int>(std::size(codes)); ++i) {
        EXPECT_EQ(market.FindItemIndex(codes[i]), i) << i;
        // The stored BRCode ends in a small b and is asked for with a capital B, so folding still
        // has to work next to characters that are not folded.
        EXPECT_EQ(market.FindItemIndexWithBRCode(codes[i] + L"B"), i) << i;
    }
    EXPECT_EQ(market.FindItemIndex(L"LONG-CODE-BEYOND-FIFTEEN-CHARS"), 9);
    // This letter occurs only after an a in the list, so a match on part of a code would show up
    // here.
    EXPECT_EQ(market.FindItemIndex(L"\u00E9"), -1);
}

TEST(MarketItems, RecordsKeepTheirAddressesAndAReusedRecordStartsClean)
{
    // Enough items for several blocks of records.
    MarketRecord market;
    std::vector<ItemRecord*> records;
    for (int i = 0; i < 100; ++i) {
        market.AddItem(Item(L"S" + std::to_wstring(i)), DynItemData());
        records.push_back(market.GetItem(i));
    }
    // Fills the extra data of the record about to be removed, so anything left over in a reused
    // record can be seen further down.
    std::memset(records[40]->MainFund().data(), 0x5A, ItemRecord::MainFundSize);
    records[40]->Extension()[0] = 7;
    ASSERT_TRUE(market.RemoveItem(40));
    // Dropping the same position from the pointer list keeps it in step with the market: what was
    // at 41 is now at 40 in both.
    records.erase(records.begin() + 40);
    // Only the positions shift; each remaining record stays at its address, so pointers to other
    // items survive a removal.
    for (int i = 0; i < 99; ++i) ASSERT_EQ(market.GetItem(i), records[static_cast<std::size_t>(i)]) << i;

    DynItemData quote;
    quote.Now = 1234;
    // After the removal 99 items are left, at 0 to 98, so the new one gets 99.
    ASSERT_EQ(market.AddItem(Item(L"NEW"), quote), 99);
    ItemRecord* added = market.GetItem(99);
    EXPECT_EQ(added->Data.VKCode, L"NEW");
    EXPECT_EQ(added->Data.Serial, 99);
    EXPECT_EQ(added->QuoteOrZero().Now, 1234);
    // Neither the 0x5A bytes nor the 7 written to record 40 may appear in the new item, whichever
    // storage it got.
    for (std::uint8_t byte : added->MainFund()) ASSERT_EQ(byte, 0);
    EXPECT_EQ(added->Extension()[0], 0);

    // A moved market keeps the records where they are.
    MarketRecord moved(std::move(market));
    EXPECT_EQ(moved.GetItem(0), records[0]);
    // The code index moves along with the records. S99 stands at 98 because item 40 was removed
    // before it.
    EXPECT_EQ(moved.FindItemIndex(L"s99"), 98);
    moved.ClearItems();
    EXPECT_EQ(moved.GetItemCount(), 0);
    // After clearing, positions start again at 0, and a name added now is stored normally.
    EXPECT_EQ(moved.AddItem(Item(L"AGAIN"), DynItemData()), 0);
    EXPECT_EQ(moved.GetItem(0)->Data.Name, L"名AGAIN");
}

TEST(MarketItems, ClearQuotesKeepsAmountAndPrefixesApplyFirstMatch)
{
    MarketRecord market;
    market.AddItem(Item(L"A"), DynItemData());
    ItemRecord* item = market.GetItem(0);
    // Every byte gets a value other than zero, so whatever ClearQuotes leaves alone can be told
    // from what it clears. The cast to void pointer tells the compiler that writing raw bytes over
    // this type is intended.
    std::memset(static_cast<void*>(&item->Quote()), 0x5A, sizeof(DynItemData));
    EXPECT_EQ(market.ClearQuotes(), 1);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&item->QuoteOrZero());
    // The eight bytes from 64 to 71 keep 0x5A and all the others become zero. The check goes by
    // offset, so a change to the layout of DynItemData has to be followed here.
    for (std::size_t i = 0; i < sizeof(DynItemData); ++i)
        ASSERT_EQ(bytes[i], (i >= 64 && i < 72) ? 0x5A : 0) << i;

    Json::Value prefixes(Json::objectValue);
    // The name is 名A, so both prefixes fit. 名 is applied first and gives N:A, and the longer one
    // must not change that afterwards.
    prefixes[L"名"] = L"N:";
    prefixes[L"名A"] = L"never";
    market.ApplyNamePrefixes(prefixes);
    EXPECT_EQ(item->Data.Name, L"N:A");
}

TEST_F(NameTableTest, WrittenAndReadBackWithNumbersAndAliases)
{
    BaseItemData item = Item(L"IF2403", L"if03");
    item.ContractMultiple = 10;
    item.PriceMovement = 0.2;
    item.PriceRate = 100;
    item.Deci = 2;
    item.MinTradeUnit = 1;
    item.VolShowUnit = 3;
    item.Variety = L"IF";
    item.ExpireMonth = 202403;
    item.CheckSum = 77;
    // One value holds the end mark of a CDATA section, one holds markup characters, and the key
    // 1bad begins with a digit and so cannot be an element name.
    item.AliasName = { { L"Zed", L"z]]>z" }, { L"Abc", L"a<&" }, { L"1bad", L"x" } };
    m_market.AddItem(item, DynItemData());
    m_market.AddItem(Item(L"B"), DynItemData());
    // Without a true Updated the resume is not written at all; the key itself is not stored, as
    // the last check shows.
    m_market.Resume[L"Updated"] = true;
    m_market.Resume[L"CheckSum"] = 12;
    ASSERT_TRUE(m_market.SaveNameTableResume());
    m_market.SaveNameTable();

    const std::string text = ReadBytes(DataPath("1000/NameTable.xml"));
    EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Root Version=\"1.1\">\r\n"
                                 "<Stocks Count=\"2\">\r\n<Stock GroupID=\"2\" CheckSum=\"77\" >\r\n"));
    EXPECT_NE(text.find("<Parameter PriceRate=\"100\" Deci=\"2\" ContractMultiple=\"10\" MinTradeUnit=\"1\" "
                        "PriceMovement=\"0.2\" VolShowUnit=\"3\" />\r\n"),
              std::string::npos);
    // Aliases are written in the order of the map's keys, so Abc comes first although Zed was
    // listed first.
    EXPECT_LT(text.find("<Abc>"), text.find("<Zed>"));
    EXPECT_EQ(text.find("1bad"), std::string::npos);
    EXPECT_NE(ReadBytes(DataPath("1000/NameTableResume.xml")).find("<CheckSum><![CDATA[12]]></CheckSum>"),
              std::string::npos);

    MarketRecord loaded;
    loaded.Base.MarketID = 1000;
    loaded.LoadNameTable();
    // Both items come back from the count and the elements written above, in the order in which
    // they were added.
    ASSERT_EQ(loaded.GetItemCount(), 2);
    // A loaded instrument has no quote yet, and keeps no room for one.
    EXPECT_FALSE(loaded.GetItem(0)->HasBlocks());
    EXPECT_FALSE(loaded.GetItem(1)->HasBlocks());
    const BaseItemData& back = loaded.GetItem(0)->Data;
    EXPECT_EQ(back.VKCode, L"IF2403");
    EXPECT_EQ(back.BRCode, L"if03");
    EXPECT_EQ(back.Name, L"名IF2403");
    EXPECT_EQ(back.ContractMultiple, 10);
    // An exact comparison on purpose: the text 0.2 has to give back the same double that was
    // written.
    EXPECT_EQ(back.PriceMovement, 0.2);
    EXPECT_EQ(back.PriceRate, 100);
    EXPECT_EQ(back.Deci, 2);
    EXPECT_EQ(back.VolShowUnit, 3);
    EXPECT_EQ(back.Variety, L"IF");
    EXPECT_EQ(back.ExpireMonth, 202403);
    EXPECT_EQ(back.CheckSum, 77);
    EXPECT_EQ(back.MarketID, 1000);
    EXPECT_EQ(back.AliasName, (std::map<std::wstring, std::wstring> { { L"Abc", L"a<&" }, { L"Zed", L"z]]>z" } }));
    EXPECT_EQ(loaded.FindItemIndex(L"b"), 1);
    EXPECT_TRUE(loaded.GetItem(1)->Data.AliasName.empty()) << "aliases stay with their own item";

    loaded.LoadNameTableResume();
    EXPECT_EQ(loaded.Resume[L"CheckSum"].asInt(), 12);
    EXPECT_FALSE(loaded.Resume.isMember(L"Updated"));
}

TEST_F(NameTableTest, AliasKeysTheReaderRefusesAreSkippedAndEveryItemReloads)
{
    for (const std::wstring& key : RefusedKeys) {
        const std::string shown = platform::WideToUtf8(key);
        MarketRecord market;
        market.Base.MarketID = 1000;
        market.AddItem(Item(L"A"), DynItemData());
        BaseItemData middle = Item(L"B");
        // The bad key sits in the middle item, between aliases that are fine. If it got into the
        // file, item C and the rest of the aliases would be lost on loading.
        middle.AliasName = { { L"Py", L"p" }, { key, L"v" } };
        for (const std::wstring& taken : TakenKeys) middle.AliasName[taken] = taken;
        market.AddItem(middle, DynItemData());
        market.AddItem(Item(L"C"), DynItemData());
        std::wstring logged;
        XmlFiles::SetLogSink([&](const std::wstring& text) { logged += text; });
        market.SaveNameTable();
        XmlFiles::SetLogSink(nullptr);
        // The skipped key is named in the log, so the loss of an alias does not pass unseen.
        EXPECT_NE(logged.find(key), std::wstring::npos) << shown;

        MarketRecord loaded;
        loaded.Base.MarketID = 1000;
        loaded.LoadNameTable();
        ASSERT_EQ(loaded.GetItemCount(), 3) << shown;
        EXPECT_EQ(loaded.FindItemIndex(L"C"), 2) << shown;
        // Everything but the refused key must come back, which includes all the names Expat takes.
        std::map<std::wstring, std::wstring> expected { { L"Py", L"p" } };
        for (const std::wstring& taken : TakenKeys) expected[taken] = taken;
        EXPECT_EQ(loaded.GetItem(1)->Data.AliasName, expected) << shown;
    }
}

TEST_F(NameTableTest, CharactersXmlForbidsAreWrittenAsReplacementAndEveryItemReloads)
{
    const wchar_t forbidden[] = { 0x1, 0xB, 0x1F, 0x0, 0xFFFF, 0xFFFE, 0x8 };
    for (const wchar_t c : forbidden) {
        // Built with a count and a character, so that U+0000 really stands between a and b instead
        // of ending the text.
        const std::wstring text = L"a" + std::wstring(1, c) + L"b";
        // The messages give the character as a number, since the character itself could not be
        // shown.
        const std::string shown = std::to_string(static_cast<unsigned>(c));
        MarketRecord market;
        market.Base.MarketID = 1000;
        market.AddItem(Item(L"A"), DynItemData());
        BaseItemData middle = Item(L"B");
        middle.Name = text;
        middle.Variety = text;
        middle.AliasName = { { L"Py", text } };
        market.AddItem(middle, DynItemData());
        market.AddItem(Item(L"C"), DynItemData());
        market.Resume[L"Updated"] = true;
        market.Resume[L"Note"] = text;
        ASSERT_TRUE(market.SaveNameTableResume());
        market.SaveNameTable();

        MarketRecord loaded;
        loaded.Base.MarketID = 1000;
        loaded.LoadNameTable();
        ASSERT_EQ(loaded.GetItemCount(), 3) << shown;
        const BaseItemData& back = loaded.GetItem(1)->Data;
        // One forbidden character becomes exactly one U+FFFD; the letters around it stay where
        // they are.
        EXPECT_EQ(back.Name, L"a\uFFFDb") << shown;
        EXPECT_EQ(back.Variety, L"a\uFFFDb") << shown;
        EXPECT_EQ(back.AliasName.at(L"Py"), L"a\uFFFDb") << shown;
        EXPECT_EQ(loaded.GetItem(2)->Data.Name, L"名C") << shown;
        loaded.LoadNameTableResume();
        // A JSON text ends at U+0000 already.
        EXPECT_EQ(loaded.Resume[L"Note"].asString(), c == 0 ? L"a" : L"a\uFFFDb") << shown;
    }

    // Tab, line feed and carriage return are allowed and stay; the file's lines still end in CR LF.
    m_market.AddItem(Item(L"A"), DynItemData());
    BaseItemData middle = Item(L"B");
    // This name holds a carriage return with no line feed. An XML parser hands that on as a line
    // feed, so the test checks the name only in the file's bytes and compares Variety after the
    // reload.
    middle.Name = L"x\ty\rz";
    middle.Variety = L"x\ty\nw";
    m_market.AddItem(middle, DynItemData());
    m_market.AddItem(Item(L"C"), DynItemData());
    m_market.SaveNameTable();
    const std::string bytes = ReadBytes(DataPath("1000/NameTable.xml"));
    EXPECT_NE(bytes.find("<Name><![CDATA[x\ty\rz]]></Name>\r\n"), std::string::npos);
    // The line feed in the value is written as CR LF like every line end, and reading turns it
    // back into a single line feed.
    EXPECT_NE(bytes.find("<Variety><![CDATA[x\ty\r\nw]]></Variety>\r\n"), std::string::npos);
    // Goes through every line feed in the file, including the one inside Variety, and asks for a
    // carriage return before it.
    for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
        ASSERT_EQ(bytes[at - 1], '\r') << at;
    MarketRecord loaded;
    loaded.Base.MarketID = 1000;
    loaded.LoadNameTable();
    ASSERT_EQ(loaded.GetItemCount(), 3);
    EXPECT_EQ(loaded.GetItem(1)->Data.Variety, L"x\ty\nw");
}

TEST_F(NameTableTest, ResumeWithoutUpdatedWritesNothing)
{
    // Both a missing Updated and a false one mean there is nothing to save; the call returns false
    // and does not even create the file.
    m_market.Resume[L"CheckSum"] = 1;
    EXPECT_FALSE(m_market.SaveNameTableResume());
    m_market.Resume[L"Updated"] = false;
    EXPECT_FALSE(m_market.SaveNameTableResume());
    EXPECT_FALSE(std::filesystem::exists(DataPath("1000/NameTableResume.xml")));
}

TEST_F(NameTableTest, DamagedFilesKeepWhatWasRead)
{
    // The file breaks off after Info, without the end of the root. What was read before that point
    // must still be there.
    WriteBytes(DataPath("1000/NameTableResume.xml"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Root Version=\"1.1\">\r\n<Info Source=\"s\">\r\n"
               "<UpdateDate><![CDATA[20240301]]></UpdateDate>\r\n<UpdateTime>93000</UpdateTime>\r\n"
               "<CheckSum>abc</CheckSum>\r\n<Note>n</Note>\r\n</Info>\r\n");
    m_market.LoadNameTableResume();
    EXPECT_EQ(m_market.Resume[L"UpdateDate"].asInt(), 20240301);
    EXPECT_EQ(m_market.Resume[L"UpdateTime"].asInt(), 93000);
    // CheckSum is kept as a number even when its text is none: abc gives the integer 0, whereas
    // Note stays a text.
    EXPECT_TRUE(m_market.Resume[L"CheckSum"].isInt());
    EXPECT_EQ(m_market.Resume[L"CheckSum"].asInt(), 0);
    EXPECT_EQ(m_market.Resume[L"Note"].asString(), L"n");
    // Source is an attribute of Info, not an element in it, and becomes a member all the same.
    EXPECT_EQ(m_market.Resume[L"Source"].asString(), L"s");

    // The first count is one more than the largest int, the second is negative and the third is
    // far out of range. The items must be read in spite of the count.
    for (const char* count : { "2147483648", "-5", "99999999999" }) {
        MarketRecord market;
        market.Base.MarketID = 1000;
        WriteBytes(DataPath("1000/NameTable.xml"),
                   std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root Version=\"1.1\"><Stocks Count=\"") +
                       count +
                       "\"><Stock GroupID=\"zz\"><VKCode>A1</VKCode><Parameter PriceRate=\"x\" "
                       "PriceMovement=\"1e-2\"/></Stock><Stock><VKCode>A2");
        market.LoadNameTable();
        // The second stock breaks off inside its code and is not added, unlike a market, which is
        // in its table even when its element is cut short.
        ASSERT_EQ(market.GetItemCount(), 1) << count;
        EXPECT_EQ(market.GetItem(0)->Data.GroupID, 0);
        EXPECT_EQ(market.GetItem(0)->Data.PriceRate, 0);
        // An exponent is read as well, so 1e-2 gives 0.01, while the group zz and the rate x give
        // 0.
        EXPECT_DOUBLE_EQ(market.GetItem(0)->Data.PriceMovement, 0.01);
        EXPECT_EQ(market.FindItemIndex(L"a1"), 0) << count;
    }
}

// Plain decimals take a short path; every number must read as _wtof reads it, bit for bit.
TEST_F(NameTableTest, DecimalsReadAsTheGeneralReaderReadsThem)
{
    // The list covers signs, a missing digit on either side of the point, long runs of digits and
    // texts that are no numbers. 9007199254740993 is 2 to the power 53 plus 1, which a double
    // cannot hold exactly, so rounding has to agree as well.
    const char* texts[] = { "0.01", "0.2", "-0.5", "-0", "5.", ".5", "123456789012345", "0.123456789012345",
                            "9007199254740993", "1234567890123456", "0.0000000000000000000000001", "1e-2",
                            "1.2.3", "-", "", " 7", "0x10", "00000000000000000001.5" };
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root Version=\"1.1\"><Stocks>";
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        // The same text goes into two fields, so both must be read by the same rule.
        xml += "<Stock><VKCode>C" + std::to_string(i) + "</VKCode><Parameter PriceMovement=\"" + texts[i] +
               "\" ContractMultiple=\"" + texts[i] + "\"/></Stock>";
    }
    WriteBytes(DataPath("1000/NameTable.xml"), xml + "</Stocks></Root>");
    m_market.LoadNameTable();
    // No text, however odd, may cost an item; otherwise the positions below would no longer match
    // the list.
    ASSERT_EQ(m_market.GetItemCount(), static_cast<int>(std::size(texts)));
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        const double expected = _wtof(platform::Utf8ToWide(texts[i]).c_str());
        const BaseItemData& data = m_market.GetItem(static_cast<int>(i))->Data;
        // Compares the bytes because -0 and 0 are equal as numbers but differ in their sign bit.
        EXPECT_EQ(std::memcmp(&data.PriceMovement, &expected, sizeof expected), 0) << texts[i];
        EXPECT_EQ(std::memcmp(&data.ContractMultiple, &expected, sizeof expected), 0) << texts[i];
    }
}

// Integers take a short path too; every one must read as _wtoi reads it.
TEST_F(NameTableTest, IntegersReadAsTheGeneralReaderReadsThem)
{
    // The values lie on both sides of nine digits and of the int range, and some have spaces,
    // signs or letters around the digits. The last two are characters outside ASCII, given as
    // UTF-8 bytes.
    const char* texts[] = { "12", "-7", "0", "-0", "007", "999999999", "-999999999", "1234567890", "99999999999",
                            "-2147483649", " 7", "+5", "7x", "1e3", "-", "", "\xD9\xA3", "\xEF\xBC\x91" };
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root Version=\"1.1\"><Stocks>";
    for (const char* text : texts) {
        const std::string t = text;
        // One text goes into seven places: two attributes of Stock, four of Parameter and one
        // element in CDATA. These stocks have no VKCode, and each still counts as an item.
        xml += "<Stock GroupID=\"" + t + "\" CheckSum=\"" + t + "\"><Parameter VolShowUnit=\"" + t + "\" MinTradeUnit=\"" +
               t + "\" Deci=\"" + t + "\" PriceRate=\"" + t + "\"/><ExpireMonth><![CDATA[" + t + "]]></ExpireMonth></Stock>";
    }
    WriteBytes(DataPath("1000/NameTable.xml"), xml + "</Stocks></Root>");
    m_market.LoadNameTable();
    ASSERT_EQ(m_market.GetItemCount(), static_cast<int>(std::size(texts)));
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        // The expected value comes from the general reader itself, so the test also follows it for
        // values that do not fit an int.
        const int expected = _wtoi(platform::Utf8ToWide(texts[i]).c_str());
        const BaseItemData& d = m_market.GetItem(static_cast<int>(i))->Data;
        for (const int value : { d.GroupID, d.CheckSum, d.VolShowUnit, d.MinTradeUnit, d.Deci, d.PriceRate, d.ExpireMonth })
            EXPECT_EQ(value, expected) << texts[i];
    }
}

// The reader compares Expat's texts as they come; whatever the layout around the known elements,
// an item reads as the element tree says.
TEST_F(NameTableTest, ItemsReadWhateverSurroundsTheirElements)
{
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Root Version=\"1.1\">\r\n<Name>root</Name>"
        "<Stock><VKCode>OUT</VKCode></Stock>\r\n<Stocks>\r\n"
        // Attributes in another order or missing, texts in pieces, unknown and nested elements.
        "<Stock CheckSum=\"5\" Extra=\"x\" GroupID=\"3\">\r\n  <VKCode>\r\nA&amp;<![CDATA[1]]><!-- c -->\xE4\xB8\xAD</VKCode>\r\n"
        "<Name>n<i>ne</i>st<Name>ed</Name></Name> tail\r\n<Other><VKCode>no</VKCode></Other>"
        "<Parameter PriceMovement=\"0.5\" Deci=\"3\" Unknown=\"9\"/><Variety></Variety>"
        "<AliasName>\r\n<\xE6\x8B\xBC>\xE6\x96\x87</\xE6\x8B\xBC>\r\n<Py>a</Py><Py>b<x>c</x></Py>"
        "<Deep><Py>no</Py></Deep></AliasName></Stock>\r\n"
        // Every field of the last item is gone, the group and the aliases too.
        "<Stock><VKCode>B</VKCode></Stock>\r\n</Stocks>\r\n</Root>\r\n";
    WriteBytes(DataPath("1000/NameTable.xml"), xml);
    m_market.LoadNameTable();
    // The stock outside Stocks does not count, and neither does the Name directly under the root.
    ASSERT_EQ(m_market.GetItemCount(), 2);
    const BaseItemData& a = m_market.GetItem(0)->Data;
    // Expat gives a line end as one line feed.
    EXPECT_EQ(a.VKCode, L"\nA&1\u4E2D");
    // Text from nested elements joins in document order: n, ne, st and ed make nnested. The tail
    // after the end tag belongs to no field.
    EXPECT_EQ(a.Name, L"nnested");
    EXPECT_EQ(a.GroupID, 3);
    EXPECT_EQ(a.CheckSum, 5);
    EXPECT_EQ(a.Deci, 3);
    EXPECT_EQ(a.PriceMovement, 0.5);
    // PriceRate is missing from Parameter and stays 0.
    EXPECT_EQ(a.PriceRate, 0);
    EXPECT_EQ(a.Variety, L"");
    // Py comes twice and the later one wins, with the c from its nested element joined on. Deep is
    // a direct child of AliasName and so a key of its own; the Py inside it only gives it text and
    // must not replace the other Py.
    EXPECT_EQ(a.AliasName, (std::map<std::wstring, std::wstring> { { L"\u62FC", L"\u6587" }, { L"Py", L"bc" }, { L"Deep", L"no" } }));
    EXPECT_EQ(m_market.FindItemIndex(L"\na&1\u4E2D"), 0);
    // The second item has only a code. Any other value here would have been carried over from the
    // item before.
    const BaseItemData& b = m_market.GetItem(1)->Data;
    EXPECT_EQ(b.VKCode, L"B");
    EXPECT_EQ(b.Name, L"");
    EXPECT_EQ(b.GroupID, 0);
    EXPECT_EQ(b.Deci, 0);
    EXPECT_TRUE(b.AliasName.empty());
}

TEST_F(NameTableTest, NameTableReadingYieldsEvery200Items)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root Version=\"1.1\"><Stocks Count=\"400\">";
    for (int i = 0; i < 400; ++i) xml += "<Stock><VKCode>C" + std::to_string(i) + "</VKCode></Stock>";
    WriteBytes(DataPath("1000/NameTable.xml"), xml + "</Stocks></Root>");
    // The yield callback is a lambda that captures nothing, so what it counts has to live in
    // statics.
    static int yields = 0;
    // The items held at each pause: every item read before it is in the table by then.
    static std::vector<int> heldAtYield;
    static MarketRecord* market = nullptr;
    // Statics keep their values when the test runs again in the same process, so each run sets
    // them anew.
    yields = 0;
    heldAtYield.clear();
    market = &m_market;
    // Held before the load, which adds to the items instead of replacing them: 1 and 400 make 401.
    m_market.AddItem(Item(L"Pre"), DynItemData());
    SetNameTableYield([] {
        ++yields;
        heldAtYield.push_back(market->GetItemCount());
    });
    m_market.LoadNameTable();
    // Takes the callback away again, so later loads do not call it with a pointer to this test's
    // market.
    SetNameTableYield(nullptr);
    EXPECT_EQ(m_market.GetItemCount(), 401);
    EXPECT_EQ(yields, 2);
    // The count runs on across loads, so the first pause may come before the 200th item of this file.
    ASSERT_EQ(heldAtYield.size(), 2u);
    // At the earliest the pause comes after one item of this file, which together with Pre makes
    // 2.
    EXPECT_GE(heldAtYield[0], 2);
    EXPECT_EQ(heldAtYield[1] - heldAtYield[0], 200);
    // Items already held and every item read are found by code.
    EXPECT_EQ(m_market.FindItemIndex(L"PRE"), 0);
    EXPECT_EQ(m_market.FindItemIndex(L"c0"), 1);
    EXPECT_EQ(m_market.FindItemIndex(L"C399"), 400);
}

TEST_F(NameTableTest, SnapshotRoundTripsAndIgnoresAFileOfAnotherLength)
{
    for (const wchar_t* code : { L"A", L"B", L"C" }) m_market.AddItem(Item(code), DynItemData());
    for (int i = 0; i < 3; ++i) {
        auto* bytes = reinterpret_cast<std::uint8_t*>(&m_market.GetItem(i)->Quote());
        // The value depends on both the byte and the item, so a record that is shifted or swapped
        // is noticed: byte 10 of item 1 is 71.
        for (std::size_t b = 0; b < sizeof(DynItemData); ++b) bytes[b] = static_cast<std::uint8_t>(b * 7 + i);
    }
    // The folder is made here before the snapshot is saved; the name table tests save without this
    // step.
    std::filesystem::create_directories(DataPath("1000"));
    m_market.SaveQuoteSnapshot();
    const std::string file = ReadBytes(DataPath("1000/real.pb"));
    // Three items take 2880 bytes, 960 for each, with nothing before or after them.
    ASSERT_EQ(file.size(), 2880u);

    MarketRecord loaded;
    loaded.Base.MarketID = 1000;
    for (const wchar_t* code : { L"A", L"B", L"C" }) loaded.AddItem(Item(code), DynItemData());
    loaded.LoadQuoteSnapshot();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::memcmp(&loaded.GetItem(i)->QuoteOrZero(), &m_market.GetItem(i)->QuoteOrZero(), sizeof(DynItemData)), 0) << i;

    MarketRecord longer;
    longer.Base.MarketID = 1000;
    // Four items would need 3840 bytes and the file has 2880, so nothing is loaded, not even for
    // the first three.
    for (const wchar_t* code : { L"A", L"B", L"C", L"D" }) longer.AddItem(Item(code), DynItemData());
    longer.LoadQuoteSnapshot();
    EXPECT_EQ(longer.GetItem(0)->QuoteOrZero().Now, 0);

    m_market.RemoveItem(2);
    m_market.SaveQuoteSnapshot();
    // Saving replaces the longer file, so two items leave 1920 bytes and no rest of the third.
    EXPECT_EQ(ReadBytes(DataPath("1000/real.pb")).size(), 1920u);
}

TEST_F(NameTableTest, QuotesOfZerosMakeNoBlocksOnAddClearOrSnapshotLoad)
{
    // Only one field differs from zero, and that is enough for the item to need blocks; the second
    // item gets a quote of zeros and needs none.
    DynItemData quote;
    quote.Now = 3300;
    m_market.AddItem(Item(L"A"), quote);
    m_market.AddItem(Item(L"B"), DynItemData());
    EXPECT_TRUE(m_market.GetItem(0)->HasBlocks());
    EXPECT_FALSE(m_market.GetItem(1)->HasBlocks());
    std::filesystem::create_directories(DataPath("1000"));
    m_market.SaveQuoteSnapshot();
    // An item without blocks still takes its 960 bytes in the file, which keeps the positions of
    // the items after it right.
    EXPECT_EQ(ReadBytes(DataPath("1000/real.pb")).size(), 1920u);

    MarketRecord loaded;
    loaded.Base.MarketID = 1000;
    for (const wchar_t* code : { L"A", L"B" }) loaded.AddItem(Item(code), DynItemData());
    loaded.LoadQuoteSnapshot();
    // QuoteOrZero can be asked of both items, as it makes no blocks for one that has none.
    EXPECT_EQ(loaded.GetItem(0)->QuoteOrZero().Now, 3300);
    EXPECT_FALSE(loaded.GetItem(1)->HasBlocks());
    // The count takes in both items, also the one without blocks, and clearing does not make
    // blocks for it.
    EXPECT_EQ(loaded.ClearQuotes(), 2);
    EXPECT_EQ(loaded.GetItem(0)->QuoteOrZero().Now, 0);
    EXPECT_FALSE(loaded.GetItem(1)->HasBlocks());
}
