// What choosing a search item hands to the popup's caller: the result record ("Search_Type",
// "Source" = "SearchUI" and the kind's own keys), and whether the item joins the recent picks.
// Pure functions over one item.
#pragma once

#include "sdk/component/SearchServiceI.h"
#include "sdk/component/SearchUII.h"

namespace zrtools {

// `instructions`: the instruction service exists. Without it the record keeps "Search_Type"
// and "Source" only, except a shortcut instruction (kind 16, whole) and a block (kind 32, with
// an empty "BlockID").
Veko::Interface::SearchResult MakeSearchPick(const Veko::Interface::SearchResultItem& item, bool instructions);

// Contracts, indicators and functions join the recent picks, and only while the instruction
// service exists.
bool JoinsRecentPicks(const Veko::Interface::SearchResultItem& item, bool instructions);

}  // namespace zrtools
