// The edition market file and the pruning of the custom blocks, over files in the stage's
// installation root and a fake base quote data service.
#include <gtest/gtest.h>

#include "../support/BusinessStage.h"
#include "business/CustomBlockPruning.h"
#include "business/EditionMarketFile.h"
#include "../../../sdk/tests/component/NullVStockMgr.h"

namespace {

using namespace logintest;
using Veko::Login::EditionMarketFile;

// An unreadable path gives an empty string instead of an error, because the stream iterator then
// equals its end at once. Binary mode keeps bytes such as \r\n as they are.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every test starts with UserMarket.xml holding "current". If Target() still returns that text
// after a call, nothing was copied over it.
class EditionFile : public BusinessStage {
protected:
    EditionFile() { WriteCfg("UserMarket.xml", "current"); }
    std::string Target() { return ReadAll(root / "Cfg" / "UserMarket.xml"); }
    // The edition lines: module "行情登录组件", tag 1.
    std::vector<std::wstring> EditionLines() { return Lines(Veko::Login::LoginModule, 1); }

    // Each row pairs a software id with the file name for that edition. Ids 7 and 9 have rows; the
    // tests use 8 as the id without one.
    const std::vector<EditionMarketFile> editions { { 7, L"UserMarket_A.xml" }, { 9, L"UserMarket_B.xml" } };
};

TEST_F(EditionFile, TheEditionsFileComesFirstAndTheSettingIsNotConsultedForIt)
{
    // Id 7 selects UserMarket_A.xml, which does not exist yet, while the setting names a file that
    // does. The target staying "current" shows that a missing edition file does not fall back to
    // the setting.
    SetTree(L"jpath://KRLP/Veko/Product/Info/SoftwareID", Json::Value(7));
    WriteCfg("UserSetting.ini", "[Parameter]\r\nUserMarketXml=Mine.xml\r\n");
    WriteCfg("Mine.xml", "mine");
    Veko::Login::ApplyEditionMarketFile(editions);
    EXPECT_EQ(EditionLines(), std::vector<std::wstring> { L"10 常规|UserMarket_A.xml不存在" });
    EXPECT_EQ(Target(), "current");

    // Only the existence of the edition's file changes before the second call. The line count
    // stays at 1, so a successful copy logs no edition line.
    WriteCfg("UserMarket_A.xml", "edition A");
    Veko::Login::ApplyEditionMarketFile(editions);
    EXPECT_EQ(Target(), "edition A");
    EXPECT_EQ(EditionLines().size(), 1u);
}

TEST_F(EditionFile, WithoutAnEditionRowTheSettingNamesTheFile)
{
    // Here `lines` is the complete list of edition lines expected for the row, so an empty list
    // asserts that nothing was logged.
    struct Case {
        const char* name;
        Json::Value softwareId;
        std::string setting;
        std::string target;
        std::vector<std::wstring> lines;
    };
    const Case cases[] = {
        { "no setting", Json::Value(8), "", "current", {} },
        { "an edition the table lacks", Json::Value(8), "Mine.xml", "mine", {} },
        { "no edition", Json::Value(), "Mine.xml", "mine", {} },
        { "an edition that is no integer", Json::Value(L"7"), "Mine.xml", "mine", {} },
        { "a missing file", Json::Value(), "Gone.xml", "current", { L"10 常规|Gone.xml不存在" } },
        { "a path up", Json::Value(), "../Mine.xml", "current", { L"10 常规|../Mine.xml不存在" } },
        { "a path down", Json::Value(), "Block/Mine.xml", "current", { L"10 常规|Block/Mine.xml不存在" } },
        { "an absolute path", Json::Value(), "/etc/hostname", "current", { L"10 常规|/etc/hostname不存在" } },
    };
    // Files of the same name lie above and below Cfg, so the paths in the table lead to real
    // files. Were "../Mine.xml" followed, the target would read "above"; "Block/Mine.xml" would
    // give "below". The expected "current" therefore shows a refusal and not merely an absent
    // file.
    fs::create_directories(root / "Cfg" / "Block");
    std::ofstream(root / "Cfg" / "Block" / "Mine.xml") << "below";
    std::ofstream(root / "Mine.xml") << "above";
    WriteCfg("Mine.xml", "mine");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so log and target are reset for each. Otherwise the line
        // from "a missing file" would still be counted in the row after it.
        logger.lines.clear();
        WriteCfg("UserMarket.xml", "current");
        SetTree(L"jpath://KRLP/Veko/Product/Info/SoftwareID", c.softwareId);
        WriteCfg("UserSetting.ini", "[Parameter]\r\nUserMarketXml=" + c.setting + "\r\n");
        Veko::Login::ApplyEditionMarketFile(editions);
        EXPECT_EQ(Target(), c.target);
        EXPECT_EQ(EditionLines(), c.lines);
    }
}

