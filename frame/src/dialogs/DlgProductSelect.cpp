#include "frame/dialogs/DlgProductSelect.h"

#include <filesystem>
#include <system_error>

#include "frame/app/FrameLog.h"
#include "frame/dialogs/FrameDialogTemplates.h"
#include "frame/pages/PageFiles.h"
#include "platform/paths.h"
#include "platform/windlg.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/json_helpers.h"

namespace {

constexpr const wchar_t* FileName = L"DominantContract.json";

Json::Value ReadCopy(const std::wstring& path)
{
    return path.empty() ? Json::Value() : Veko::Utility::ReadJsonFile(path, {});
}

// A product element: its first member's name and its key text; false for anything that is
// no object with a text-valued first member.
bool ReadProduct(const Json::Value& element, std::wstring& name, std::wstring& key)
{
    if (!element.isObject() || element.empty()) return false;
    const auto first = element.begin();
    if (!(*first).isString()) return false;
    name = first.name();
    key = (*first).asString();
    return true;
}

// A scalar written as text; objects, arrays and null give nothing.
std::wstring ScalarText(const Json::Value& value)
{
    if (value.isString() || value.isIntegral() || value.isDouble() || value.isBool()) return value.asString();
    return {};
}

bool FileExists(const std::wstring& path)
{
    std::error_code ignored;
    return std::filesystem::exists(platform::ToFileSystemPath(path), ignored);
}

}  // namespace

std::wstring DominantContractInstallPath() { return platform::JoinPath(GetInstallUICfgFolder(), FileName); }

std::wstring DominantContractUserPath()
{
    const std::wstring folder = GetUserUICfgFolder();
    return folder.empty() ? std::wstring() : platform::JoinPath(folder, FileName);
}

std::wstring TabDataKey(int contentId) { return L"TabData" + std::to_wstring(contentId); }

BEGIN_MESSAGE_MAP(CDlgProductSelect, CDialogEx)
    ON_BN_CLICKED(CDlgProductSelect::IdAdd, OnAdd)
    ON_BN_CLICKED(CDlgProductSelect::IdRemove, OnRemove)
    ON_BN_CLICKED(CDlgProductSelect::IdUp, OnMoveUp)
    ON_BN_CLICKED(CDlgProductSelect::IdDown, OnMoveDown)
    ON_LBN_DBLCLK(CDlgProductSelect::IdList, OnRemove)
    ON_NOTIFY(NM_DBLCLK, CDlgProductSelect::IdTree, OnTreeDoubleClick)
END_MESSAGE_MAP()

CDlgProductSelect::CDlgProductSelect(CWnd* parent) : CDialogEx(TemplateId, parent)
{
    m_lpDialogTemplate = FrameDialogTemplate(TemplateId);
}

CDlgProductSelect::~CDlgProductSelect() = default;

void CDlgProductSelect::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, IdTree, m_treeProducts);
    DDX_Control(dx, IdList, m_listChosen);
}

BOOL CDlgProductSelect::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    FillChosenList();
    FillTree();
    return TRUE;
}

void CDlgProductSelect::FillChosenList()
{
    m_jsonFile = ReadCopy(DominantContractUserPath());
    const Json::Value& row = JsonGetMember(m_jsonFile, TabDataKey(m_nContentID));
    if (row.isArray()) {
        for (const Json::Value& element : row) {
            if (element.isObject() && !element.empty()) m_listChosen.AddString(element.begin().name().c_str());
        }
        return;
    }
    if (!m_jsonPageTabData.isArray() && !m_jsonPageTabData.isObject()) return;
    for (const Json::Value& element : m_jsonPageTabData) {
        if (!element.isObject()) continue;
        for (auto member = element.begin(); member != element.end(); ++member) {
            if (!(*member).isObject()) m_listChosen.AddString(member.name().c_str());
        }
    }
}

void CDlgProductSelect::FillTree()
{
    m_jsonFile = ReadCopy(DominantContractInstallPath());
    m_vecCategories.clear();
    if (!m_jsonFile.isObject()) return;
    for (const std::wstring& category : m_jsonFile.getMemberNames()) {
        if (m_vecCategories.size() == MostCategories) break;
        m_vecCategories.push_back(category);
        const Json::Value& products = m_jsonFile[category];
        if (!products.isArray()) continue;
        HTREEITEM root = HTREEITEM();
        for (const Json::Value& element : products) {
            std::wstring name, key;
            if (!ReadProduct(element, name, key)) continue;
            // A category shows only with a product under it: a childless root would be added
            // as a product.
            if (!root) root = m_treeProducts.InsertItem(category.c_str());
            m_treeProducts.InsertItem(name.c_str(), root);
        }
    }
}

