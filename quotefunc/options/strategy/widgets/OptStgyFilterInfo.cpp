/*
 * Fills the filter record from the global options tree, which it gets from the option service by
 * name.
 */
#include "options/strategy/widgets/OptStgyFilterInfo.h"

#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/JsonGetters.h"

namespace zrfunc::stgy {

void _tagOptStgyFilterInfo::Load()
{
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) return;
    const Json::Value tree = options->GetOptions(Json::Value());
    // A tree that is no object is replaced by an empty value, so the four reads below fall back to
    // 0.
    const Json::Value member = tree.isObject() ? tree.get(FilterOptionsMember, Json::Value()) : Json::Value();
    volumeFilterOn = JsonGetInt(member, VolumeFilterKey, 0);
    openInterestFilterOn = JsonGetInt(member, OpenInterestFilterKey, 0);
    minVolume = JsonGetInt(member, MinVolumeKey, 0);
    minOpenInterest = JsonGetInt(member, MinOpenInterestKey, 0);
}

}  // namespace zrfunc::stgy
