// A storage database's files as they lie on disk: the input as "Index.sdb" (file ID -> unit
// name), beside one unit file, in a folder of this run. The database loads them, lists its units,
// removes each, stores a new one and flushes, then loads again and must find it; no file outside
// the database's folder is read, written or deleted.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "database/Storage.h"
#include "scratch_folder.h"
#include "sdk/core/Handle.h"
#include "sdk/json/exceptions.h"
#include "sdk/json/reader.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An object in the index file: the database keeps its files.
bool IndexReadable(const std::uint8_t* data, std::size_t size)
{
    Json::Value index;
    try {
        const char* begin = reinterpret_cast<const char*>(data);
        return Json::Reader().parseUtf8(begin, begin + size, index) && index.isObject();
    } catch (const Json::RuntimeError&) {
        return false;
    }
}

constexpr std::string_view kOutside = "{\"x\": 1}";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzzsupport::ScratchFolder folder("storage-files");
    const fs::path db = folder / "db";
    std::error_code ignored;
    fs::remove_all(db, ignored);
    fs::create_directories(db);
    // What an index could point at outside its folder.
    fuzzsupport::WriteFile(folder / "outside.sdb", kOutside);
    fuzzsupport::WriteFile(db / "Index.sdb", std::string_view(reinterpret_cast<const char*>(data), size));
    fuzzsupport::WriteFile(db / "u1.sdb", "{\"a\": [1, 2]}");

    const std::wstring wideDb = fuzzsupport::WidePath(db);
    {
        Veko::Utility::Handle<Veko::Platform::Storage> storage(new Veko::Platform::Storage(L"db", wideDb));
        storage->Load();
        const Json::Value units = storage->GetUnits(Json::Value());
        if (units.isArray())
            for (const Json::Value& name : units)
                if (name.isString()) storage->RemoveUnit(name.asString(), Json::Value());
        storage->OpenUnit(L"fuzz", Json::Value())->SetData(Json::Value(5));
        storage->MarkUnitChanged(L"fuzz");
        storage->Flush();
    }
    if (Read(folder / "outside.sdb") != kOutside) std::abort();
    for (const auto& entry : fs::directory_iterator(folder.Root()))
        if (entry.path() != db && entry.path() != folder / "outside.sdb") std::abort();

    Veko::Utility::Handle<Veko::Platform::Storage> again(new Veko::Platform::Storage(L"db", wideDb));
    again->Load();
    // A database whose index cannot be read keeps its units in memory and wrote nothing.
    Json::Value existing(Json::objectValue);
    existing[L"CreateAlways"] = false;
    const auto unit = again->OpenUnit(L"fuzz", existing);
    if (unit && unit->GetData() != Json::Value(5)) std::abort();
    if (!unit && IndexReadable(data, size)) std::abort();
    return 0;
}
