#include "tools/shell/QuoteOptions.h"

#include "sdk/component/ServiceGetter.h"
#include "sdk/util/JsonGetters.h"

namespace zrtools {

Veko::Utility::Handle<Veko::Interface::GlobalOptionSvcI> GlobalOptions()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
}

Json::Value QuoteOptions()
{
    const auto options = GlobalOptions();
    return options ? JsonGetValue(options->GetOptions(), QuoteSectionName, Json::Value()) : Json::Value();
}

bool ChangeQuoteOptions(const std::function<void(Json::Value& section)>& change)
{
    const auto options = GlobalOptions();
    if (!options) return false;
    Json::Value tree = options->GetOptions();
    if (!tree.isObject()) tree = Json::Value(Json::objectValue);
    Json::Value& section = tree[QuoteSectionName];
    if (!section.isObject()) section = Json::Value(Json::objectValue);
    change(section);
    options->SetOptions(tree);
    return true;
}

}  // namespace zrtools
