#include "settings/pages/DlgSettingStatusbar.h"

#include <algorithm>
#include <cwctype>

#include "platform/paths.h"
#include "platform/format.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/util/Folders.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/JsonGetters.h"
#include "settings/dialog/PageControls.h"
#include "settings/select/DlgSelect.h"
#include "settings/shell/SettingsTemplates.h"

namespace zrconfig {

namespace {

constexpr const wchar_t* FileName = L"statebarCfg.json";
constexpr const wchar_t* IndexKey = L"IndexCfg";
constexpr const wchar_t* Kinds[] = { L"成交金额", L"成交量", L"持仓量" };
constexpr const wchar_t* OptionsText = L"成交量/持仓量/成交金额";
constexpr int ShortNameLimit = 16;

std::wstring ShippedFile() { return platform::JoinPath(platform::JoinPath(GetCfgFolder(), L"UICfg"), FileName); }

// The instrument's name, or nothing when the tables do not hold it.
std::shared_ptr<Veko::BaseItemData> Item(const Veko::STKPTR& stock)
{
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    return quotes ? quotes->GetItemData(stock) : nullptr;
}

std::wstring CodeText(const Veko::STKPTR& stock, const std::shared_ptr<Veko::BaseItemData>& item)
{
    return item ? platform::FormatW(L"%s(%s)", item->Name.c_str(), stock.VKCode.c_str()) : stock.VKCode;
}

bool StartsWithIgnoringCase(const std::wstring& text, const std::wstring& prefix)
{
    if (prefix.size() > text.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](wchar_t a, wchar_t b) { return std::towlower(a) == std::towlower(b); });
}

std::wstring WithoutSpaces(std::wstring text)
{
    std::erase(text, L' ');
    return text;
}

}  // namespace

platform::DialogTemplate CDlgSettingStatusbar::Template()
{
    constexpr DWORD Visible = WS_CHILD | WS_VISIBLE;
    constexpr DWORD Field = Visible | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
    constexpr DWORD Push = Visible | WS_TABSTOP;
    constexpr DWORD List = Visible | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    platform::DialogTemplate t = ChildTemplate(TemplateId, 318, 180);
    for (int i = 0; i < Rows; ++i) {
        const RowIds& ids = RowControls[static_cast<std::size_t>(i)];
        const short y = static_cast<short>(10 + 26 * i);
        const std::wstring number = std::to_wstring(i + 1);
        t.Control(-1, L"Static", (L"品种" + number).c_str(), Visible, 8, static_cast<short>(y + 2), 24, 8);
        t.Control(ids.code, L"Edit", L"", Field | ES_READONLY, 34, y, 80, 12);
        t.Control(ids.choose, L"Button", L"...", Push, 116, y, 16, 12);
        t.Control(-1, L"Static", (L"简称" + number).c_str(), Visible, 136, static_cast<short>(y + 2), 22, 8);
        t.Control(ids.shortName, L"Edit", L"", Field, 160, y, 50, 12);
        t.Control(-1, L"Static", L"量/额", Visible, 214, static_cast<short>(y + 2), 20, 8);
        t.Control(ids.kind, L"ComboBox", L"", List, 236, y, 50, 60);
        t.Control(ids.clear, L"Button", L"清除", Push, 290, y, 24, 12);
    }
    return t;
}

std::wstring CDlgSettingStatusbar::UserFolder()
{
    const auto users = Veko::Kernel::GetNamedService<Veko::Interface::UserMgrSvcI, L"UserMgrSvc">();
    return users ? users->GetUserDataPathFor(users->GetUserInfo()) : std::wstring();
}

BOOL CDlgSettingStatusbar::OnInitDialog()
{
    CSettingsPage::OnInitDialog();
    for (const RowIds& ids : RowControls) LimitField(*this, ids.shortName, ShortNameLimit);
    const std::wstring folder = UserFolder();
    if (!folder.empty())
        m_document = Veko::Utility::ReadJsonFile(platform::JoinPath(platform::JoinPath(folder, L"UICfg"), FileName), {});
    if (m_document.isNull()) m_document = Veko::Utility::ReadJsonFile(ShippedFile(), {});
    FillRows();
    return TRUE;
}

