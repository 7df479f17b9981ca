#include "charts/layers/EngineMarkets.h"

namespace {

struct EngineMarketRange {
    int first;
    int last;
    int number;
};

constexpr EngineMarketRange EngineMarketRanges[] = {
    { 1000, 1000, 1 },   { 1001, 1001, 2 },   { 20000, 20000, 3 }, { 9000, 9000, 4 },   { 2000, 2001, 5 },
    { 21001, 21001, 5 }, { 21005, 21005, 5 }, { 2100, 2101, 6 },   { 21002, 21002, 6 }, { 21006, 21006, 6 },
    { 2200, 2201, 7 },   { 21003, 21003, 7 }, { 21007, 21007, 7 }, { 2300, 2301, 8 },   { 21004, 21004, 8 },
    { 21008, 21008, 8 }, { 4000, 4000, 9 },   { 4001, 4001, 10 },  { 5000, 5000, 11 },  { 5001, 5001, 12 },
    { 5002, 5002, 13 },  { 5005, 5005, 14 },  { 5006, 5006, 15 },  { 6001, 6004, 16 },  { 7000, 7000, 17 },
    { 8000, 8000, 18 },  { 11000, 11000, 19 }, { 12000, 12000, 20 }, { 13000, 13006, 21 }, { 13015, 13015, 21 },
    { 13008, 13013, 22 }, { 13014, 13014, 23 }, { 9001, 9001, 24 }, { 3000, 3000, 25 },
};

// By number 1 to 25; 0 where the number has no identifier.
constexpr int EngineMarketIdentifiers[26] = { 0,    1000, 1001, 0,    9000,  2000,  2100,  2200,  2300,
                                              4000, 4001, 5000, 5001, 5002,  5005,  5006,  6001,  7000,
                                              8000, 11000, 12000, 13000, 13009, 13014, 9001, 3000 };

}  // namespace

int EngineMarketNumber(int marketId)
{
    for (const EngineMarketRange& range : EngineMarketRanges)
        if (marketId >= range.first && marketId <= range.last) return range.number;
    return 0;
}

int EngineMarketIdentifier(int number)
{
    if (number < 1 || number > 25) return 0;
    return EngineMarketIdentifiers[number];
}

int EngineProductCategory(int marketId, int groupKind)
{
    if ((marketId >= 9000 && marketId <= 9003) || marketId == 9005) return 6;
    switch (groupKind) {
    case 20: case 30: case 31: case 32: case 33: case 205: return 0;
    case 100: case 101: case 102: case 110: case 211: return 1;
    case 200: return 2;
    case 10: return 3;
    case 130: case 131: return 4;
    case 201: case 204: return 5;
    case 40: return 7;
    case 202: case 203: return 8;
    default: return 255;
    }
}
