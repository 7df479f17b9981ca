// The user's own blocks as their files hold them ("CustomBlock.json" and the recent-view block's
// file, JSON): read into a fresh block store over a small market table, saved, read into a
// second store and saved again, which must write the same file. The files live in a folder of
// this run.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "blocks/BlockMgr.h"
#include "blocks/ViewDates.h"
#include "platform/codec.h"
#include "tables/MarketTable.h"

namespace {

using namespace Veko;

struct Stage {
    Stage()
    {
        MarketRecord record;
        record.Base.MarketID = 1001;
        record.Base.Name = L"上海";
        record.Base.Code = L"SH";
        table.AddMarket(std::move(record));
        for (const wchar_t* code : { L"AAA", L"BBB", L"600000" }) {
            BaseItemData item;
            item.MarketID = 1001;
            item.VKCode = code;
            item.GroupID = 1;
            table.FindMarket(1001)->AddItem(item, DynItemData());
        }
        using namespace std::chrono;
        ViewDates::SetTodayForTesting(year_month_day(year(2024), month(3), day(10)));
        const char* folder = std::getenv("TMPDIR");
        const std::string base = std::string(folder && *folder ? folder : "/tmp") + "/custom-blocks-" + std::to_string(getpid());
        for (int i = 0; i < 3; ++i) paths[i] = base + "-" + std::to_string(i) + ".json";
    }
    ~Stage()
    {
        for (const std::string& path : paths) std::remove(path.c_str());
    }

    MarketTable table;
    std::string paths[3];
};

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Stage stage;
    {
        std::ofstream out(stage.paths[0], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::wstring input = platform::Utf8ToWide(stage.paths[0]);
    const std::wstring first = platform::Utf8ToWide(stage.paths[1]);
    const std::wstring second = platform::Utf8ToWide(stage.paths[2]);

    BlockMgr store(stage.table);
    store.LoadCustomBlocks(input);
    store.LoadRecentViewBlock(input, 30);
    store.GetCustomBlockIds();
    if (!store.SaveCustomBlocks(first)) std::abort();
    store.SaveRecentViewBlock(second);

    BlockMgr again(stage.table);
    again.LoadCustomBlocks(first);
    if (!again.SaveCustomBlocks(second)) std::abort();
    if (Contents(stage.paths[1]) != Contents(stage.paths[2])) std::abort();
    return 0;
}
