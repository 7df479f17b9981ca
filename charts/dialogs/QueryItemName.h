// The instrument's name from the base quote data service; empty without the service or the item.
#pragma once

#include <string>

#include "sdk/quote/STKPTR.h"

std::wstring QueryItemName(const Veko::STKPTR& key);
