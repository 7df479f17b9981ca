// CDlgSettingInfoWin: the page "信息窗口" of the function root. It edits the charts'
// information windows: the bid/ask volume bars, the window on the left, the order of the trade
// details, the best bid and ask's font enlargement (stored at once while the user types, also
// when the dialog is cancelled later), the quote depth (one edition only) and, per instrument
// category, which quote fields show and in which order. The field lists are one JSON array
// under "内容窗口.信息窗口.显示字段信息": per category that differs from its default list a record
// {"Type", "Version": 2, "SelectIDs": [{"field", "show"}...]}, in ascending type; null when no
// category differs. Older records without "Version" list the shown ids of the default list.
// Each save posts 10000866 {"QuoteLevel"}.
//
// Threads: the user-interface thread.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/afx/afxcmn.h"
#include "platform/windlg.h"
#include "sdk/json/value.h"
#include "settings/dialog/SettingsPage.h"

namespace zrconfig {

inline constexpr std::uint32_t MsgQuoteLevelChanged = 10000866;
inline constexpr int LevelEditionSoftwareId = 2090004;

class CDlgSettingInfoWin : public CSettingsPage {
public:
    static constexpr UINT TemplateId = 12009;
    static constexpr int FieldListId = 12022;
    static constexpr int CategoryListId = 12088;
    static constexpr int FontFieldId = 12045;
    static constexpr int LevelListId = 3418;

    struct FieldEntry {
        int id { -1 };
        bool show { false };
        bool operator==(const FieldEntry&) const = default;
    };
    using FieldList = std::vector<FieldEntry>;

    CDlgSettingInfoWin();

    static platform::DialogTemplate Template();

    void OnOK() override;
    void RestoreDefaults() override;

    // A category's list when nothing differs: every entry shown.
    static FieldList DefaultList(int type);
    // The stored array read by the rules of its two forms; the first record of a type wins.
    static std::map<int, FieldList> ReadFieldLists(const Json::Value& stored);
    // The array to store for the lists (ascending type), null for none.
    static Json::Value FieldListsValue(const std::map<int, FieldList>& lists);

    const std::map<int, FieldList>& FieldLists() const { return m_lists; }
    int CurrentCategory() const { return m_category; }
    int FontEnlargement() const { return m_fontEnlarge; }
    int QuoteLevel() const { return m_quoteLevel; }
    CListCtrl& FieldListControl() { return m_fields; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void SwitchCategory();
    void FillFields(int type);
    void CollectCategory();
    void MoveRow(int to);
    void CheckAll(bool checked);
    void OnFontTyped();
    void OnItemChanged(const NMLISTVIEW& change);
    void PushFlags();
    bool RowChecked(int row) const;
    void SetRowChecked(int row, bool checked);
    int InsertRow(int row, const std::wstring& text, int id, bool checked);

    bool m_redBlue { false };
    bool m_left { false };
    bool m_bottomUp { false };
    int m_fontEnlarge { 6 };
    int m_quoteLevel { 0 };
    std::map<int, FieldList> m_lists;
    std::map<int, std::wstring> m_names;
    int m_category { 0 };
    bool m_initialised { false };
    bool m_filling { false };
    CListCtrl m_fields;
};

}  // namespace zrconfig
