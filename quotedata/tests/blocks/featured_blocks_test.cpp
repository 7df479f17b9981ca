/*
 * Drives the loading of block INI files and checks both places the result lands: blocks in the
 * store and leaves in a SpecialBlockTree. In these tests block.ini is the index, with numbered
 * name and ID pairs per section, and an ID such as 1001 leads to 1001.ini and the block
 * Special_1001. Tests write the files, call Load, look blocks up in the store, and call Build
 * before reading the tree. The last test checks the default configuration paths instead.
 */
#include "BlockFixtures.h"
#include "blocks/ServerVirtualStockMap.h"
#include "blocks/FeaturedBlocks.h"
#include "blocks/UserMarketMgr.h"

using namespace Veko;
using blocktest::AddItem;
using blocktest::AddMarket;
using blocktest::Codes;

namespace {

class SpecialBlocksTest : public blocktest::BlockTest {
protected:
    void SetUp() override
    {
        BlockTest::SetUp();
        AddMarket(m_table, 1001, L"上海", L"SH");
        AddItem(m_table, 1001, L"AAA", 1);
        AddItem(m_table, 1001, L"BBB", 1);
        std::filesystem::create_directories(m_root / "Block");
    }

    // INI files in the ANSI code page, as the downloads bring them.
    void WriteIni(const std::string& name, const std::wstring& text) const
    {
        WriteBytes(m_root / "Block" / name, platform::WideToGbk(text));
    }
    void Load() { m_store.LoadBlockDirectory(Path("Block"), m_tree); }
    std::vector<std::wstring> LeafIds(int branch) const
    {
        std::vector<std::wstring> ids;
        const Json::Value tree = m_tree.Get();
        // A branch without leaves has null Children, which iterates as empty, so the result is an
        // empty list.
        for (const Json::Value& leaf : tree[branch][L"Children"]) ids.push_back(leaf[L"BlockID"].asString());
        return ids;
    }

    SpecialBlockTree m_tree;
};

}  // namespace

TEST_F(SpecialBlocksTest, RegionalSectionMakesBlocksAndLeavesInOrder)
{
    WriteIni("block.ini", L"[地域]\r\nsize=2\r\nblock1=北京\r\nblockID1=1001\r\nblock2=上海\r\nblockID2=1002\r\n"
                          L"[概念]\r\nsize=1\r\nblock1=其他\r\nblockID1=2001\r\n");
    // Only entries 1 and 5 survive. bbb matches BBB despite its case and "AAA" loses its quotes,
    // while a missing code, an unlisted code, market 1009, which SetUp never adds, and an unclosed
    // quote are each dropped.
    WriteIni("1001.ini", L"[北京]\r\n1=1001,bbb\r\n2=1001\r\n3=1001,NOPE\r\n4=1009,AAA\r\n5=1001,\"AAA\"\r\n"
                         L"6=1001,'open\r\n");
    // The same file as UTF-16 with a byte-order mark.
    WriteBytes(m_root / "Block" / "1002.ini", "\xFF\xFE" + platform::WideToUtf16LE(L"[上海]\r\nx=1001,AAA\r\n"));
    WriteIni("2001.ini", L"[其他]\r\n1=1001,AAA\r\n");

    Load();
    const auto beijing = m_store.FindBlock(L"Special_1001");
    ASSERT_TRUE(beijing);
    EXPECT_EQ(Codes(beijing->GetStocks()), (std::vector<std::wstring> { L"BBB", L"AAA" }));
    EXPECT_EQ(beijing->GetStocks()[0].Serial, 1);
    EXPECT_EQ(beijing->GetName(), L"北京");
    EXPECT_EQ(beijing->GetProperty(L"LongName"), L"北京");
    EXPECT_EQ(beijing->GetTitle(), L"地域");
    EXPECT_EQ(beijing->GetProperty(L"Source"), L"Mix");
    EXPECT_EQ(beijing->GetProperty(L"板块分类"), L"特色板块");
    EXPECT_EQ(Codes(m_store.FindBlock(L"Special_1002")->GetStocks()), (std::vector<std::wstring> { L"AAA" }));
    EXPECT_EQ(m_store.FindBlock(L"Special_2001")->GetTitle(), L"概念");

    // Loading alone leaves the tree null; Build is what makes the loaded leaves visible.
    EXPECT_TRUE(m_tree.Get().isNull());
    m_tree.Build();
    const Json::Value tree = m_tree.Get();
    ASSERT_EQ(tree.size(), 3u);
    EXPECT_EQ(tree[0][L"Name"].asString(), L"地域板块");
    EXPECT_EQ(tree[1][L"Name"].asString(), L"行业板块");
    EXPECT_EQ(tree[2][L"Type"].asString(), L"Branch");
    EXPECT_EQ(LeafIds(0), (std::vector<std::wstring> { L"Special_1001", L"Special_1002" }));
    EXPECT_EQ(tree[0][L"Children"][1][L"Name"].asString(), L"上海");
    EXPECT_EQ(tree[0][L"Children"][1][L"Type"].asString(), L"Leaf");
    EXPECT_TRUE(tree[1][L"Children"].isNull());
    // Block 2001 exists in the store, yet its section 概念 adds no leaf to any of the three
    // branches.
    EXPECT_TRUE(tree[2][L"Children"].isNull());

    // Repeated loads must replace the pending leaves: three loads of two blocks still build two
    // leaves, not six.
    Load();
    Load();
    m_tree.Build();
    EXPECT_EQ(LeafIds(0).size(), 2u);
}

