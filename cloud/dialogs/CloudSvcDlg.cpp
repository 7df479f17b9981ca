/*
 * Backs up the user's custom instrument blocks to the cloud, restores them from there, and offers
 * logout, account binding and password change. Upload and download both begin with AskLastUpdate,
 * whose answer lets OnLastUpdate ask the user before it queues the real transfer; OnBackupAnswer
 * then reports the result and, for a download, rebuilds the local blocks. m_uploading carries the
 * chosen direction from the click to the confirmation. The answers arrive through OnCloudResult,
 * told apart by message id.
 */
#include "dialogs/CloudSvcDlg.h"

#include <cwchar>

#include "app/CloudCalls.h"
#include "app/ZRCloudApp.h"
#include "controls/VKUIFunctions.h"
#include "dialogs/CloudDialogParts.h"
#include "dialogs/CloudTemplates.h"
#include "platform/codec.h"
#include "platform/crt.h"
#include "platform/format.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/quote/Block.h"
#include "sdk/ui/FixedMessages.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/JsonGetters.h"
#include "service/MemberText.h"
#include "thread/CloudResult.h"

namespace zrcloud {

namespace {

namespace Interface = Veko::Interface;

constexpr const wchar_t* CustomBlockMark = L"CUSTOM_BLOCK_ID_";
// Has to equal the number of characters in CustomBlockMark, since CustomBlocksBody cuts that many
// off an identity to get the plate id.
constexpr std::size_t CustomBlockMarkLength = 16;
// These ids travel with a request and return in the answer's wParam, where OnCloudResult and
// ErrorPrefix choose by them.
constexpr int kLastUpdate = 11, kDownload = 12, kUpload = 13;
constexpr COLORREF ChosenBlue = RGB(57, 119, 232);
constexpr COLORREF ButtonBorderGrey = RGB(166, 166, 166);
constexpr COLORREF WhiteColour = RGB(255, 255, 255);

Veko::Utility::Handle<Interface::BaseQuoteDataSvcI> QuoteData()
{
    return Veko::Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

// Decides which blocks belong to the backup: a block whose id lacks the mark is neither uploaded
// nor removed by a restore.
bool IsCustomBlockId(const std::wstring& id) { return id.find(CustomBlockMark) != std::wstring::npos; }

// Stands in for the content of a block without stocks, so that its "data" array is not empty. On a
// restore the empty marketid reads as 0, and the entry is added just if FindStock knows such a
// stock.
Json::Value EmptyInstrument()
{
    Json::Value entry(Json::objectValue);
    entry[L"code"] = L"";
    entry[L"marketid"] = L"";
    return entry;
}

std::wstring ErrorPrefix(int msgId)
{
    switch (msgId) {
    case kLastUpdate: return L"获取上次上传自选合约时间：";
    case kDownload: return L"下载自选合约：";
    case kUpload: return L"上传自选合约：";
    default: return {};
    }
}

}  // namespace

// Turns a run of 14 digits, four for the year and two for each further part, into a spaced date
// and time. A stamp that does not yield six numbers comes back unchanged. The usual result has 19
// characters, so the cut at 28 leaves it whole.
std::wstring BackupTimeText(const std::wstring& stamp)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (std::swscanf(stamp.c_str(), L"%4d%02d%02d%02d%02d%02d", &y, &mo, &d, &h, &mi, &s) != 6) return stamp;
    return platform::FormatW(L"%4d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s).substr(0, 28);
}

// Builds the upload as an array with one object per custom block. Without the quote service it is
// an empty array.
Json::Value CustomBlocksBody()
{
    Json::Value body(Json::arrayValue);
    const auto data = QuoteData();
    if (!data) return body;
    for (const std::wstring& id : data->GetCustomBlockIds()) {
        const auto block = data->FindBlock(id);
        if (!block) continue;
        const std::wstring identity = block->GetIdentity();
        if (!IsCustomBlockId(identity)) continue;
        Json::Value element(Json::objectValue);
        // "CUSTOM_BLOCK_ID_7" gives the plate id "7", and an identity that is just the mark gives
        // an empty one. RestoreCustomBlocks puts the mark back in front.
        element[L"plateid"] = identity.size() > CustomBlockMarkLength ? identity.substr(CustomBlockMarkLength) : L"";
        element[L"plateName"] = block->GetName();
        Json::Value instruments(Json::arrayValue);
        for (const Veko::STKPTR& stock : block->GetStocks()) {
            Json::Value entry(Json::objectValue);
            entry[L"code"] = stock.VKCode;
            entry[L"marketid"] = std::to_wstring(stock.MarketID);
            instruments.append(entry);
        }
        if (instruments.empty()) instruments.append(EmptyInstrument());
        element[L"data"] = instruments;
        body.append(element);
    }
    return body;
}

// The local blocks go only once the backup is seen to fit: a "data" of another shape would
// otherwise leave the user with no custom block at all.
bool RestoreCustomBlocks(const Json::Value& data, std::vector<std::wstring>& restored)
{
    // Emptied before the checks, so a refused backup leaves no ids from an earlier call.
    restored.clear();
    const auto quotes = QuoteData();
    // An empty array passes this test too; the local custom blocks are then removed and none are
    // created.
    if (!quotes || !(data.isArray() || data.isObject())) return false;
    for (const std::wstring& id : quotes->GetCustomBlockIds())
        if (IsCustomBlockId(id)) quotes->RemoveBlock(id);
    for (const Json::Value& element : data) {
        const std::wstring plate = MemberText(element, L"plateid");
        const std::wstring id = CustomBlockMark + plate;
        auto block = quotes->FindBlock(id);
        if (block) {
            // A block that already exists is emptied first, so its stocks come from this element
            // alone; it keeps the name it has.
            block->SetStocks({});
        } else {
            block = quotes->GetOrCreateBlock(id);
            // A block that cannot be created is skipped and does not appear in `restored`.
            if (!block) continue;
            block->SetCustomTitle();
            block->SetProperty(L"板块分类", L"自定义板块");
            block->SetProperty(L"BlockNo", plate);
            block->SetName(MemberText(element, L"plateName"));
        }
        const Json::Value instruments = JsonGetValue(element, L"data", Json::Value());
        // When "data" is neither an array nor an object, the block stays empty but still counts as
        // restored.
        if (instruments.isArray() || instruments.isObject()) {
            for (const Json::Value& entry : instruments) {
                const std::wstring code = MemberText(entry, L"code");
                // The market id was written as text and is turned back into a number here. A stock
                // the local quote data does not know is dropped, and a repeated one is added once.
                const auto stock = quotes->FindStock(_wtoi(MemberText(entry, L"marketid").c_str()), code, Json::Value());
                if (stock && !block->Contains(*stock)) block->AddStock(*stock);
            }
        }
        restored.push_back(id);
    }
    // Saving comes before LoadCustomBlocks, so that a reload finds the restored blocks already
    // stored. The message in between lists the restored ids in the order of the backup.
    quotes->SaveCustomBlocks();
    Json::Value payload(Json::objectValue);
    payload[L"BlockIDs"] = Json::Value(Json::arrayValue);
    for (const std::wstring& id : restored) payload[L"BlockIDs"].append(id);
    PostMsg58007104(std::move(payload));
    quotes->LoadCustomBlocks();
    return true;
}

BEGIN_MESSAGE_MAP(CCloudSvcDlg, CCustomCaptionDlg)
    ON_BN_CLICKED(IDC_SERVICE_UPLOAD, OnUploadClicked)
    ON_BN_CLICKED(IDC_SERVICE_DOWNLOAD, OnDownloadClicked)
    ON_BN_CLICKED(IDC_SERVICE_BIND, OnBindClicked)
    ON_BN_CLICKED(IDC_SERVICE_LOGOUT, OnLogoutClicked)
    ON_BN_CLICKED(IDC_SERVICE_PASSWORD, OnPasswordClicked)
    ON_MESSAGE(WM_CLOUD_HTTP_RESULT, OnCloudResult)
    ON_MESSAGE(WM_CLOUD_HTTP_PROGRESS, OnProgress)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CCloudSvcDlg::CCloudSvcDlg(CWnd* parent) : CCustomCaptionDlg(IDD_CLOUD_SERVICE, parent) { RegisterCloudTemplates(); }

INT_PTR CCloudSvcDlg::DoModal()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return CCustomCaptionDlg::DoModal();
}

BOOL CCloudSvcDlg::OnInitDialog()
{
    m_logout.SubclassDlgItem(IDC_SERVICE_LOGOUT, this);
    m_upload.SubclassDlgItem(IDC_SERVICE_UPLOAD, this);
    m_download.SubclassDlgItem(IDC_SERVICE_DOWNLOAD, this);
    m_account.SubclassDlgItem(IDC_SERVICE_ACCOUNT, this);
    m_password.SubclassDlgItem(IDC_SERVICE_PASSWORD, this);
    m_bind.SubclassDlgItem(IDC_SERVICE_BIND, this);
    m_status.SubclassDlgItem(IDC_SERVICE_STATUS, this);
    SetWindowText(L" 汀澜云服务");
    CCustomCaptionDlg::OnInitDialog();
    if (const auto cloud = Cloud()) {
        m_address = MemberText(cloud->GetCloudConfig(), L"CloudCustomerizedURL");
        m_account.SetWindowText(MemberText(cloud->GetLoginUser(), L"loginName").c_str());
    }
    LogSystem(L"云服务自定义地址：" + m_address);
    // The base class's size handler runs before the placeholders are measured below, so the
    // rectangles are read after any layout it does.
    CCustomCaptionDlg::OnSize(0, 0, 0);
    const std::pair<int, CSkinButton2Ex*> places[] = {
        { IDC_SERVICE_UPLOAD_PLACE, &m_upload }, { IDC_SERVICE_DOWNLOAD_PLACE, &m_download }, { IDC_SERVICE_BIND_PLACE, &m_bind }
    };
    for (const auto& [placeId, button] : places) {
        CRect place;
        if (CWnd* placeholder = GetDlgItem(placeId)) placeholder->GetWindowRect(&place);
        if (!button->GetSafeHwnd()) continue;
        CRect own;
        button->GetWindowRect(&own);
        // Keeps the button's designed rectangle as the picture area, relative to the placeholder
        // the button is about to fill. With the placeholder at (100,200) and the button at
        // (150,220)-(250,320), that is (50,20)-(150,120). Both rectangles must still be in screen
        // coordinates here, so ScreenToClient follows afterwards.
        button->m_rcPicture = RECT { own.left - place.left, own.top - place.top, own.right - place.left, own.bottom - place.top };
        ScreenToClient(&place);
        button->MoveWindow(&place, TRUE);
    }
    m_logout.SetFocus();
    // FALSE tells the dialog manager to leave the focus where SetFocus has just put it.
    return FALSE;
}

LRESULT CCloudSvcDlg::OnThemeChanged(UINT message, LPARAM lParam)
{
    CCustomCaptionDlg::OnThemeChanged(message, lParam);
    const std::pair<CSkinButton2Ex*, const wchar_t*> pictures[] = {
        { &m_upload, L"上传自选合约" }, { &m_download, L"下载自选合约" }, { &m_bind, L"绑定交易账号" }
    };
    for (const auto& [button, item] : pictures) {
        button->SetBgImageInfo(GetSkinImage(L"云服务", item), 3);
        button->SetFrameImage(GetSkinImage(L"云服务", L"云功能背景"), 3);
    }
    // Starts from the caption's own text colour, which the theme entry then replaces.
    COLORREF text = m_clrTitleText;
    GetThemeColor(text, L"主框架弹出式窗口标题栏文字颜色");
    for (CSkinButton2* button : { static_cast<CSkinButton2*>(&m_logout), static_cast<CSkinButton2*>(&m_password) })
        button->SetTextColor(text);
    LOGFONTW font {};
    const bool hasFont = ScaledThemeFont(font, L"登录界面选项文字字体", GetDpiScaleX());
    for (CSkinButton2Ex* button : { &m_upload, &m_download, &m_bind }) {
        button->SetTextColor(text);
        button->SetBGColor(WhiteColour, WhiteColour, WhiteColour);
        button->SetBorderColor(WhiteColour, ChosenBlue, ChosenBlue);
        // Without the theme font the buttons keep the one they had; their colours are set either
        // way.
        if (hasFont) button->SetFont(font, font, font);
    }
    for (CSkinButton2* button : { &m_logout, &m_password }) {
        if (hasFont) button->SetFont(font, font, font);
        button->SetBorderColor(ButtonBorderGrey, ButtonBorderGrey, ButtonBorderGrey);
    }
    return 1;
}

void CCloudSvcDlg::AskLastUpdate(bool upload)
{
    // Both directions use the same message id for this question, so the answer does not say which
    // button was pressed; OnLastUpdate reads it from here.
    m_uploading = upload;
    const auto cloud = Cloud();
    if (!cloud) return;
    Interface::CloudRequest request;
    request.method = 2;
    request.url = platform::WideToAnsi(m_address + L"//lastUpdate//info");
    request.headers = cloud->AddJsonHeaders(upload ? L"UploadCustomBlock" : L"DownloadCustomBlock");
    request.hwnd = WindowId(m_hWnd);
    request.msgId = kLastUpdate;
    cloud->AddRequest(request);
}

// Ends this dialog first and then asks for the next one, so the two do not stack. The base OnOK is
// called directly.
void CCloudSvcDlg::Leave(const wchar_t* instruction)
{
    CCustomCaptionDlg::OnOK();
    RunInstruction(instruction, true);
}

void CCloudSvcDlg::OnBindClicked() { Leave(L"PopCloudAccountMgrDlg"); }

void CCloudSvcDlg::OnPasswordClicked() { Leave(L"PopChangeCloudPwdDlg"); }

// Cancel is the default: a run that nobody answers keeps the login.
void CCloudSvcDlg::OnLogoutClicked()
{
    // Anything but an explicit OK, closing the box included, leaves the login as it is.
    if (MessageBoxW(m_hWnd, L"确定要退出云账号？", L"提醒", MB_OKCANCEL | MB_DEFBUTTON2) != IDOK) return;
    if (const auto cloud = Cloud()) {
        Json::Value options(Json::objectValue);
        options[L"DestroyMsgSession"] = false;
        options[L"UnsubscribePrivateMsg"] = true;
        cloud->Logout(options);
    }
    // The dialog closes after the confirmation even when the cloud service is not there to log out
    // from.
    CCustomCaptionDlg::OnOK();
}

LRESULT CCloudSvcDlg::OnCloudResult(WPARAM wParam, LPARAM lParam)
{
    // Takes ownership of the posted record, so it is freed on each return; the sender must have
    // allocated it with new.
    const std::unique_ptr<Json::Value> record(reinterpret_cast<Json::Value*>(lParam));
    if (!record) return 1;
    const int msgId = static_cast<int>(wParam);
    if (record->isObject() && record->isMember(L"Error")) {
        const std::wstring text = ErrorPrefix(msgId) + MemberText(*record, L"Error");
        MessageBoxW(m_hWnd, text.c_str(), L"错误", MB_OK);
        CZRCloudApp::LogHttpResponse(msgId, text);
        return 1;
    }
    const Json::Value reply = ParseJsonText(MemberText(*record, L"MsgContent"));
    // An answer under another id is dropped without a message.
    if (msgId == kLastUpdate) OnLastUpdate(reply);
    else if (msgId == kDownload || msgId == kUpload) OnBackupAnswer(msgId, reply);
    return 1;
}

void CCloudSvcDlg::OnLastUpdate(const Json::Value& reply)
{
    // An empty time means that no backup exists yet. An upload may still go ahead, with a
    // differently worded question, while a download has nothing to fetch and stops.
    const std::wstring time = MemberText(JsonGetValue(reply, L"data", Json::Value()), L"updatetime");
    std::wstring question;
    if (m_uploading) {
        question = !time.empty() ? L"您已于 " + time + L" 进行过备份，" + L"是否继续上传并覆盖已有的云自选？"
                                 : std::wstring(L"您尚未进行过备份，") + L"是否继续上传您的云自选？";
    } else {
        if (time.empty()) {
            VKUI_MsgBox(this, L"您尚未进行过备份，暂无可用自选。", L"提示", 0, MB_OKCANCEL | MB_DEFBUTTON2);
            return;
        }
        question = L"您已于 " + time + L" 进行过备份，" + L"是否继续下载并替换本地自选？";
    }
    // Cancel is the default: a run that nobody answers changes no block.
    if (VKUI_MsgBox(this, question.c_str(), L"提示", 0, MB_OKCANCEL | MB_DEFBUTTON2) != IDOK) return;
    const auto cloud = Cloud();
    if (!cloud) return;
    Interface::CloudRequest request;
    // Upload and download share this address; the method and, for an upload, the body make the
    // difference.
    request.url = platform::WideToAnsi(m_address + L"//optional//list");
    request.headers = cloud->AddJsonHeaders(L"DownloadCustomBlock");
    request.hwnd = WindowId(m_hWnd);
    if (m_uploading) {
        request.method = 3;
        request.msgId = kUpload;
        // The blocks are collected after the user has agreed, so the upload holds them as they are
        // at that moment. The JSON writer may end its text with a line feed, which the loop below
        // strips from the body.
        request.body = platform::WideToUtf8(CustomBlocksBody().toFastString());
        while (!request.body.empty() && request.body.back() == '\n') request.body.pop_back();
    } else {
        request.method = 2;
        request.msgId = kDownload;
    }
    cloud->AddRequest(request);
}

void CCloudSvcDlg::OnBackupAnswer(int msgId, const Json::Value& reply)
{
    const std::wstring code = MemberText(reply, L"retHead");
    // A retHead other than "0" is turned into text for the status line and the log, and the local
    // blocks stay untouched.
    if (code != L"0") {
        const std::wstring text = CloudResultText(code);
        m_status.SetWindowText(text.c_str());
        LogSystem(L"HTTP response,wParam=" + std::to_wstring(msgId) + L"," + text);
        return;
    }
    // The key is spelled "timstamp" in the reply and has to be read that way.
    const std::wstring time = BackupTimeText(MemberText(reply, L"timstamp"));
    std::wstring status;
    if (msgId == kUpload) {
        status = L"您已于 " + time + L" 将本地自选成功备份至云服务！";
    } else {
        std::vector<std::wstring> restored;
        // When the restore refuses the data, the status stays empty, and setting it below clears
        // the previous text.
        if (RestoreCustomBlocks(JsonGetValue(reply, L"data", Json::Value()), restored))
            status = L"您已于 " + time + L" 将云自选成功同步到本地！";
    }
    m_status.SetWindowText(status.c_str());
    Invalidate(TRUE);
}

std::wstring CCloudSvcDlg::StatusText() const
{
    CString text;
    if (m_status.GetSafeHwnd()) m_status.GetWindowText(text);
    return text.GetString();
}

std::wstring CCloudSvcDlg::AccountText() const
{
    CString text;
    if (m_account.GetSafeHwnd()) m_account.GetWindowText(text);
    return text.GetString();
}

HBRUSH CCloudSvcDlg::OnCtlColor(CDC* dc, CWnd* window, UINT type)
{
    // Just static controls take the dialog's background and caption text colour; other types are
    // left to the base class.
    if (type != CTLCOLOR_STATIC) return CCustomCaptionDlg::OnCtlColor(dc, window, type);
    dc->SetBkColor(m_clrBackground);
    dc->SetTextColor(m_clrTitleText);
    return m_brBackground;
}

}  // namespace zrcloud