TEST_F(EditionFile, AFailedCopyIsLoggedAndLeavesWhatWasThere)
{
    WriteCfg("UserSetting.ini", "[Parameter]\r\nUserMarketXml=Mine.xml\r\n");
    WriteCfg("Mine.xml", "mine");
    // A non-empty directory in the target's place forces the copy to fail, since a file cannot
    // replace it. The child "kept" later shows that the directory was not cleared to make room.
    fs::remove(root / "Cfg" / "UserMarket.xml");
    fs::create_directories(root / "Cfg" / "UserMarket.xml" / "kept");
    Veko::Login::ApplyEditionMarketFile(editions);
    EXPECT_EQ(EditionLines(), std::vector<std::wstring> { L"10 常规|Mine.xml转UserMarket.xml失败" });
    EXPECT_TRUE(fs::is_directory(root / "Cfg" / "UserMarket.xml" / "kept"));
    // No temporary is left beside the target.
    for (const auto& entry : fs::directory_iterator(root / "Cfg"))
        EXPECT_EQ(entry.path().filename().string().find("UserMarket.xml.~"), std::string::npos) << entry.path();
}

class CustomBlocks : public BusinessStage {
protected:
    // The handle returned is the one stored in the fake, so a test sees through it what pruning
    // did to the block itself. Adding under an id already present replaces that block.
    Handle<Veko::Block> AddBlock(const wchar_t* id, std::initializer_list<Veko::STKPTR> stocks)
    {
        const Handle<Veko::Block> block(new Veko::Block);
        for (const auto& s : stocks) block->AddStock(s);
        data->blocks[id] = block;
        return block;
    }
    // Only the codes are compared, in block order; the market number of a key does not show here.
    static std::vector<std::wstring> Codes(const Handle<Veko::Block>& block)
    {
        std::vector<std::wstring> codes;
        for (const auto& s : block->GetStocks()) codes.push_back(s.VKCode);
        return codes;
    }
    // The names do not decide what exists: each test lists that in `data->existing`. The first two
    // keys share market 2000, so only the code tells them apart.
    const Veko::STKPTR kept { 2000, L"rb2701" };
    const Veko::STKPTR gone { 2000, L"rb2601" };
    const Veko::STKPTR other { 2001, L"m2705" };
};

TEST_F(CustomBlocks, AnInstrumentThatNoLongerExistsLeavesBothBlocksAndEachIsSaved)
{
    data->existing = { kept.ToText(), other.ToText() };
    const auto own = AddBlock(L"CUSTOM_BLOCK_ID_3", { kept, gone, other });
    const auto recent = AddBlock(L"CUSTOM_BLOCK_RECENT_VIEW", { gone, kept });
    Veko::Login::PruneCustomBlocks(*data);
    EXPECT_EQ(Codes(own), (std::vector<std::wstring> { L"rb2701", L"m2705" }));
    EXPECT_EQ(Codes(recent), std::vector<std::wstring> { L"rb2701" });
    // The whole journal is compared, so the order is fixed: a block is looked up and saved before
    // the next one is looked up, and each block has its own save call.
    EXPECT_EQ(journal.Entries(), (std::vector<std::wstring> { L"FindBlock CUSTOM_BLOCK_ID_3", L"SaveCustomBlocks",
                                                             L"FindBlock CUSTOM_BLOCK_RECENT_VIEW", L"SaveRecentViewBlock" }));
}

TEST_F(CustomBlocks, ABlockThatLostNothingIsNotSaved)
{
    data->existing = { kept.ToText(), other.ToText() };
    AddBlock(L"CUSTOM_BLOCK_ID_3", { kept, other });
    AddBlock(L"CUSTOM_BLOCK_RECENT_VIEW", {});
    Veko::Login::PruneCustomBlocks(*data);
    // Without the blocks nothing is saved either.
    data->blocks.clear();
    Veko::Login::PruneCustomBlocks(*data);
    EXPECT_TRUE(journal.Starting(L"Save").empty());

    // Only the block that lost a key is saved.
    AddBlock(L"CUSTOM_BLOCK_RECENT_VIEW", { gone });
    // The list of existing keys still lacks `gone`, so the new block loses its only stock. The
    // check above found no save so far, so the single entry comes from this call.
    Veko::Login::PruneCustomBlocks(*data);
    EXPECT_EQ(journal.Starting(L"Save"), std::vector<std::wstring> { L"SaveRecentViewBlock" });
}

// The manager that keeps one spread.
class OneSpreadMgr : public sdktest::NullVStockMgr {
public:
    bool IsVirtualContract(const Veko::STKPTR& key) override { return key == Veko::STKPTR(100001, L"VS000001"); }
};

TEST_F(CustomBlocks, ASpreadTheManagerKeepsStaysWhileTheTablesDoNotYetHoldIt)
{
    const Veko::STKPTR spread { 100001, L"VS000001" };
    const Veko::STKPTR forgotten { 100001, L"VS000002" };
    // Neither spread is in the tables, so the manager alone separates them: VS000001 stays because
    // it answers true for that key, and VS000002 goes because both sources deny it.
    data->existing = { kept.ToText() };
    const auto own = AddBlock(L"CUSTOM_BLOCK_ID_3", { kept, spread, forgotten });
    const Handle<OneSpreadMgr> spreads(new OneSpreadMgr);
    Add(spreads);
    Veko::Login::PruneCustomBlocks(*data);
    EXPECT_EQ(Codes(own), (std::vector<std::wstring> { L"rb2701", L"VS000001" }));
    EXPECT_EQ(journal.Starting(L"Save"), std::vector<std::wstring> { L"SaveCustomBlocks" });
}

}  // namespace
