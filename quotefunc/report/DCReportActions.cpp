// The report's actions that hand its instruments to other parts of the system: the
// multi-instrument trend window, the alert and the batch operation.
#include "controls/CustomGrid.h"
#include "platform/windlg.h"
#include "report/DCReport.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/quote/Block.h"
#include "sdk/window/ContentWindowI.h"
#include "shell/JsonText.h"

namespace zrfunc {

namespace {

// The names stay specific to this file: the library compiles in batches.
constexpr std::int32_t DCReportActionsAlertEvent = 217;

Veko::Utility::Handle<Veko::Interface::InstructSvcI> DCReportActionsInstructions()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
}

}  // namespace

void CDCReport::ListStockTexts(Json::Value& texts) const
{
    for (const int index : rowOrder) {
        if (index < 0 || index >= static_cast<int>(rows.size())) continue;
        const Veko::STKPTR key = rows[index].key;
        texts.append(key.ToText());
    }
}

void CDCReport::OpenMultiStockTrend()
{
    const auto instructions = DCReportActionsInstructions();
    if (!instructions) return;
    if (!persistentUnit && ownerHandle) persistentUnit = ownerHandle->GetPersistentDataUnit(0);
    if (persistentUnit) {
        if (Json::Value* data = persistentUnit->Lock()) {
            if (!data->isObject()) *data = Json::Value(Json::objectValue);
            Json::Value texts(Json::arrayValue);
            ListStockTexts(texts);
            (*data)[L"MultiStocks"] = texts;
            persistentUnit->Unlock();
        }
    }
    instructions->Execute(L"ChangeCurCW", { { L"NewType", L"MultiVekoTrend" } }, {});
}

bool CDCReport::AddAlert()
{
    if (grid && SelectedRowCount() > 1) {
        ::MessageBoxW(parentWnd, L"加入预警不支持多选操作！", L"提示", MB_ICONINFORMATION);
        return true;
    }
    const auto instructions = DCReportActionsInstructions();
    if (!instructions) return false;
    if (const auto behaviour = Veko::Kernel::GetNamedService<Veko::Interface::UserBehaviorSvcI, L"UserBehavior">())
        behaviour->CountEvent(DCReportActionsAlertEvent);
    Json::Value data(Json::objectValue);
    data[L"Stock"] = activeStock.ToJson();
    instructions->Execute(L"AddAlert", { { L"Data", CompactJsonText(data) } }, {});
    return false;
}

void CDCReport::BatchOperation()
{
    if (!grid || grid->GetShowRows() <= 0) return;
    const int shown = grid->GetShowRows();
    const int start = std::max(0, grid->GetBeginRow() - grid->GetFixedRows());
    Json::Value screen(Json::arrayValue);
    Json::Value all(Json::arrayValue);
    for (int display = start; display < static_cast<int>(rowOrder.size()); ++display) {
        const int index = rowOrder[display];
        if (index < 0 || index >= static_cast<int>(rows.size())) continue;
        const Json::Value stock = rows[index].key.ToJson();
        all.append(stock);
        if (display < start + shown) screen.append(stock);
    }
    const auto instructions = DCReportActionsInstructions();
    if (!instructions) return;
    const auto block = GetActiveBlock();
    instructions->Execute(L"BatchOperation",
                          { { L"NowScreenStocks", CompactJsonText(screen) },
                            { L"NowReportAllStocks", CompactJsonText(all) },
                            { L"BlockID", block ? block->GetIdentity() : std::wstring() } },
                          {});
}

}  // namespace zrfunc
