// The multi-stock window's test world with blocks: the combo world plus the data component's
// base quote data service over the process's block store, a recording activity manager and a
// recording instruction service; blocks of stocks "(1,<prefix><n>)" are made in the store and
// the store is emptied afterwards. Test thread only.
#pragma once

#include <string>
#include <vector>

#include "RecordingServices.h"
#include "basequote/BaseQuoteDataSvc.h"
#include "blocks/BlockMgr.h"
#include "combo_world.h"

namespace combo_blocks {

using combo_world::Stage;

class BlocksTest : public combo_world::ComboTest {
protected:
    BlocksTest()
    {
        Stage().stage.registry->RegisterAPI(quotes);
        Stage().stage.registry->RegisterAPI(activities);
        Stage().stage.registry->RegisterAPI(instructs);
    }
    ~BlocksTest() override
    {
        GetUIPropertyMgr()->settings.preferredBlocks.clear();
        Stage().stage.registry->UnregisterAPI(instructs);
        Stage().stage.registry->UnregisterAPI(activities);
        Stage().stage.registry->UnregisterAPI(quotes);
        Veko::BlockMgr::DestroyInstance();
    }

    static std::vector<Veko::STKPTR> Stocks(int count, const std::wstring& prefix = L"S")
    {
        std::vector<Veko::STKPTR> stocks;
        for (int i = 0; i < count; ++i) stocks.emplace_back(1, prefix + std::to_wstring(i));
        return stocks;
    }
    void Block(const std::wstring& id, const std::vector<Veko::STKPTR>& stocks)
    {
        quotes->GetOrCreateBlock(id)->SetStocks(stocks);
    }
    // A window of `type` over the persistent data `data` saved under "P", with the grid
    // `code`, its cells made and laid out in the host.
    combo_world::TestedCombo& Window(const std::wstring& type, const Json::Value& data, int code = 4)
    {
        // Each window its own saved data.
        Stage().stage.container->UnregisterService(L"P");
        Unit(L"P", data);
        Json::Value columns(Json::objectValue);
        columns[type] = code;
        Options(columns);
        auto& made = Make({ { L"Type", type }, { L"PersistentDataID", L"P" } });
        made.SetParent(host.GetSafeHwnd());
        made.Move(0, 0, 800, 618);
        return made;
    }
    // The stock texts of a Do's "Stock" per cell chart; "-" for a null stock.
    std::vector<std::wstring> ChartStocks(const combo_world::TestedCombo& made)
    {
        std::vector<std::wstring> texts;
        for (const auto& cell : made.m_cells) {
            std::vector<frametest::WindowCall> done;
            for (const auto& call : CallsOf(cell.chart, L"Do"))
                if (call.json[L"Function"] == L"ChangeStock") done.push_back(call);
            if (done.empty()) {
                texts.push_back(L"");
                continue;
            }
            const Json::Value& stock = done.back().json[L"Stock"];
            if (stock.isNull()) {
                texts.push_back(L"-");
                continue;
            }
            Veko::STKPTR key;
            key.FromJson(stock);
            texts.push_back(key.ToText());
        }
        return texts;
    }

    Veko::Utility::Handle<Veko::BaseQuote::BaseQuoteDataSvc> quotes { new Veko::BaseQuote::BaseQuoteDataSvc };
    Veko::Utility::Handle<frametest::RecordingActivityMgr> activities { new frametest::RecordingActivityMgr };
    Veko::Utility::Handle<frametest::RecordingInstructSvc> instructs { new frametest::RecordingInstructSvc };
};

}  // namespace combo_blocks
