// The formula engine's market numbers and product categories: which market identifiers the
// engine knows under which number, and the engine's product category of a market group kind.
// Plain table look-ups.
#pragma once

// The engine's number of a market identifier; 0 for one outside the table.
int EngineMarketNumber(int marketId);
// The identifier that stands for an engine number; 0 for a number outside the table and for
// number 3, which has none.
int EngineMarketIdentifier(int number);
// The category 0 to 8 of a contract in `marketId` whose market group has kind `groupKind`;
// 255 for a kind outside the table. Markets 9000 to 9003 and 9005 are 6 whatever the group.
int EngineProductCategory(int marketId, int groupKind);
// The group kind that counts for a contract that is not in the tables.
inline constexpr int EngineMissingContractGroupKind = 100;
