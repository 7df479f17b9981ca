/*
 * Edits the mail settings used for indicator notifications and can send a test mail with the
 * values on screen. One table of control ids and keys drives loading, enabling, resetting and
 * saving, so a field added there takes part in all four. Loading opens the stored password and
 * saving seals it again. OnOK works on a copy of the options tree and hands it back only if
 * something differs.
 */
#include "settings/pages/DlgSettingEmail.h"

#include "platform/afx/afxdlgs.h"
#include "sdk/codec/ProtectedText.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/net/SmtpClient.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextFormat.h"
#include "settings/dialog/PageControls.h"
#include "settings/pages/SettingsOptions.h"
#include "settings/shell/SettingsTemplates.h"

namespace zrconfig {

namespace {

constexpr const wchar_t* MailKey = L"指标电邮设置";
constexpr const wchar_t* EnabledKey = L"启用";
constexpr const wchar_t* PortKey = L"SMTP服务器端口";
constexpr const wchar_t* PasswordKey = L"电邮账号密码";
constexpr const wchar_t* PlainLoginKey = L"允许明文登录";
constexpr const wchar_t* ShownPort = L"25";
constexpr int HighestPort = 65535;

struct MailField {
    int id;
    const wchar_t* key;
};

// The keys are later compared by address, not by text. The port and password rows must therefore
// use the named constants; a second literal with the same wording might not match.
constexpr MailField MailFields[] = {
    { CDlgSettingEmail::ServerField, L"SMTP服务器地址" },
    { CDlgSettingEmail::PortField, PortKey },
    { CDlgSettingEmail::AccountField, L"电邮登录账号" },
    { CDlgSettingEmail::PasswordField, PasswordKey },
    { CDlgSettingEmail::SenderField, L"发件人邮箱" },
    { CDlgSettingEmail::RecipientField, L"收件人邮箱" },
};

// The stored text of a field: the password opened, the port with the default given.
std::wstring StoredText(const Json::Value& mail, const MailField& field, const wchar_t* portDefault)
{
    // The default applies to the port alone. The caller chooses it, because loading wants a value
    // to show and saving wants to know whether one is stored.
    const std::wstring text = JsonGetWString(mail, field.key, field.key == PortKey ? portDefault : L"");
    return field.key == PasswordKey ? Veko::Utility::UnprotectText(text) : text;
}

Json::Value MailSettings(const Json::Value& tree) { return JsonGetValue(QuoteSection(tree), MailKey, Json::Value()); }

std::string Ansi(const std::wstring& text) { return WideToAnsi(text.c_str()); }

}  // namespace

platform::DialogTemplate CDlgSettingEmail::Template()
{
    constexpr DWORD Visible = WS_CHILD | WS_VISIBLE;
    constexpr DWORD Field = Visible | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
    platform::DialogTemplate t = ChildTemplate(TemplateId, 327, 270);
    t.Control(EnableBox, L"Button", L"启用指标邮件通知（SENDMAIL指标函数）", Visible | WS_TABSTOP | BS_AUTOCHECKBOX, 8, 8,
              200, 10);
    t.Control(12073, L"Static", L"SMTP服务器地址", Visible, 8, 29, 64, 8);
    t.Control(ServerField, L"Edit", L"", Field, 76, 26, 130, 12);
    t.Control(12083, L"Static", L"如：smtp.qq.com", Visible, 212, 29, 100, 8);
    t.Control(12081, L"Static", L"SMTP服务器端口", Visible, 8, 47, 64, 8);
    t.Control(PortField, L"Edit", L"", Field, 76, 44, 130, 12);
    t.Control(12084, L"Static", L"如：25", Visible, 212, 47, 100, 8);
    t.Control(12074, L"Static", L"电邮登录账号", Visible, 8, 65, 64, 8);
    t.Control(AccountField, L"Edit", L"", Field, 76, 62, 130, 12);
    t.Control(12075, L"Static", L"电邮账号密码", Visible, 8, 83, 64, 8);
    t.Control(PasswordField, L"Edit", L"", Field | ES_PASSWORD, 76, 80, 130, 12);
    t.Control(12082, L"Static", L"qq邮箱需要使用授权码", Visible, 212, 83, 100, 8);
    // The sender row is created without WS_VISIBLE and shares its position with the recipient row
    // below. Its text is still loaded and saved through the table, so a stored sender survives an
    // edit of the other fields.
    t.Control(12076, L"Static", L"发件人邮箱", WS_CHILD, 8, 101, 64, 8);
    t.Control(SenderField, L"Edit", L"", WS_CHILD | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 76, 98, 130, 12);
    t.Control(12077, L"Static", L"收件人邮箱", Visible, 8, 101, 64, 8);
    t.Control(RecipientField, L"Edit", L"", Field, 76, 98, 130, 12);
    t.Control(TestButton, L"Button", L"发送测试邮件", Visible | WS_TABSTOP, 76, 120, 70, 14);
    return t;
}

BOOL CDlgSettingEmail::OnInitDialog()
{
    CSettingsPage::OnInitDialog();
    const auto options = OptionService();
    if (!options) return TRUE;
    {
        // The inner block releases the held reference before the controls are enabled. If there is
        // no tree, the null value makes each field fall back to its default.
        const auto held = options->GetOptionDataRef(Json::Value(false));
        const Json::Value mail = held && held->GetValue() ? MailSettings(*held->GetValue()) : Json::Value();
        for (const MailField& field : MailFields) SetFieldText(*this, field.id, StoredText(mail, field, ShownPort));
        SetChecked(*this, EnableBox, JsonGetBool(mail, EnabledKey, false));
    }
    // This has to follow the loading of the check box, whose state decides which fields are
    // enabled.
    EnableFields();
    return TRUE;
}

void CDlgSettingEmail::EnableFields()
{
    const bool enabled = Checked(*this, EnableBox);
    for (const MailField& field : MailFields) EnableControl(*this, field.id, enabled);
    EnableControl(*this, TestButton, enabled);
}

BOOL CDlgSettingEmail::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A zero lParam means that the command came from a menu or accelerator and not from a control,
    // so the base class handles it.
    if (!lParam || HIWORD(wParam) != BN_CLICKED) return CSettingsPage::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case EnableBox: EnableFields(); return TRUE;
    case TestButton: SendTestMail(); return TRUE;
    default: return CSettingsPage::OnCommand(wParam, lParam);
    }
}

