// A storage database's files as they lie on disk: the input as "Index.sdb" (file ID -> unit
// name), beside one unit file, in a folder of this run. The database loads them, lists its units,
// removes each, stores a new one and flushes, then loads again and must find it; no file outside
// the database's folder is read, written or deleted.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "database/Storage.h"
#include "platform/codec.h"
#include "sdk/core/Handle.h"
#include "sdk/json/exceptions.h"
#include "sdk/json/reader.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const char* bytes, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes, static_cast<std::streamsize>(size));
}

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Folder {
    Folder()
    {
        const char* tmp = std::getenv("TMPDIR");
        root = fs::path(tmp && *tmp ? tmp : "/tmp") / ("storage-files-" + std::to_string(getpid()));
        fs::create_directories(root);
    }
    ~Folder()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
};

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

const char kOutside[] = "{\"x\": 1}";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Folder folder;
    const fs::path db = folder.root / "db";
    std::error_code ignored;
    fs::remove_all(db, ignored);
    fs::create_directories(db);
    // What an index could point at outside its folder.
    Write(folder.root / "outside.sdb", kOutside, sizeof kOutside - 1);
    Write(db / "Index.sdb", reinterpret_cast<const char*>(data), size);
    Write(db / "u1.sdb", "{\"a\": [1, 2]}", 13);

    const std::wstring wideDb = platform::Utf8ToWide(db.string());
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
    if (Read(folder.root / "outside.sdb") != kOutside) std::abort();
    for (const auto& entry : fs::directory_iterator(folder.root))
        if (entry.path() != db && entry.path() != folder.root / "outside.sdb") std::abort();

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
