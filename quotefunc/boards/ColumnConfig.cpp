/*
 * Reads the column configuration file into the application object and answers lookups from it.
 * LoadColumnConfig fills the application object's fields; the accessors then hand out references
 * into that object, or to one shared null value when there is no application object, so they can
 * return by reference in both cases. The row height and width ratio are read from the whole
 * document at each call.
 */
#include "boards/ColumnConfig.h"

#include "sdk/files/JsonFile.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/JsonGetters.h"
#include "shell/ZRFuncApp.h"

namespace zrfunc {

std::wstring ColumnConfigPath() { return ::GetCfgFolder() + L"/UICfg/ColumnManager.json"; }

void LoadColumnConfig(CZRFuncApp& app, const std::wstring& path)
{
    app.columnConfig = Veko::Utility::ReadJsonFile(path, {});
    // Cleared first, so that loading a file that is not an object leaves no widths or layouts of
    // an earlier load.
    app.defaultColumnWidths = Json::Value();
    app.defaultColumnConfig = Json::Value();
    if (app.columnConfig.isObject()) {
        app.defaultColumnWidths = app.columnConfig.get(L"defaultColWidth", Json::Value());
        app.defaultColumnConfig = app.columnConfig.get(L"DefaultColCfg", Json::Value());
    }
    app.alternativeTitles = {
        { 4, L"现价" }, { 20, L"前均" }, { 26, L"现量" }, { 32, L"订货量" }, { 40, L"订货差" }, { 42, L"均价" },
    };
}

void LoadColumnConfig(CZRFuncApp& app) { LoadColumnConfig(app, ColumnConfigPath()); }

namespace {

const Json::Value& ColumnConfigNull()
{
    // Static, because the accessors return it by reference.
    static const Json::Value none;
    return none;
}

}  // namespace

const Json::Value& ColumnConfigDocument()
{
    const CZRFuncApp* app = GetZRFuncApp();
    return app ? app->columnConfig : ColumnConfigNull();
}

const Json::Value& DefaultColumnWidths()
{
    const CZRFuncApp* app = GetZRFuncApp();
    return app ? app->defaultColumnWidths : ColumnConfigNull();
}

const Json::Value& DefaultColumnLayouts()
{
    const CZRFuncApp* app = GetZRFuncApp();
    return app ? app->defaultColumnConfig : ColumnConfigNull();
}

float ConfigRowHeight() { return static_cast<float>(JsonGetDouble(ColumnConfigDocument(), L"RowHeight", 1.4)); }

float ConfigWidthRatio() { return static_cast<float>(JsonGetDouble(ColumnConfigDocument(), L"WidthRatio", 1.0)); }

}  // namespace zrfunc
