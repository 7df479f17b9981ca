// The downloaded user market file ("UserMarket.xml"): its nodes, blocks and rules read, the
// leaves' blocks built over a small market table, and the tree the market menus show. The
// parser reads files only, so each input is written into a file of a folder of this run.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "blocks/BlockMgr.h"
#include "blocks/UserMarketMgr.h"
#include "platform/codec.h"
#include "tables/MarketTable.h"

namespace {

using namespace Veko;

void AddMarket(MarketTable& table, int id, const std::wstring& code, const std::vector<std::wstring>& groups)
{
    MarketRecord record;
    record.Base.MarketID = id;
    record.Base.Name = code;
    record.Base.Code = code;
    table.AddMarket(std::move(record));
    for (std::size_t g = 0; g < groups.size(); ++g) {
        MarketGroup group;
        group.Code = groups[g];
        table.FindMarket(id)->SetGroup(static_cast<int>(g + 1), group);
    }
}

void AddItem(MarketTable& table, int market, const std::wstring& code, int group, const std::wstring& variety)
{
    BaseItemData item;
    item.MarketID = market;
    item.VKCode = code;
    item.GroupID = group;
    item.Variety = variety;
    table.FindMarket(market)->AddItem(item, DynItemData());
}

struct Stage {
    Stage()
    {
        AddMarket(table, 1001, L"CFFEX", { L"IF", L"IC", L"TF" });
        AddItem(table, 1001, L"IF2403", 1, L"IF");
        AddItem(table, 1001, L"IC2403", 2, L"IC");
        AddItem(table, 1001, L"TF2403", 3, L"TF");
        AddMarket(table, 2000, L"SHFE", { L"rb" });
        AddItem(table, 2000, L"rb2405", 1, L"rb");
        AddItem(table, 2000, L"rb2410", 1, L"rb");
        const char* folder = std::getenv("TMPDIR");
        path = std::string(folder && *folder ? folder : "/tmp") + "/user-market-" + std::to_string(getpid()) + ".xml";
    }
    ~Stage() { std::remove(path.c_str()); }

    MarketTable table;
    BlockMgr store { table };
    CUserMarketMgr manager { store };
    std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Stage stage;
    std::FILE* file = std::fopen(stage.path.c_str(), "wb");
    if (!file) std::abort();
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
    stage.manager.Clear();
    if (stage.manager.Load(platform::Utf8ToWide(stage.path))) {
        stage.manager.BuildAll();
        stage.manager.GetTreeJson().toFastString();
    }
    stage.manager.Clear();
    return 0;
}