void CDlgProductSelect::OnAdd()
{
    const HTREEITEM selected = m_treeProducts.GetSelectedItem();
    if (!selected || m_treeProducts.ItemHasChildren(selected)) return;
    const CString text = m_treeProducts.GetItemText(selected);
    if (m_listChosen.FindString(-1, text) != LB_ERR) return;
    m_listChosen.SetCurSel(m_listChosen.AddString(text));
}

void CDlgProductSelect::OnTreeDoubleClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    OnAdd();
}

void CDlgProductSelect::OnRemove()
{
    const int selected = m_listChosen.GetCurSel();
    const int count = m_listChosen.GetCount();
    if (selected < 0 || count < 2) return;
    m_listChosen.DeleteString(static_cast<UINT>(selected));
    m_listChosen.SetCurSel(selected < count - 1 ? selected : count - 2);
}

void CDlgProductSelect::SwapEntries(int first, int second)
{
    CString a, b;
    m_listChosen.GetText(first, a);
    m_listChosen.GetText(second, b);
    m_listChosen.DeleteString(static_cast<UINT>(first));
    m_listChosen.InsertString(first, b);
    m_listChosen.DeleteString(static_cast<UINT>(second));
    m_listChosen.InsertString(second, a);
}

void CDlgProductSelect::OnMoveUp()
{
    const int selected = m_listChosen.GetCurSel();
    if (selected <= 0) return;
    SwapEntries(selected - 1, selected);
    m_listChosen.SetCurSel(selected - 1);
}

void CDlgProductSelect::OnMoveDown()
{
    const int selected = m_listChosen.GetCurSel();
    if (selected < 0 || selected >= m_listChosen.GetCount() - 1) return;
    SwapEntries(selected, selected + 1);
    m_listChosen.SetCurSel(selected + 1);
}

std::wstring CDlgProductSelect::KeyTextOf(const std::wstring& name) const
{
    if (m_jsonFile.isObject()) {
        for (const std::wstring& category : m_jsonFile.getMemberNames()) {
            const Json::Value& products = m_jsonFile[category];
            if (!products.isArray()) continue;
            for (const Json::Value& element : products) {
                std::wstring product, key;
                if (ReadProduct(element, product, key) && product == name) return key;
            }
        }
    }
    if (m_jsonPageTabData.isArray() || m_jsonPageTabData.isObject()) {
        for (const Json::Value& element : m_jsonPageTabData) {
            const Json::Value& value = JsonGetMember(element, name);
            if (!value.isNull() && !value.isObject()) return ScalarText(value);
        }
    }
    return {};
}

void CDlgProductSelect::OnOK()
{
    const int count = m_listChosen.GetCount();
    if (count <= 0) {
        ::MessageBoxW(m_hWnd, L"请添加品种！", L"提示", MB_OK);
        return;
    }
    m_jsonResult = Json::Value(Json::arrayValue);
    for (int i = 0; i < count; ++i) {
        CString text;
        m_listChosen.GetText(i, text);
        const std::wstring name = text.GetString();
        Json::Value element(Json::objectValue);
        element[name] = KeyTextOf(name);
        m_jsonResult.append(std::move(element));
    }
    SaveUserCopy();
    CDialogEx::OnOK();
}

void CDlgProductSelect::SaveUserCopy() const
{
    const std::wstring path = DominantContractUserPath();
    if (path.empty()) return;
    Json::Value copy = ReadCopy(path);
    if (copy.isNull() && !FileExists(path)) copy = Json::Value(Json::objectValue);
    // Written with this row alone, an unreadable copy would lose every other row.
    if (!copy.isObject()) {
        WriteFrameLog(FrameLogWarning, L"品种选择|用户的主力合约文件无法读取，未改写|" + path);
        return;
    }
    copy[TabDataKey(m_nContentID)] = m_jsonResult;
    std::error_code ignored;
    std::filesystem::create_directories(platform::ToFileSystemPath(path).parent_path(), ignored);
    if (!Veko::Utility::WriteJsonFile(path, copy, {}))
        WriteFrameLog(FrameLogWarning, L"品种选择|用户的主力合约文件未能写入|" + path);
}
