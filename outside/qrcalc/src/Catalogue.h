// The catalogue of indicators: the compiled files of the system and the user folders, their
// records, the groups of groups.txt and the stored parameter values.
//
// Numbers are given densely from 1 at the first load and stay with their names for the life of
// the catalogue: a reload keeps the numbers of the names that survive, gives new names the next
// number never used and leaves the numbers of removed names empty. Each load builds a new
// generation and keeps the old ones, so every record pointer handed out stays valid.
//
// Threads: every operation may come from any thread; `m_lock` guards all fields (shared for
// the readings, exclusive for loads and parameter changes).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "Indicator.h"
#include "ParamStore.h"
#include "qrcalc/CalcInterface.h"

namespace qrcalc {

struct CatalogueSettings {
    int maxRecords { 30000 };
    std::string systemFolder;  // UTF-8
    std::string userFolder;    // UTF-8, empty for none
    int reserved { 0 };
    unsigned long mode { 0 };
};

// A file that was refused or did not compile.
struct FileError {
    std::wstring file;  // the file's name
    SourcePos pos;      // 0, 0 when the whole file was refused
    std::wstring message;
};

// Where an indicator's file lies, for the editor and the manager.
struct IndicatorOrigin {
    std::string folder;  // UTF-8
    std::string file;    // the file's name in the folder
    bool user { false };
    // A system file of the same name is there (compiled or not) under a user copy.
    bool systemFile { false };
};

class Catalogue {
public:
    static constexpr std::size_t MaxGroupsFileBytes = 64 * 1024;
    static constexpr std::size_t MaxGroups = 0xFFFF;
    static constexpr std::size_t MaxGroupNameBytes = 50;

    void Init(const CatalogueSettings& settings);
    // Reads the folders again with the settings of the last `Init`.
    void Reload();

    int GetIndexCount() const;
    const tag_INDEXINFO* GetIndexInfo(int number) const;
    const tag_INDEXINFO* GetIndexInfo(std::wstring_view name) const;
    int GetGroupNum(short kind) const;
    int GetGroupID(short kind, int position) const;
    const char* GetGroupName(short kind, int group) const;
    tag_PARAMPERIOD GetParamPeriod(std::uint32_t table, int param, int periodCode) const;

    std::shared_ptr<const Indicator> FindIndicator(int number) const;
    std::vector<FileError> Errors() const;
    CatalogueSettings Settings() const;
    // Changes with every load and every change of the stored parameters, so that what was read
    // from the catalogue holds while it stays the same.
    std::uint64_t Revision() const { return m_revision.load(std::memory_order_acquire); }
    // Changes the stored parameter values and writes params.ini; false when it was not written.
    bool UpdateParams(const std::function<void(ParamStore&)>& change);
    // A copy of the stored parameter values as loaded or last written.
    ParamStore Params() const;
    // Nothing for a number without an indicator.
    std::optional<IndicatorOrigin> Origin(int number) const;

private:
    struct Generation;
    void Load();

    mutable std::shared_mutex m_lock;
    CatalogueSettings m_settings;
    std::vector<std::shared_ptr<const Generation>> m_generations;
    std::map<std::wstring, int> m_numbers;  // every name ever numbered, folded
    int m_nextNumber { 1 };
    std::vector<std::shared_ptr<const Indicator>> m_tables;  // parameter table handle - 1
    ParamStore m_params;
    // Moved on by every change of what the readings answer: a load, the stored parameters.
    std::atomic<std::uint64_t> m_revision { 0 };
};

// The one catalogue of the process, behind `CalcInterface`'s static operations.
Catalogue& ProcessCatalogue();

}  // namespace qrcalc
