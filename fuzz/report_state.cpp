// The quote report's saved state as its page file holds it (the persistent data unit of the
// window, any JSON value): the report restores its tabs, blocks, sort, instrument and font
// steps from it, in each tab type, and saves, three times over; the second and third saves
// keep the same tabs, columns, sort and font steps.
// The report stands on a page desktop of a headless frame over quote data with a few blocks.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "controls/CustomTab.h"
#include "shell/QuoteOptions.h"
#include "sdk/json/writer.h"
#include "support/DCReportStage.h"
#include "saved_state.h"

namespace {

class Stage : public zrfunctest::DCReportStage {
public:
    Stage()
    {
        zrfunc::DefaultBlocks.clear();
        for (const wchar_t* id : { L"SYSBLK_SHSE_上证A股", L"SYSBLK_SHFE_ALL", L"B1", L"B2" }) MakeBlock(id, 6);
        // A group block: its children open as the sub-tabs of the grouped tab type.
        MakeBlock(L"G", 0)->SetChildBlockIds({ L"B1", L"B2", L"missing" });
        window->SetTransientDataID(SaveJsonDataUnit(Json::Value(Json::objectValue)));
    }
    void TestBody() override {}

    // The report restored from `saved` in tab type `sheetType`, then saved.
    Json::Value RestoreAndSave(const Json::Value& saved, int sheetType)
    {
        report->sheetType = sheetType;
        if (CCustomTab* strip = report->grid->GetTab()) strip->SetSheetType(sheetType);
        // What the stand-ins record would grow with every input.
        window->received.clear();
        activities->calls.clear();
        subscriptions->queries.clear();
        const auto unit = window->GetPersistentDataUnit(0);
        unit->SetData(saved);
        report->RestoreState();
        platform::headless::PumpUntilIdle();
        report->SaveState();
        return unit->GetData();
    }
    Json::Value Saved() { return window->GetPersistentDataUnit(0)->GetData(); }

private:
    Veko::Utility::Handle<Veko::Block> MakeBlock(const std::wstring& id, int count)
    {
        std::vector<Veko::STKPTR> stocks;
        for (int i = 0; i < count; ++i) stocks.emplace_back(1, Code(i));
        auto block = columns.quotes.service->GetOrCreateBlock(id);
        block->SetStocks(stocks);
        return block;
    }
};

// What a save must keep once a restore has settled what the file left open: the user's tabs,
// columns, sort and font steps, and the multi-level tab definition once there is one. The
// first save may differ from the file: a list of blocks none of which exists saves none, and
// the next restore opens the default blocks; the grouped tab type adds its main block to the
// definition, or makes one of it. The tab strip, the active block and the main block may move
// on every restore.
Json::Value Kept(const Json::Value& saved)
{
    if (!saved.isObject()) std::abort();
    Json::Value kept(Json::objectValue);
    for (const wchar_t* key : { L"Blocks", L"Cols", L"SortColID", L"SortUp", L"FontExpandTimes", L"MultiBlocks" }) {
        if (!saved.isMember(key)) std::abort();
        kept[key] = saved[key];
    }
    return kept;
}

bool SameKept(Json::Value once, Json::Value twice)
{
    if (once[L"MultiBlocks"].isNull()) {
        once.removeMember(L"MultiBlocks");
        twice.removeMember(L"MultiBlocks");
    }
    return Json::FastWriter().writeUtf8(once) == Json::FastWriter().writeUtf8(twice);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Never destroyed: its windows would be torn down after the platform's own statics at exit.
    static Stage& stage = *new Stage;
    Json::Value saved;
    if (!fuzzsupport::ReadSavedState(data, size, saved)) return 0;
    for (const int sheetType : { 1, 2, 3 }) {
        stage.RestoreAndSave(saved, sheetType);
        const Json::Value twice = Kept(stage.RestoreAndSave(stage.Saved(), sheetType));
        if (!SameKept(twice, Kept(stage.RestoreAndSave(stage.Saved(), sheetType)))) std::abort();
    }
    return 0;
}
