/*
 * Copies SubStockItem records field by field and gives them a strict order by key, name,
 * resultName and indexId.
 */
#include "charts/layers/SubStockItem.h"

SubStockItem& SubStockItem::operator=(const SubStockItem& other)
{
    if (this == &other) return *this;
    key = other.key;
    indexId = other.indexId;
    kind = other.kind;
    name = other.name;
    resultName = other.resultName;
    return *this;
}

// Kind is not compared, so items differing only there count as equivalent.
bool SubStockItem::operator<(const SubStockItem& other) const
{
    if (key < other.key) return true;
    if (other.key < key) return false;
    if (name != other.name) return name < other.name;
    if (resultName != other.resultName) return resultName < other.resultName;
    return indexId < other.indexId;
}
