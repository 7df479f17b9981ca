// CVStockMgrBase: the second base of the spread editors. An editor supplies its legs, the
// contract's name, formula and kind and the reverse-open flag; the base makes the contract
// through the virtual-contract manager ("Veko.Platform.Service.VStockMgrSvc2") and tells
// whether a name is taken. SaveVStock runs the add dialog's checks against one editor.
//
// Threads: the user-interface thread only; the service calls are synchronous.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/quote/STKPTR.h"
#include "tools/vstock/VStockDefinition.h"

class CWnd;

namespace zrtools {

// The block every made contract goes into.
inline constexpr wchar_t ArbitrageBlockId[] = L"CUSTOM_BLOCK_DEF_ARBI";

class CVStockMgrBase {
public:
    virtual ~CVStockMgrBase() = default;

    // The editor's legs, rebuilt; it may show its own message and give an empty list.
    virtual std::vector<VStockLegEntry>& CollectLegs() = 0;
    virtual std::wstring GetVStockName() = 0;
    virtual std::wstring GetExpress() = 0;
    virtual std::wstring GetVStockType() = 0;
    // "1" or "0".
    virtual std::wstring GetReverseOpen() = 0;
    // False when a leg does not resolve or the legs share no trading period (each with its
    // box), or when the manager or the quote data service is missing; true once the manager
    // was asked, whatever it answered.
    virtual bool CreateVStock(const std::vector<VStockLegEntry>& entries);
    // True when one of the user's virtual contracts has exactly this name (letter case counts).
    virtual bool IsNameUsed(const std::wstring& name);

protected:
    std::vector<VStockLegEntry> m_legs;
};

// The "确定" checks and the creation for one editor; `window` owns the check boxes.
bool SaveVStock(CVStockMgrBase& editor, CWnd* window);

// The first market of the quote tables that finds the code; 0 when none does.
std::int32_t FindCodeMarket(const std::wstring& code);
// The text between the first "(" and the last ")" after it, looking at most 199 characters past
// the "("; empty without both.
std::wstring ExtractParenCode(const std::wstring& text);
// The contract of a typed code in the first market that knows it; the empty key otherwise.
Veko::STKPTR ResolveCodeText(const std::wstring& text);
// Puts a made contract into a custom block through the instruction "InsertCustomStock".
void AddToArbitrageBlock(const Veko::STKPTR& key, const std::wstring& blockId);
// Takes a contract out of a custom block through the instruction "RemoveCustomStock"; nothing
// for a key without market or without the instruction service.
void RemoveFromCustomBlock(const std::wstring& blockId, const Veko::STKPTR& key);

}  // namespace zrtools
