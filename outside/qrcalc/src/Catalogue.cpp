/*
 * Loads indicator files from a user and a system folder, compiles them and publishes the result as
 * a numbered generation that the read calls answer from. A load gathers candidates by folded name,
 * tries the user's file before the system's, gives numbers to new names and appends the finished
 * generation; readers use the last one in the list. Refused files are collected as errors and do
 * not stop the load. Init, Reload and UpdateParams hold the lock exclusively, while readers share
 * it. Numbers, parameter tables and old generations accumulate across loads, which keeps earlier
 * handles and pointers usable.
 */
#include "Catalogue.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <mutex>
#include <sys/stat.h>

#include "Compiler.h"
#include "Evaluator.h"
#include "Text.h"
#include "platform/codec.h"

namespace qrcalc {

// Everything one load produces. The three vectors share the indicator number as index and have the
// same length; place 0 and the numbers of missing indicators hold empty pointers.
struct Catalogue::Generation {
    // By number; a record whose id is 0 is a gap.
    std::vector<std::unique_ptr<tag_INDEXINFO>> records;
    std::vector<std::shared_ptr<const Indicator>> indicators;
    std::vector<IndicatorOrigin> origins;
    // Keyed by the folded name, so a lookup must fold its argument in the same way.
    std::map<std::wstring, int> byName;
    std::vector<std::string> groups;  // GBK
    std::vector<FileError> errors;
    // The highest number in use in this generation, not how many indicators there are: with
    // numbers 1 and 3 filled it is 3.
    int count { 0 };
};

namespace {

constexpr const char* GroupsFile = "groups.txt";
constexpr const char* ParamsFile = "params.ini";
// Must stay lower case, because EndsWithExtension lowers the file's characters but not these.
constexpr const char* Extension = ".vkf";

std::string Join(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// The file's bytes when it is a regular file of at most `limit` bytes; `tooLarge` says why not.
std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t limit, bool& tooLarge)
{
    tooLarge = false;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    if (static_cast<std::size_t>(info.st_size) > limit) {
        tooLarge = true;
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string bytes;
    // Asks for one byte more than allowed so that an oversized file shows itself. With a limit of
    // 65536, a count of 65537 means too large, while 65536 is still accepted.
    bytes.resize(limit + 1);
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    // Grown since it was measured: refused as well.
    if (bytes.size() > limit) {
        tooLarge = true;
        return std::nullopt;
    }
    return bytes;
}

bool EndsWithExtension(const std::string& name)
{
    const std::size_t n = std::strlen(Extension);
    // Also refuses a file called just ".vkf", which would leave an empty indicator name.
    if (name.size() <= n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(name[name.size() - n + i])) != Extension[i]) return false;
    return true;
}

// The indicator files of a folder, in byte order of their names.
std::vector<std::string> ListFiles(const std::string& folder)
{
    std::vector<std::string> names;
    if (folder.empty()) return names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!EndsWithExtension(name)) continue;
        struct stat info {};
        // The stat call follows symbolic links, so a link to a regular file is accepted, while a
        // directory whose name ends in the extension is skipped.
        if (::stat(Join(folder, name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        names.push_back(name);
    }
    ::closedir(dir);
    // Directory order is unspecified. Sorting makes the choice between names that differ in case
    // the same on each load.
    std::sort(names.begin(), names.end());
    return names;
}

std::wstring Wide(const std::string& utf8) { return platform::Utf8ToWide(utf8); }

// Turns each line into a group whose id is its zero-based line position. A missing file gives no
// groups and no error; an oversized or wrongly encoded one gives no groups and one error.
std::vector<std::string> ReadGroups(const std::string& folder, std::vector<FileError>& errors)
{
    std::vector<std::string> groups;
    bool tooLarge = false;
    auto bytes = ReadSmallFile(Join(folder, GroupsFile), Catalogue::MaxGroupsFileBytes, tooLarge);
    if (tooLarge) errors.push_back({ Wide(GroupsFile), {}, L"the file is larger than 64 KiB" });
    if (!bytes) return groups;
    std::string_view text(*bytes);
    // A UTF-8 byte order mark would otherwise become part of the first group's name.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const DecodedText decoded = DecodeUtf8(text);
    if (decoded.errorOffset) {
        errors.push_back({ Wide(GroupsFile), {}, L"the file is not UTF-8" });
        return groups;
    }
    std::wstring_view rest(decoded.text);
    int line = 0;
    while (!rest.empty()) {
        ++line;
        // The last line may lack a newline: find then gives npos and the minimum turns it into the
        // rest of the text. The same clamp below stops remove_prefix from running past the end. A
        // final newline adds no empty group, since nothing remains after it.
        const std::size_t end = std::min(rest.find(L'\n'), rest.size());
        std::wstring_view name = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        while (!name.empty() && (name.back() == L'\r' || name.back() == L' ' || name.back() == L'\t')) name.remove_suffix(1);
        while (!name.empty() && (name.front() == L' ' || name.front() == L'\t')) name.remove_prefix(1);
        if (groups.size() >= Catalogue::MaxGroups) {
            errors.push_back({ Wide(GroupsFile), { line, 1 }, L"more than 65535 groups" });
            break;
        }
        // A bad line keeps its place, so the ids of the lines after it do not move.
        const auto gbk = ToGbk(name);
        if (!gbk || gbk->size() > Catalogue::MaxGroupNameBytes) {
            errors.push_back({ Wide(GroupsFile), { line, 1 }, L"a group name is at most 50 GBK bytes" });
            groups.emplace_back();
            continue;
        }
        groups.push_back(*gbk);
    }
    return groups;
}

// Copies at most room - 1 bytes and writes no terminator itself. It relies on the field having
// been zeroed, so a longer text is cut and still ends in a zero byte.
void CopyText(char* field, std::size_t room, const std::string& text)
{
    std::memcpy(field, text.data(), std::min(text.size(), room - 1));
}

// Flattens a compiled indicator into the fixed-size record handed to callers. The table argument
// is the handle for GetParamPeriod, 0 when there are no parameters.
std::unique_ptr<tag_INDEXINFO> MakeRecord(const Indicator& indicator, int number, std::uint32_t table)
{
    auto record = std::make_unique<tag_INDEXINFO>();
    // Clears padding as well as members, and supplies the terminators that CopyText leaves to it.
    std::memset(record.get(), 0, sizeof(tag_INDEXINFO));
    record->id = static_cast<std::uint16_t>(number);
    record->listed = indicator.listed ? 1 : 0;
    record->group = static_cast<std::uint16_t>(indicator.group);
    CopyText(record->name, sizeof record->name, indicator.name);
    CopyText(record->code, sizeof record->code, indicator.code);
    CopyText(record->desc, sizeof record->desc, indicator.title);
    record->place = static_cast<std::uint16_t>(indicator.place);
    record->paramCount = static_cast<std::uint8_t>(indicator.params.size());
    // Bounded by the array in the record as well as by the vector, so a longer list cannot write
    // past the record. The reference lines below are treated likewise.
    for (std::size_t i = 0; i < indicator.params.size() && i < IndexMaxParams; ++i) {
        const IndicatorParam& param = indicator.params[i];
        tag_INDEXPARAM& out = record->params[i];
        CopyText(out.name, sizeof out.name, param.name);
        out.hidden = param.hidden ? 1 : 0;
        out.defaultValue = param.defaultValue;
        out.minValue = param.minValue;
        out.maxValue = param.maxValue;
        out.step = param.step;
        out.decimals = static_cast<std::uint8_t>(param.decimals);
    }
    record->paramTable = table;
    record->lineCount = static_cast<std::uint8_t>(indicator.program.outputs.size());
    record->refLineCount = static_cast<std::uint8_t>(indicator.refLines.size());
    for (std::size_t i = 0; i < indicator.refLines.size() && i < IndexMaxRefLines; ++i) record->refLines[i] = indicator.refLines[i];
    // Codes outside the record's array are ignored; periods not listed keep their zero.
    for (const int code : indicator.noPeriods)
        if (code >= 0 && code < IndexPeriodCodes) record->periods[code] = IndexPeriodNotCalculable;
    record->flags = indicator.flags;
    return record;
}

// A file that may become an indicator. The stem keeps the case of the file name; the folded form
// is the key of the map that holds it.
struct Candidate {
    std::string folder;
    std::string file;
    std::wstring stem;
};

// The folder's files by folded name; of names that differ only in case the first in byte order
// is kept and the others are refused.
std::map<std::wstring, Candidate> FolderCandidates(const std::string& folder, std::vector<FileError>& errors)
{
    std::map<std::wstring, Candidate> candidates;
    for (const std::string& file : ListFiles(folder)) {
        const std::wstring wideFile = Wide(file);
        const std::string stemBytes = file.substr(0, file.size() - std::strlen(Extension));
        const DecodedText stem = DecodeUtf8(stemBytes);
        if (stem.errorOffset || !IsSafeIndicatorName(stem.text, MaxIndicatorNameBytes)) {
            errors.push_back({ wideFile, {}, L"the file name is not an indicator name of at most 16 GBK bytes" });
            continue;
        }
        const std::wstring key = FoldName(stem.text);
        // emplace leaves an existing entry alone, so the first file in byte order wins. "MA.vkf"
        // sorts before "ma.vkf", so the second is refused and the error names the first.
        const auto [at, added] = candidates.emplace(key, Candidate { folder, file, stem.text });
        if (!added) errors.push_back({ wideFile, {}, L"the name differs only in case from " + Wide(at->second.file) });
    }
    return candidates;
}

}  // namespace

void Catalogue::Init(const CatalogueSettings& settings)
{
    // Settings and load share one exclusive lock, so no reader sees the new settings beside the
    // old generation while the load is running.
    std::unique_lock guard(m_lock);
    m_settings = settings;
    Load();
}

void Catalogue::Reload()
{
    std::unique_lock guard(m_lock);
    Load();
}

// Requires m_lock to be held exclusively by the caller. It must not lock again, as
// std::shared_mutex is not recursive, and for the same reason must not call the public readers.
void Catalogue::Load()
{
    auto generation = std::make_shared<Generation>();
    generation->groups = ReadGroups(m_settings.systemFolder, generation->errors);
    std::vector<std::wstring> groupNames;
    for (const std::string& group : generation->groups) groupNames.push_back(platform::GbkToWide(group));

    std::map<std::wstring, Candidate> user = FolderCandidates(m_settings.userFolder, generation->errors);
    std::map<std::wstring, Candidate> system = FolderCandidates(m_settings.systemFolder, generation->errors);
    std::map<std::wstring, std::vector<Candidate>> byKey;
    // User candidates go in before system ones; the loop below depends on that order for
    // precedence and for telling the origin.
    for (auto& [key, candidate] : user) byKey[key].push_back(candidate);
    for (auto& [key, candidate] : system) byKey[key].push_back(candidate);

    std::map<std::wstring, std::shared_ptr<const Indicator>> compiled;
    std::map<std::wstring, IndicatorOrigin> origins;
    for (const auto& [key, candidates] : byKey) {
        // A user file that cannot be used leaves the system file of its name in place.
        for (const Candidate& candidate : candidates) {
            // Example: "MA" is in both folders and the user's copy does not compile. Its error is
            // recorded, the system file is compiled instead, and the origin says user = false. If
            // the user's copy compiles, the loop breaks before the system file is read.
            const std::wstring file = Wide(candidate.file);
            bool tooLarge = false;
            const auto bytes = ReadSmallFile(Join(candidate.folder, candidate.file), MaxSourceBytes, tooLarge);
            if (!bytes) {
                generation->errors.push_back({ file, {}, tooLarge ? L"the file is larger than 64 KiB" : L"the file cannot be read" });
                continue;
            }
            CompileResult result = Compile(*bytes, { candidate.stem, groupNames });
            if (!result.ok) {
                generation->errors.push_back({ file, result.error.pos, result.error.message });
                continue;
            }
            result.indicator.runnable = MakeRunnable(result.indicator.program);
            compiled[key] = std::make_shared<const Indicator>(std::move(result.indicator));
            // The user's candidate, when there is one, comes first.
            const bool fromUser = user.count(key) != 0 && &candidate == &candidates.front();
            origins[key] = { candidate.folder, candidate.file, fromUser, fromUser && system.count(key) != 0 };
            break;
        }
    }

    // Surviving names keep their numbers; new names follow the highest number ever given.
    for (const auto& [key, indicator] : compiled)
        if (!m_numbers.count(key)) m_numbers[key] = m_nextNumber++;
    // m_nextNumber is one past the highest number given, so this size makes each number a valid
    // index, with place 0 unused.
    generation->records.resize(static_cast<std::size_t>(m_nextNumber));
    generation->indicators.resize(static_cast<std::size_t>(m_nextNumber));
    generation->origins.resize(static_cast<std::size_t>(m_nextNumber));
    for (const auto& [key, indicator] : compiled) {
        const int number = m_numbers[key];
        std::uint32_t table = 0;
        if (!indicator->params.empty()) {
            // Tables are appended and not replaced. A handle from an earlier load therefore still
            // leads to the parameters of the indicator it was given for. The size after the push
            // is the handle, which starts at 1 and leaves 0 for "no parameters".
            m_tables.push_back(indicator);
            table = static_cast<std::uint32_t>(m_tables.size());
        }
        generation->records[number] = MakeRecord(*indicator, number, table);
        generation->indicators[number] = indicator;
        generation->origins[number] = origins[key];
        generation->byName[key] = number;
        generation->count = std::max(generation->count, number);
    }
    if (!m_settings.userFolder.empty()) m_params.Load(Join(m_settings.userFolder, ParamsFile));
    else m_params = ParamStore();
    // This makes the new generation current. The generation pointer is moved from here and must
    // not be used afterwards.
    m_generations.push_back(std::move(generation));
    // The release pairs with the acquire in Revision, and comes after the new state is in place,
    // so whoever sees the new revision finds that state.
    m_revision.fetch_add(1, std::memory_order_release);
}

int Catalogue::GetIndexCount() const
{
    std::shared_lock guard(m_lock);
    return m_generations.empty() ? 0 : m_generations.back()->count;
}

const tag_INDEXINFO* Catalogue::GetIndexInfo(int number) const
{
    std::shared_lock guard(m_lock);
    if (m_generations.empty()) return nullptr;
    const Generation& current = *m_generations.back();
    // A number up to count can still be a gap, whose empty pointer gives null like a number out of
    // range.
    if (number <= 0 || number > current.count || !current.records[number]) return nullptr;
    return current.records[number].get();
}

const tag_INDEXINFO* Catalogue::GetIndexInfo(std::wstring_view name) const
{
    std::shared_lock guard(m_lock);
    if (m_generations.empty()) return nullptr;
    const Generation& current = *m_generations.back();
    const auto found = current.byName.find(FoldName(name));
    // No check for null is needed: Load fills byName and the record at that number together.
    return found == current.byName.end() ? nullptr : current.records[found->second].get();
}

int Catalogue::GetGroupNum(short kind) const
{
    std::shared_lock guard(m_lock);
    if (kind != 1 || m_generations.empty()) return 0;
    return static_cast<int>(m_generations.back()->groups.size());
}

int Catalogue::GetGroupID(short kind, int position) const
{
    // Takes no lock because GetGroupNum takes it; locking here too would lock the same mutex twice
    // on one thread. Ids equal positions, so the work is just a range check, and kinds other than
    // 1 give 0.
    if (kind != 1) return 0;
    return position >= 0 && position < GetGroupNum(kind) ? position : -1;
}

const char* Catalogue::GetGroupName(short kind, int group) const
{
    std::shared_lock guard(m_lock);
    if (kind != 1 || m_generations.empty()) return nullptr;
    const auto& groups = m_generations.back()->groups;
    if (group < 0 || group >= static_cast<int>(groups.size())) return nullptr;
    // Points into the current generation, which a later load keeps, so the text outlives the lock.
    // A group line that was refused gives an empty string, not null.
    return groups[group].c_str();
}

tag_PARAMPERIOD Catalogue::GetParamPeriod(std::uint32_t table, int param, int periodCode) const
{
    std::shared_lock guard(m_lock);
    // Handles start at 1, so handle 3 is m_tables[2]. An unknown handle or parameter answers "use
    // the default".
    if (table == 0 || table > m_tables.size()) return { 1, 0.0 };
    const Indicator& indicator = *m_tables[table - 1];
    if (param < 0 || param >= static_cast<int>(indicator.params.size())) return { 1, 0.0 };
    // Period codes outside the known range are all passed to Resolve as -1.
    const int code = periodCode >= 0 && periodCode < IndexPeriodCodes ? periodCode : -1;
    // The stored value is found by the indicator's name, so a handle from an earlier load still
    // sees the values stored now.
    const ParamStore::Value value = m_params.Resolve(platform::GbkToWide(indicator.name), indicator.params[param], code);
    return { value.useDefault ? 1 : 0, value.value };
}

std::shared_ptr<const Indicator> Catalogue::FindIndicator(int number) const
{
    std::shared_lock guard(m_lock);
    if (m_generations.empty()) return nullptr;
    const Generation& current = *m_generations.back();
    if (number <= 0 || number > current.count) return nullptr;
    // Empty for a gap. The caller shares ownership, so a calculation can go on with its indicator
    // while a reload takes place.
    return current.indicators[number];
}

std::vector<FileError> Catalogue::Errors() const
{
    std::shared_lock guard(m_lock);
    return m_generations.empty() ? std::vector<FileError>() : m_generations.back()->errors;
}

CatalogueSettings Catalogue::Settings() const
{
    std::shared_lock guard(m_lock);
    return m_settings;
}

// The change is made on a copy and replaces the stored values after it has been written, so a
// failed save leaves memory and revision as they were. The callback runs under the exclusive lock:
// it must not call back into the catalogue, which would wait on its own thread.
bool Catalogue::UpdateParams(const std::function<void(ParamStore&)>& change)
{
    std::unique_lock guard(m_lock);
    ParamStore updated = m_params;
    change(updated);
    if (!updated.Save()) return false;
    m_params = std::move(updated);
    m_revision.fetch_add(1, std::memory_order_release);
    return true;
}

ParamStore Catalogue::Params() const
{
    std::shared_lock guard(m_lock);
    return m_params;
}

// Returned by value, so the result does not depend on the lock or on later loads.
std::optional<IndicatorOrigin> Catalogue::Origin(int number) const
{
    std::shared_lock guard(m_lock);
    if (m_generations.empty()) return std::nullopt;
    const Generation& current = *m_generations.back();
    if (number <= 0 || number > current.count || !current.indicators[number]) return std::nullopt;
    return current.origins[number];
}

Catalogue& ProcessCatalogue()
{
    // Built on the first call; the language guarantees a single initialisation even when several
    // threads arrive at once.
    static Catalogue catalogue;
    return catalogue;
}

}  // namespace qrcalc
