// The quote field names of subscription requests ("Field.BaseQuote.Now", ...) and their
// numbers, both ways.
//
// Threads: Init runs at the component's start; afterwards any thread may read or add. m_lock
// guards both maps.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Veko {

class QuoteFieldNames {
public:
    // Made on first use; the component's uninitialisation destroys it.
    static QuoteFieldNames& Instance();
    static void DestroyInstance();

    // Registers the 25 fixed names.
    void Init();
    // A later call for the same name or number replaces that direction's entry.
    void AddField(int number, const std::wstring& name);
    // The numbers of the names found, in the order given; unknown names and negative numbers
    // are left out.
    std::vector<int> NumbersOfNames(const std::vector<std::wstring>& names) const;
    // Empty when the number has no name.
    std::wstring NameOfNumber(int number) const;

private:
    std::unordered_map<std::wstring, int> m_numbersByName;
    std::unordered_map<int, std::wstring> m_namesByNumber;
    mutable std::mutex m_lock;
};

}  // namespace Veko
