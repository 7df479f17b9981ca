// The column definitions of the library's quote lists and the service that holds them,
// "Veko.Platform.Service.ColumnSvc". A list asks the service for a column by its id (0 to
// 122), reads its title and width, and lets it format, sort, sum and filter its values.
//
// The slot order is shared by every list of the library: never reorder. The columns are used
// on the user-interface thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/wintypes.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/core/Handle.h"

namespace Veko {
class STKPTR;
}

namespace zrfunc {
struct QuoteItem;
struct OptionTQuoteRow;
}  // namespace zrfunc

namespace Veko::Interface {

class ColumnI : public virtual Utility::Shared {
public:
    using Rows = std::vector<zrfunc::QuoteItem>;
    using PairedRows = std::map<int, zrfunc::OptionTQuoteRow>;
    using Keys = std::vector<STKPTR>;

    virtual int SetID(int id) = 0;
    virtual int GetID() = 0;
    virtual void SetName(const std::wstring& name) = 0;
    virtual std::wstring GetName() = 0;
    virtual int SetWidth(int width) = 0;
    virtual int GetWidth() = 0;
    // 0 integer, 1 number, 2 text, 3 integer.
    virtual int SetValueKind(int kind) = 0;
    virtual int GetValueKind() = 0;
    // Kept for the column's user; the column never reads it.
    virtual int SetTag(int tag) = 0;
    virtual int GetTag() = 0;
    virtual int SetDecimals(int decimals) = 0;
    virtual int GetDecimals() = 0;
    // Loads each file as a bitmap, a failed load keeping its place as a null handle; answers
    // the number of files.
    virtual int SetImageFiles(const std::vector<std::wstring>& files) = 0;
    virtual std::vector<std::wstring> GetImageFiles() = 0;
    virtual std::vector<HBITMAP>& GetImages() = 0;
    virtual int SetFilter(int op, double low, double high) = 0;
    virtual void GetFilter(int& op, double& low, double& high) = 0;
    // The cell text of a row at a display position.
    virtual void GetText(std::wstring& out, int rowIndex, const zrfunc::QuoteItem& row) = 0;
    // The cell text of a row known only by its key.
    virtual void GetPlainText(std::wstring& out, int rowIndex, const STKPTR& key) = 0;
    virtual int SetFilterEnabled(int enabled) = 0;
    virtual int IsFilterEnabled() = 0;
    // `order` holds keys of `rows`; side 0 sorts by the puts, any other by the calls.
    virtual void SortPairedRows(const PairedRows& rows, std::vector<int>& order, bool ascending, int side) = 0;
    // `order` is a permutation of the indices of `rows`.
    virtual void SortRows(const Rows& rows, std::vector<int>& order, bool ascending) = 0;
    virtual void SortKeysByText(Keys& keys, bool ascending) = 0;
    virtual void Reserved(void* unused) = 0;
    virtual void FilterKeys(Keys& keys) = 0;
    // Mode 0 the total, 1 the average.
    virtual void GetSummaryText(std::wstring& out, const Rows& rows, int mode) = 0;
    virtual void GetKeySummaryText(std::wstring& out, const Keys& keys, int mode) = 0;
};

class ColumnSvcI : public virtual ServiceInterfaceI {
public:
    // Empty for an id outside 0 to 122.
    virtual Utility::Handle<ColumnI> GetColumn(const int& id) = 0;
};

}  // namespace Veko::Interface
