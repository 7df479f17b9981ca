/*
 * Resets a row field by field, because assigning a fresh QuoteItem would also clear the display
 * values that must survive.
 */
#include "boards/QuoteItem.h"

namespace zrfunc {

QuoteItem& QuoteItemInit(QuoteItem& row)
{
    row.key = Veko::STKPTR();
    row.item = Veko::BaseItemData();
    row.quote = Veko::DynItemData();
    row.stockBaseData = Json::Value();
    row.position = Json::Value();
    row.flashBits = 0;
    row.listValues[0] = 0;
    row.listValues[1] = 0;
    row.listNumber = 0;
    return row;
}

}  // namespace zrfunc
