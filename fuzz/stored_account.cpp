// A virtual account's stored units as its next start reads them: the input holds up to seven
// texts split by 0x1E bytes, one a unit in the order the account writes them; each is read as
// JSON where it can be (else stored as a string, a unit of the wrong type) and goes through the
// database's files before the account loads them. The load never throws; what it read survives
// a save and the next load; a unit it could not take whole (of the wrong shape, or whose names
// collapse onto fewer keys) is kept beside it as "<unit>.Damaged", equal to what was stored.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "scratch_folder.h"
#include "support/StorageStage.h"
#include "sdk/json/exceptions.h"
#include "sdk/json/reader.h"
#include "virtual/storage/LocalAccountStorage.h"

namespace {

using Veko::Account::LocalAccountStorage;
using Veko::Utility::Handle;

Json::Value ReadPart(std::string_view text)
{
    if (text.empty()) return {};
    Json::Value value;
    try {
        if (Json::Reader().parseUtf8(text.data(), text.data() + text.size(), value)) return value;
    } catch (const Json::RuntimeError&) {
    }
    return Json::Value(std::wstring(text.begin(), text.end()));
}

// The records a unit holds: its members, and for the two-level units their members too.
std::size_t Records(std::size_t index, const Json::Value& unit)
{
    if (!unit.isObject()) return 0;
    std::size_t count = unit.size();
    if (index <= 1)
        for (const auto& name : unit.getMemberNames())
            if (unit[name].isObject()) count += unit[name].size();
    return count;
}

struct Stage {
    fuzzsupport::ScratchFolder folder { "stored-account" };
    accounttest::StorageStage stage { folder / "user" };
    Handle<accounttest::LocalDataOwner> owner { new accounttest::LocalDataOwner(Json::Value(L"V1")) };
    LocalAccountStorage::DataMutex dataLock;

    std::unique_ptr<LocalAccountStorage> NewStorage()
    {
        auto storage = std::make_unique<LocalAccountStorage>();
        storage->SetOwner(owner.get());
        storage->SetDataLock(&dataLock);
        return storage;
    }
    Handle<Veko::Interface::DatabaseI> Database(const LocalAccountStorage& storage)
    {
        return stage.database->OpenStorage(storage.DatabaseName(), Json::Value());
    }
    std::vector<Json::Value> Units(const LocalAccountStorage& storage, const wchar_t* suffix)
    {
        std::vector<Json::Value> units;
        const auto database = Database(storage);
        for (const wchar_t* name : LocalAccountStorage::SectionNames) {
            Json::Value existing(Json::objectValue);
            existing[L"CreateAlways"] = false;
            const auto unit = database->OpenUnit(std::wstring(name) + suffix, existing);
            units.push_back(unit ? unit->GetData() : Json::Value());
        }
        return units;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Stage s;
    s.stage.StopDatabase();
    std::error_code ignored;
    std::filesystem::remove_all(s.folder / "user", ignored);
    s.stage.StartDatabase();

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<Json::Value> stored;
    for (std::size_t from = 0; stored.size() < LocalAccountStorage::SectionCount;) {
        const std::size_t end = std::min(input.find('\x1e', from), input.size());
        stored.push_back(ReadPart(from < input.size() ? input.substr(from, end - from) : std::string_view()));
        from = end + 1;
    }
    {
        auto writer = s.NewStorage();
        const auto database = s.Database(*writer);
        for (std::size_t i = 0; i < stored.size(); ++i)
            database->OpenUnit(LocalAccountStorage::SectionNames[i], Json::Value())->SetData(stored[i]);
    }
    // The next run of the program reads the files again.
    s.stage.RestartDatabase();
    // What went into the files and came back is what the account finds.
    stored = s.Units(*s.NewStorage(), L"");

    std::lock_guard lock(s.dataLock);
    auto storage = s.NewStorage();
    storage->SetPersistent(true);
    storage->Load();
    storage->Save();
    const std::vector<Json::Value> saved = s.Units(*storage, L"");
    const std::vector<Json::Value> damaged = s.Units(*storage, L".Damaged");
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (damaged[i] == stored[i] && !stored[i].isNull()) continue;
        // Not kept aside: every record the unit held is in the save (but the pre-orders that
        // already stand as orders, dropped on purpose, and the watches, which only point at them).
        const std::size_t before = Records(i, stored[i]), after = Records(i, saved[i]);
        if (i == 0 ? after > before : i != 5 && after != before) std::abort();
        if (i == 6 && saved[i] != stored[i]) std::abort();
    }
    storage.reset();

    // A save of what was loaded loads back to the same save.
    auto again = s.NewStorage();
    again->SetPersistent(true);
    again->Load();
    again->Save();
    if (s.Units(*again, L"") != saved) std::abort();
    again.reset();
    return 0;
}
