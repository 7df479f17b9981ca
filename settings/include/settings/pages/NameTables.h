// The settings pages' name tables: the quote fields an information window can show (by field
// id), the instrument categories (by type) and the K-line cycles (by key). The ids and types are
// the numbers the information-window page stores and the charts' information windows read; the
// cycle keys are what the K-line page stores as "内容窗口.K线.默认周期".
//
// The field ids are neither distinct nor contiguous and stay so: "净价" and "净值" both carry 56,
// "到期日" carries 81, no row carries 65 or 72. The category table has no type 15. The first
// cycle stands for the cycle last used; its key and its label are one text.
#pragma once

#include <span>
#include <string>

namespace zrconfig {

struct QuoteFieldName {
    int id;
    const wchar_t* name;
};

struct CategoryName {
    int type;
    const wchar_t* name;
};

struct CycleName {
    const wchar_t* key;
    const wchar_t* label;
};

std::span<const QuoteFieldName> QuoteFieldTable();
std::span<const CategoryName> CategoryTable();
std::span<const CycleName> CycleTable();

// The label of a cycle key, the key of a label; empty for none.
std::wstring CycleLabel(const std::wstring& key);
std::wstring CycleKey(const std::wstring& label);

}  // namespace zrconfig
