#include "manage/instruct/QuoteConfig.h"

#include "sdk/component/GlobalOptionSvcI.h"

namespace zrmanage {

Json::Value ReadQuoteConfig(Veko::Interface::GlobalOptionSvcI& options)
{
    const auto reference = options.GetOptionDataRef(Json::Value());
    const Json::Value* tree = reference ? reference->GetValue() : nullptr;
    if (!tree || !tree->isObject()) return {};
    Json::Value member = tree->get(QuoteConfigMember, Json::Value());
    return member.isObject() ? member : Json::Value();
}

bool StoreQuoteOption(Veko::Interface::GlobalOptionSvcI& options, const std::wstring& key, const Json::Value& value,
                      bool makeMember)
{
    // Read, change and store under one hold of the service's lock, so that two writers never
    // lose each other's change.
    const auto reference = options.GetOptionDataRef(Json::Value());
    Json::Value* tree = reference ? reference->GetValue() : nullptr;
    if (!tree || !(tree->isObject() || (tree->isNull() && makeMember))) return false;
    Json::Value updated = *tree;
    if (!updated.isMember(QuoteConfigMember)) {
        if (!makeMember) return false;
        updated[QuoteConfigMember] = Json::Value(Json::objectValue);
    }
    Json::Value& member = updated[QuoteConfigMember];
    if (!member.isObject()) return false;
    member[key] = value;
    options.SetOptions(updated);
    return true;
}

}  // namespace zrmanage