TEST_F(SpecialBlocksTest, FixedMainContractBlockComesFromItsFileOnly)
{
    // With no 1000.ini in the directory, Load must leave an existing Special_1000 as it was, old
    // name included.
    m_store.GetOrCreateBlock(L"Special_1000")->SetName(L"旧");
    Load();
    EXPECT_EQ(m_store.FindBlock(L"Special_1000")->GetName(), L"旧");

    // No block.ini exists here, so this block is found by its file without an index entry.
    WriteIni("1000.ini", L"[国内期货主力]\r\n1=1001,AAA\r\n");
    Load();
    const auto block = m_store.FindBlock(L"Special_1000");
    EXPECT_EQ(block->GetName(), L"国内期货主力");
    EXPECT_EQ(block->GetTitle(), L"1");
    EXPECT_EQ(Codes(block->GetStocks()), (std::vector<std::wstring> { L"AAA" }));
}

TEST_F(SpecialBlocksTest, IndexEntriesThatCannotBeTrustedAreSkipped)
{
    const std::wstring longText(255, L'x');
    // Pairs 1 and 7 pass because 7 lies within the huge size. IDs holding a slash or backslash, a
    // 255-character name, the zero-padded key blockID01, a section whose size is 255 characters,
    // and pair 2 under size=1 are all rejected.
    WriteIni("block.ini", L"[主题]\r\nsize=2000000000\r\nblock1=好\r\nblockID1=ok\r\nblock7=远\r\nblockID7=far\r\n"
                          L"block2=上\r\nblockID2=../up\r\nblock3=绝\r\nblockID3=/abs\r\nblock4=斜\r\nblockID4=a\\b\r\n"
                          L"block5=" + longText + L"\r\nblockID5=long\r\nblockID01=zero\r\n"
                          L"[行业]\r\nsize=" + longText + L"\r\nblock1=甲\r\nblockID1=skipped\r\n"
                          L"[主题2]\r\nsize=1\r\nblock2=乙\r\nblockID2=beyond\r\n");
    // These IDs all get a file, so a block that stays absent was refused by the index and not for
    // want of its file.
    for (const char* name : { "ok", "far", "long", "zero", "skipped", "beyond" })
        WriteIni(std::string(name) + ".ini", L"[x]\r\n");
    WriteIni("up.ini", L"[上]\r\n1=1001,AAA\r\n");

    // A huge size walks only the keys present.
    Load();
    m_tree.Build();
    EXPECT_EQ(LeafIds(2), (std::vector<std::wstring> { L"Special_ok", L"Special_far" }));
    EXPECT_TRUE(m_store.FindBlock(L"Special_ok"));
    for (const wchar_t* id : { L"Special_../up", L"Special_/abs", L"Special_a\\b", L"Special_long", L"Special_zero",
                               L"Special_skipped", L"Special_beyond" })
        EXPECT_FALSE(m_store.FindBlock(id)) << id;
}

TEST_F(SpecialBlocksTest, ConfigurationFilesAreFoundWhateverTheFolderCase)
{
    const std::wstring root = Path("");
    // Neither spelling exists yet, so the default Cfg/Block comes back; once cfg/block is created,
    // the spelling on disk wins.
    EXPECT_EQ(BlockMgr::DefaultBlockDirectory(), root + L"Cfg/Block");
    std::filesystem::create_directories(m_root / "cfg" / "block");
    WriteText("cfg/usermarket.xml", "<Root/>");
    EXPECT_EQ(BlockMgr::DefaultBlockDirectory(), root + L"cfg/block");
    EXPECT_EQ(CUserMarketMgr::DefaultFilePath(), root + L"cfg/usermarket.xml");
    // vmap4clnt.ini is never written, so the folder's case is matched even when the file itself is
    // absent.
    EXPECT_EQ(ServerVirtualStockMap::DefaultFilePath(), root + L"cfg/vmap4clnt.ini");
}
