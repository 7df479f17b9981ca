/*
 * Turns a chosen search result into the key and value pairs given to the caller, and decides which
 * picks are remembered as recent. Both functions depend on the item's kind and on whether the
 * instruction service exists.
 */
#include "tools/search/SearchPick.h"

#include <string>

#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/util/JsonConvert.h"

namespace zrtools {

using Veko::Interface::SearchResult;
using Veko::Interface::SearchResultItem;

namespace {

// The parameters as an object of strings, "{}" without any.
std::wstring ParamText(const SearchResultItem& item)
{
    Json::Value object(Json::objectValue);
    if (item.Params)
        for (const auto& [key, value] : *item.Params) object[key] = value;
    // The JSON text can end in a line break, which is trimmed below so that the parameter stays on
    // one line.
    std::wstring text = JsonToFastText(object);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
    return text;
}

}  // namespace

SearchResult MakeSearchPick(const SearchResultItem& item, bool instructions)
{
    SearchResult pick { { L"Search_Type", std::to_wstring(item.Kind) }, { L"Source", L"SearchUI" } };
    // Without the instruction service a pick carries just its type and source, plus an empty
    // BlockID for a block. Shortcuts are the exception: they go on to the switch and keep their
    // instruction and parameters.
    if (!instructions) {
        if (item.Kind == Veko::Interface::SearchKindBlock) pick[L"BlockID"] = L"";
        if (item.Kind != Veko::Interface::SearchKindShortcut) return pick;
    }
    switch (item.Kind) {
    case Veko::Interface::SearchKindContract:
    case Veko::Interface::SearchKindContractSecond:
        pick[L"Stock"] = Veko::STKPTR(item.MarketID, item.Target).ToText();
        pick[L"ForceCW"] = L"Default";
        break;
    case Veko::Interface::SearchKindIndicator:
        pick[L"Identity"] = item.Key;
        pick[L"InstructFrom"] = L"SearchResult";
        break;
    case Veko::Interface::SearchKindFunction:
        pick[L"Code"] = item.Key;
        pick[L"Name"] = item.Name;
        pick[L"Function"] = item.Target;
        break;
    case Veko::Interface::SearchKindShortcut:
    case Veko::Interface::SearchKindInstruction:
        pick[L"Instruct"] = item.Target;
        pick[L"Param"] = ParamText(item);
        break;
    case Veko::Interface::SearchKindBlock: pick[L"BlockID"] = item.Target; break;
    default: break;
    }
    return pick;
}

bool JoinsRecentPicks(const SearchResultItem& item, bool instructions)
{
    // Without the service nothing is remembered; with it, shortcuts, instructions and blocks are
    // still left out.
    if (!instructions) return false;
    switch (item.Kind) {
    case Veko::Interface::SearchKindContract:
    case Veko::Interface::SearchKindContractSecond:
    case Veko::Interface::SearchKindIndicator:
    case Veko::Interface::SearchKindFunction: return true;
    default: return false;
    }
}

}  // namespace zrtools
