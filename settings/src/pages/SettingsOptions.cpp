#include "settings/pages/SettingsOptions.h"

#include "platform/paths.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/files/JsonFile.h"
#include "sdk/kernel/ContainerAccess.h"
#include "settings/shell/ZRConfigApp.h"

namespace zrconfig {

Veko::Utility::Handle<Veko::Interface::GlobalOptionSvcI> OptionService()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
}

Json::Value QuoteSection(const Json::Value& tree)
{
    return tree.isObject() ? tree.get(QuoteSectionName, Json::Value()) : Json::Value();
}

bool SectionWritable(const Json::Value& tree)
{
    if (tree.isNull()) return true;
    if (!tree.isObject()) return false;
    const Json::Value* section = tree.find(QuoteSectionName, QuoteSectionName + std::char_traits<wchar_t>::length(QuoteSectionName));
    return !section || section->isNull() || section->isObject();
}

void PutQuoteSection(Json::Value& tree, Json::Value section)
{
    if (!tree.isNull() && !tree.isObject()) return;
    tree[QuoteSectionName] = std::move(section);
}

Json::Value WorkingOptions()
{
    const auto options = OptionService();
    return options ? options->GetOptions(Json::Value(false)) : Json::Value();
}

Json::Value DefaultOptionsFile()
{
    return Veko::Utility::ReadJsonFile(platform::JoinPath(GetCfgFolder(), L"UICfg/GlobalOptions.json"), {});
}

Json::Value DefaultQuoteSection()
{
    Json::Value section = QuoteSection(DefaultOptionsFile());
    return section.isObject() ? section : Json::Value();
}

void StoreChangedOptions(const Json::Value& tree)
{
    const auto options = OptionService();
    if (!options) return;
    ConfigApp().SettingsChanged = true;
    options->SetOptions(tree);
}

}  // namespace zrconfig
