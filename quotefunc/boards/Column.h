// One column definition: its id, title, default width, how its values are obtained and
// formatted (value kind), its decimals, its pictures and its filter condition. The service
// builds one per id; lists share them through handles.
//
// Threads: the user-interface thread.
#pragma once

#include <string>
#include <vector>

#include "boards/ColumnI.h"

namespace zrfunc {

struct ColumnServices;

class Column : public virtual Veko::Utility::Shared, public virtual Veko::Interface::ColumnI {
public:
    Column() = default;
    ~Column() override;
    Column(const Column&) = delete;
    Column& operator=(const Column&) = delete;

    int SetID(int id) override { return m_id = id; }
    int GetID() override { return m_id; }
    void SetName(const std::wstring& name) override { m_name = name; }
    std::wstring GetName() override { return m_name; }
    int SetWidth(int width) override { return m_width = width; }
    int GetWidth() override { return m_width; }
    int SetValueKind(int kind) override { return m_valueKind = kind; }
    int GetValueKind() override { return m_valueKind; }
    int SetTag(int tag) override { return m_tag = tag; }
    int GetTag() override { return m_tag; }
    int SetDecimals(int decimals) override { return m_decimals = decimals; }
    int GetDecimals() override { return m_decimals; }
    int SetImageFiles(const std::vector<std::wstring>& files) override;
    std::vector<std::wstring> GetImageFiles() override { return m_imageFiles; }
    std::vector<HBITMAP>& GetImages() override { return m_images; }
    int SetFilter(int op, double low, double high) override;
    void GetFilter(int& op, double& low, double& high) override;
    void GetText(std::wstring& out, int rowIndex, const QuoteItem& row) override;
    void GetPlainText(std::wstring& out, int rowIndex, const Veko::STKPTR& key) override;
    int SetFilterEnabled(int enabled) override { return m_filterEnabled = enabled; }
    int IsFilterEnabled() override { return m_filterEnabled; }
    void SortPairedRows(const PairedRows& rows, std::vector<int>& order, bool ascending, int side) override;
    void SortRows(const Rows& rows, std::vector<int>& order, bool ascending) override;
    void SortKeysByText(Keys& keys, bool ascending) override;
    void Reserved(void*) override {}
    void FilterKeys(Keys& keys) override;
    void GetSummaryText(std::wstring& out, const Rows& rows, int mode) override;
    void GetKeySummaryText(std::wstring& out, const Keys& keys, int mode) override;

    // The cell text with services already looked up.
    std::wstring TextOf(const ColumnServices& services, int rowIndex, const QuoteItem& row);
    // The number a cell's text is made from alone, with the decimals it is written with; false
    // for the columns whose text is made otherwise. The same number and decimals give the same text.
    bool TextNumberOf(const ColumnServices& services, const QuoteItem& row, double& value, int& decimals);

private:
    bool IsIntegerKind() const { return m_valueKind == 0 || m_valueKind == 3; }
    // Sorts `order` by one key per entry; `rowOf` gives the row of an entry or null.
    template <class RowOf>
    void SortByKeys(std::vector<int>& order, bool ascending, RowOf rowOf);
    void ReleaseImages();

    int m_id { -1 };
    std::wstring m_name;
    int m_width { 5 };
    int m_valueKind { 0 };
    int m_tag { 0 };
    std::vector<std::wstring> m_imageFiles;
    std::vector<HBITMAP> m_images;
    int m_decimals { 3 };
    int m_filterEnabled { 0 };
    int m_filterOp { 0 };
    double m_filterLow { 0 };
    double m_filterHigh { 0 };
};

}  // namespace zrfunc
