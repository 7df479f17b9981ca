// CDlgSettingStatusbar: the page "状态栏设置" of the common root. It picks up to six instruments
// for the main frame's status-bar ticker, each with a short name and the kind of value shown
// beside its price, in its own file "UICfg/statebarCfg.json" (the user's, else the shipped one),
// of which it owns only "IndexCfg": [{"code", "marketid", "markname", "combosel", "lastoptval",
// "lastpri", "lastrise", "options"}...]. The save writes the filled rows in order into the user's
// folder and posts 10000564, on which the status bar reloads; a row whose list the user did not
// change keeps its stored kind (the shipped file has kinds, "幅度", that the list lacks).
//
// Threads: the user-interface thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/windlg.h"
#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"
#include "settings/dialog/SettingsPage.h"

namespace zrconfig {

inline constexpr std::uint32_t MsgStatusBarConfigChanged = 10000564;

class CDlgSettingStatusbar : public CSettingsPage {
public:
    static constexpr UINT TemplateId = 12010;
    static constexpr int Rows = 6;

    // The controls of one row.
    struct RowIds {
        int code;
        int choose;
        int shortName;
        int kind;
        int clear;
    };
    static constexpr std::array<RowIds, Rows> RowControls { {
        { 12044, 12040, 12025, 12043, 12075 },
        { 12046, 12047, 12026, 12050, 12076 },
        { 12052, 12053, 12027, 12056, 12077 },
        { 12058, 12059, 12028, 12062, 12078 },
        { 12064, 12065, 12029, 12068, 12079 },
        { 12070, 12071, 12030, 12074, 12080 },
    } };

    CDlgSettingStatusbar() : CSettingsPage(TemplateId) {}

    static platform::DialogTemplate Template();

    void OnOK() override;
    void RestoreDefaults() override;

    const Json::Value& Document() const { return m_document; }
    const Veko::STKPTR& RowStock(int row) const { return m_rows[static_cast<std::size_t>(row)].stock; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    struct Row {
        Veko::STKPTR stock { -1, L"", -1, -1 };
        // The kind the file gave, kept while the user leaves the row's list alone.
        std::wstring storedKind;
        bool kindPicked { false };
    };

    static std::wstring UserFolder();
    void FillRows();
    void Choose(int row);
    void Clear(int row);

    Json::Value m_document;
    std::array<Row, Rows> m_rows {};
};

}  // namespace zrconfig