// Rows beyond the document's entries keep their instrument and texts; every list shows its
// first kind again, which is what such a row then stores.
void CDlgSettingStatusbar::FillRows()
{
    std::vector<std::pair<std::wstring, DWORD_PTR>> kinds;
    for (const wchar_t* kind : Kinds) kinds.emplace_back(kind, kinds.size());
    for (std::size_t i = 0; i < Rows; ++i) {
        FillList(*this, RowControls[i].kind, kinds);
        SelectListItem(*this, RowControls[i].kind, 0);
        m_rows[i].kindPicked = false;
        m_rows[i].storedKind.clear();
    }
    const Json::Value entries = JsonGetValue(m_document, IndexKey, Json::Value());
    if (!entries.isArray()) return;
    for (Json::ArrayIndex n = 0; n < entries.size() && n < Rows; ++n) {
        const Json::Value& entry = entries[n];
        Row& row = m_rows[n];
        const RowIds& ids = RowControls[n];
        row.stock = Veko::STKPTR(JsonGetInt(entry, L"marketid", 0), JsonGetWString(entry, L"code", L""), -1, -1);
        SetFieldText(*this, ids.code, CodeText(row.stock, Item(row.stock)));
        SetFieldText(*this, ids.shortName, JsonGetWString(entry, L"markname", L""));
        row.storedKind = JsonGetWString(entry, L"combosel", L"");
        int selected = 0;
        if (!row.storedKind.empty())
            for (int k = 0; k < static_cast<int>(std::size(Kinds)); ++k)
                if (StartsWithIgnoringCase(Kinds[k], row.storedKind)) {
                    selected = k;
                    break;
                }
        SelectListItem(*this, ids.kind, selected);
    }
}

BOOL CDlgSettingStatusbar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (!lParam) return CSettingsPage::OnCommand(wParam, lParam);
    for (int row = 0; row < Rows; ++row) {
        const RowIds& ids = RowControls[static_cast<std::size_t>(row)];
        if (code == CBN_SELCHANGE && id == ids.kind) {
            m_rows[static_cast<std::size_t>(row)].kindPicked = true;
            return TRUE;
        }
        if (code != BN_CLICKED) continue;
        if (id == ids.choose) {
            Choose(row);
            return TRUE;
        }
        if (id == ids.clear) {
            Clear(row);
            return TRUE;
        }
    }
    return CSettingsPage::OnCommand(wParam, lParam);
}

// Without a pick the row keeps its texts on screen but has no instrument, so it is not saved.
void CDlgSettingStatusbar::Choose(int row)
{
    CDlgSelect dialog(this);
    Row& target = m_rows[static_cast<std::size_t>(row)];
    target.stock = dialog.DoModal() == IDOK ? dialog.Result() : Veko::STKPTR(-1, L"", -1, -1);
    if (target.stock.MarketID < 0) return;
    const RowIds& ids = RowControls[static_cast<std::size_t>(row)];
    const auto item = Item(target.stock);
    SetFieldText(*this, ids.code, CodeText(target.stock, item));
    if (item) SetFieldText(*this, ids.shortName, item->Name);
    if (!m_document.isNull() && !m_document.isObject()) return;
    Json::Value& entries = m_document[IndexKey];
    if (!entries.isNull() && !entries.isArray()) return;
    Json::Value& entry = entries[static_cast<Json::ArrayIndex>(row)];
    if (!entry.isNull() && !entry.isObject()) return;
    entry[L"code"] = target.stock.VKCode;
    entry[L"marketid"] = target.stock.MarketID;
}

void CDlgSettingStatusbar::Clear(int row)
{
    Row& target = m_rows[static_cast<std::size_t>(row)];
    target.stock.MarketID = -1;
    target.storedKind.clear();
    target.kindPicked = false;
    const RowIds& ids = RowControls[static_cast<std::size_t>(row)];
    SetFieldText(*this, ids.code, L"");
    SetFieldText(*this, ids.shortName, L"");
    SelectListItem(*this, ids.kind, 0);
}

void CDlgSettingStatusbar::RestoreDefaults()
{
    m_document = Veko::Utility::ReadJsonFile(ShippedFile(), {});
    FillRows();
}

void CDlgSettingStatusbar::OnOK()
{
    if (!m_document.isObject()) m_document = Json::Value(Json::objectValue);
    m_document.removeMember(IndexKey);
    Json::Value entries(Json::arrayValue);
    for (std::size_t i = 0; i < Rows; ++i) {
        const Row& row = m_rows[i];
        if (row.stock.MarketID < 0) continue;
        const RowIds& ids = RowControls[i];
        const int selected = ListSelection(*this, ids.kind);
        std::wstring kind = selected < 0 ? std::wstring() : ListItemText(*this, ids.kind, selected);
        if (!row.kindPicked && !row.storedKind.empty()) kind = row.storedKind;
        Json::Value entry(Json::objectValue);
        entry[L"code"] = row.stock.VKCode;
        entry[L"markname"] = WithoutSpaces(FieldText(*this, ids.shortName));
        entry[L"marketid"] = row.stock.MarketID;
        entry[L"combosel"] = kind;
        entry[L"lastoptval"] = L"";
        entry[L"lastpri"] = L"";
        entry[L"lastrise"] = L"";
        entry[L"options"] = OptionsText;
        entries.append(std::move(entry));
    }
    m_document[IndexKey] = std::move(entries);
    const std::wstring folder = UserFolder();
    if (!folder.empty()) {
        const std::wstring uiFolder = platform::JoinPath(folder, L"UICfg");
        if (CreateDirectoryPath(uiFolder)) Veko::Utility::WriteJsonFile(platform::JoinPath(uiFolder, FileName), m_document, {});
    }
    PostJsonMsg(MsgStatusBarConfigChanged, Json::Value());
}

}  // namespace zrconfig
