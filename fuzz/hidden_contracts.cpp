// The contracts the user hid from the quote reports ("HidReportContracts.json" of the user
// data folder): read, saved and read again. What the first save keeps must come back whole
// from the second, so a save never loses or changes what it wrote.
#include <cstdint>
#include <cstdlib>

#include "shell/HiddenContractStore.h"
#include "user_folder.h"

namespace {

using zrfunc::HiddenContractStore;

bool Same(const HiddenContractStore::ContractMap& a, const HiddenContractStore::ContractMap& b)
{
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first || i->second.size() != j->second.size()) return false;
        for (std::size_t k = 0; k < i->second.size(); ++k) {
            const Veko::STKPTR &x = i->second[k], &y = j->second[k];
            if (x.MarketID != y.MarketID || x.VKCode != y.VKCode || x.Market != y.Market || x.Serial != y.Serial) return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzsupport::UserFolder folder;
    fuzzsupport::UserFolder::Write(HiddenContractStore::FilePath(), data, size);
    HiddenContractStore store;
    store.Load();
    store.GetHiddenList();
    store.Save();
    store.Load();
    const HiddenContractStore::ContractMap first = store.GetHiddenMap();
    const HiddenContractStore::ProductSet products = store.GetAll();
    store.Save();
    store.Load();
    if (!Same(first, store.GetHiddenMap()) || products != store.GetAll()) std::abort();
    return 0;
}
