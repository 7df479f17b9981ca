// The column service "Veko.Platform.Service.ColumnSvc": the 123 column definitions of the
// library's quote lists, built once from the fixed title table, the default widths of the
// column configuration and the settings of each column's group.
//
// Threads: built on the start's thread; used on the user-interface thread.
#pragma once

#include <map>
#include <string>

#include "boards/ColumnI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"

namespace zrfunc {

class Column;

// The title of a column id; empty outside 0 to 122.
std::wstring ColumnTitle(int id);

class ColumnSvc : public Veko::Kernel::ServiceInterface, public Veko::Interface::ColumnSvcI {
public:
    static constexpr const wchar_t* ServiceName = L"Veko.Platform.Service.ColumnSvc";

    // From the application object's "defaultColWidth".
    ColumnSvc();
    // An array of {"ColName", "Width"}; anything else leaves every width at 5.
    explicit ColumnSvc(const Json::Value& defaultColWidth);
    ~ColumnSvc() override;

    Veko::Utility::Handle<Veko::Interface::ColumnI> GetColumn(const int& id) override;

private:
    void Build(const Json::Value& defaultColWidth);

    std::map<int, Veko::Utility::Handle<Column>> m_columns;
    std::map<std::wstring, int> m_defaultWidths;
};

}  // namespace zrfunc
