/*
 * Announces a new quote level and then saves it in the global options. The message goes out first,
 * even when there is no options service to save to.
 */
#include "charts/common/QuoteLevelChoice.h"

#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/json/value.h"

void PublishQuoteLevel(int level)
{
    Json::Value body(Json::objectValue);
    body[L"QuoteLevel"] = level;
    PostJsonMsg(10000866, body);
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) return;
    // The full tree is read, changed and set again, so other settings stay.
    Json::Value tree = options->GetOptions();
    if (!tree.isObject()) tree = Json::Value(Json::objectValue);
    if (!tree[L"行情配置"].isObject()) tree[L"行情配置"] = Json::Value(Json::objectValue);
    tree[L"行情配置"][L"行情档位"] = level;
    options->SetOptions(tree);
}
