// The formula engine's catalogue is one for the process: folders that share a test program load
// theirs through here, so that a folder's tests find its formulas whatever another folder loaded
// before them. Test thread only.
#pragma once

#include <string>

#include "charts/layers/EnginePeriods.h"
#include "qrcalc/CalcInterface.h"

namespace chartstest {

inline std::string& LoadedFormulaCatalogue()
{
    static std::string loaded;
    return loaded;
}

// Loads the system and user formula folders.
inline bool LoadFormulaCatalogue(const std::string& system, const std::string& user)
{
    std::string& loaded = LoadedFormulaCatalogue();
    loaded.clear();
    if (!CalcInterface::Init(DefaultMaxDataRecords, system.c_str(), user.c_str(), 0, 4)) return false;
    loaded = system + '\n' + user;
    return true;
}

// Loads them unless they are what the process last loaded.
inline bool KeepFormulaCatalogue(const std::string& system, const std::string& user)
{
    return LoadedFormulaCatalogue() == system + '\n' + user || LoadFormulaCatalogue(system, user);
}

}  // namespace chartstest