const wchar_t* CDlgSettingEmail::ResultText(int result)
{
    switch (result) {
    case SmtpClient::Sent: return L"邮件已投递！请注意查收!";
    case SmtpClient::NetworkFailure: return L"错误1: 由于网络不畅通，发送失败!";
    case SmtpClient::UserRejected: return L"错误2: 用户名错误,请核对!";
    case SmtpClient::PasswordRejected: return L"错误3: 用户密码错误，请核对!";
    case SmtpClient::AttachmentMissing: return L"错误4: 请检查附件目录是否正确，以及文件是否存在!";
    // A result without a text gives null, and SendTestMail then shows no message.
    default: return nullptr;
    }
}

// With the values on screen. A port outside 1 to 65535 is a network failure without a
// connection: a larger number would wrap into another port.
void CDlgSettingEmail::SendTestMail()
{
    const int port = WStringToInt(FieldText(*this, PortField));
    int result = SmtpClient::NetworkFailure;
    if (port >= 1 && port <= HighestPort) {
        SmtpClientOptions transport;
        // The plain login permission has no control on this page, so it is read from the stored
        // options while the rest comes from the fields.
        transport.allowPlainLogin = JsonGetBool(MailSettings(WorkingOptions()), PlainLoginKey, false);
        SmtpClient client(port, Ansi(FieldText(*this, ServerField)), Ansi(FieldText(*this, AccountField)),
                          Ansi(FieldText(*this, PasswordField)), Ansi(FieldText(*this, RecipientField)),
                          Ansi(L"指标公式预警测试"), Ansi(L"Hello! "), transport);
        result = client.Send();
        // The connection is closed whatever Send returned, before the message box holds up this
        // function.
        client.Close();
    }
    if (const wchar_t* text = ResultText(result)) AfxMessageBox(text);
}

void CDlgSettingEmail::RestoreDefaults()
{
    // The default section only acts as a gate here: without it the page is left alone. The values
    // written are fixed ones, port 25 and blanks for the rest.
    if (DefaultQuoteSection().isNull()) return;
    for (const MailField& field : MailFields) SetFieldText(*this, field.id, field.key == PortKey ? ShownPort : L"");
    SetChecked(*this, EnableBox, false);
    EnableFields();
}

void CDlgSettingEmail::OnOK()
{
    if (!OptionService()) return;
    Json::Value tree = WorkingOptions();
    if (!SectionWritable(tree)) return;
    Json::Value section = QuoteSection(tree);
    Json::Value mail = JsonGetValue(section, MailKey, Json::Value());
    // Writing by key needs a null or an object. A stored value of some other kind is replaced by
    // an empty object, and its old content is dropped.
    if (!mail.isNull() && !mail.isObject()) mail = Json::Value(Json::objectValue);
    bool changed = false;
    const bool enabled = Checked(*this, EnableBox);
    // A missing entry counts as false, so an unchecked box adds nothing to a section that has no
    // entry yet.
    if (enabled != JsonGetBool(mail, EnabledKey, false)) {
        mail[EnabledKey] = enabled;
        changed = true;
    }
    for (const MailField& field : MailFields) {
        const std::wstring text = FieldText(*this, field.id);
        // The port default is empty here, unlike in OnInitDialog. With no port stored the page
        // shows 25, "25" differs from "", and the save writes it. The password is compared in
        // opened form, so an untouched one is not sealed again.
        if (text == StoredText(mail, field, L"")) continue;
        if (field.key != PasswordKey) {
            mail[field.key] = text;
        } else {
            // An empty result counts as a failure only when there was something to seal, so
            // clearing the field still replaces the stored password.
            const std::wstring sealed = Veko::Utility::ProtectText(text);
            // Never stored in clear: a password that cannot be sealed keeps the stored one.
            if (sealed.empty() && !text.empty()) continue;
            mail[field.key] = sealed;
        }
        changed = true;
    }
    // Without a difference the options are not stored at all.
    if (!changed) return;
    section[MailKey] = std::move(mail);
    PutQuoteSection(tree, std::move(section));
    StoreChangedOptions(tree);
}

}  // namespace zrconfig
