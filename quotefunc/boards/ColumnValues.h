// What each column shows for a row: its numeric value, its text value, the integer value of
// the counter columns, its cell text, and the quote fields it needs subscribed.
//
// Values come from the row's copy of the quote and from the quote data services; a number
// without a value (also one that is not finite) is NoColumnValue, an integer without one is NoColumnIntValue, and both
// show as "--". A column whose service is missing has no value: the advanced and base
// quote data services are tested like the others, so a list never ends the process for a
// service that went away.
//
// Threads: the user-interface thread; the services may be called from any thread.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "sdk/core/Handle.h"

namespace Veko {
class STKPTR;
namespace Interface {
class AdvanceDataSvcI;
class BaseQuoteDataSvcI;
class OptionsDataSvcI;
class TimeServiceI;
class VStockMgrSvc2I;
}  // namespace Interface
}  // namespace Veko

namespace zrfunc {

struct QuoteItem;

inline constexpr double NoColumnValue = std::numeric_limits<double>::max();
inline constexpr std::int64_t NoColumnIntValue = -1;
inline constexpr int ColumnCount = 123;

// The services a column reads, looked up once for a whole sort or summary.
struct ColumnServices {
    Veko::Utility::Handle<Veko::Interface::AdvanceDataSvcI> advance;
    Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> base;
    Veko::Utility::Handle<Veko::Interface::OptionsDataSvcI> options;
    Veko::Utility::Handle<Veko::Interface::TimeServiceI> times;
    Veko::Utility::Handle<Veko::Interface::VStockMgrSvc2I> virtualContracts;

    // Out of line: the handles' interfaces are only declared here.
    ColumnServices();
    ~ColumnServices();
    ColumnServices(const ColumnServices& other);
    ColumnServices& operator=(const ColumnServices& other);

    static ColumnServices Find();
};

double GetColumnValue(const QuoteItem& row, int columnId);
double GetColumnValue(const ColumnServices& services, const QuoteItem& row, int columnId);
// The numbers of one column for a list of rows, as GetColumnValue gives each (a null row has
// none): what the rows share, the tables' prices of all of them included, is fetched once.
void GetColumnValues(const ColumnServices& services, int columnId, const std::vector<const QuoteItem*>& rows,
                     std::vector<double>& out);
// The text of the text columns (1, 2, 25, 35, 38, 66-69, 107); empty for the others.
std::wstring GetColumnTextValue(const QuoteItem& row, int columnId);
std::wstring GetColumnTextValue(const ColumnServices& services, const QuoteItem& row, int columnId);
// The texts of one column for a list of rows in the ANSI code page, one after another in
// `bytes`: row i's run from ends[i - 1] (0 for the first) to ends[i]; a null row's is empty.
void GetColumnAnsiTexts(const ColumnServices& services, int columnId, const std::vector<const QuoteItem*>& rows,
                        std::string& bytes, std::vector<std::size_t>& ends);
// The options data has no exercise ratio of its own: always 0.
std::int64_t GetExerciseRatio(const QuoteItem& row);
// The integer of the counter columns: the exercise ratio for column 70, 0 for the others.
std::int64_t GetColumnIntValue(const QuoteItem& row, int columnId);
// Column 1 the instrument's name, column 2 its code, others empty.
std::wstring GetKeyText(const Veko::STKPTR& key, int columnId);
std::vector<std::wstring> GetColumnFieldKeys(int columnId);

// The cell text of a number `value` of the column.
std::wstring FormatColumnNumber(const ColumnServices& services, const QuoteItem& row, int columnId, double value);

}  // namespace zrfunc
