#include "cloud/cloud_users.h"

#include <algorithm>
#include <cctype>

#include "platform/codec.h"
#include "push/json_text.h"

namespace sim::cloud {
namespace {

constexpr std::size_t kTokenLength = 32;
constexpr std::size_t kPictureDigits = 4;
constexpr std::size_t kSmsDigits = 6;
// Pictures asked for and never tried are forgotten beyond this many.
constexpr std::size_t kPicturesKept = 256;

bool IsAlnumText(const std::string& text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

std::string Utf8OfAnsi(const std::string& ansi)
{
    return platform::WideToUtf8(platform::AnsiToWide(ansi));
}

CertResult Refused(std::string flag, std::string text)
{
    return { std::move(flag), std::move(text), std::nullopt };
}

}  // namespace

std::optional<UserEntry> ParseUserEntry(const std::string& text, std::string* why)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) {
        if (why)
            *why = "a user is PHONE:PASSWORD[:RTOKEN]";
        return std::nullopt;
    }
    UserEntry entry { text.substr(0, colon), text.substr(colon + 1), {} };
    const std::size_t last = entry.password.rfind(':');
    if (last != std::string::npos && last > 0 && IsAlnumText(entry.password.substr(last + 1))) {
        entry.rtoken = entry.password.substr(last + 1);
        entry.password.resize(last);
    }
    return entry;
}

CloudUsers::CloudUsers() : m_random(std::random_device {}()) {}

CloudUsers::Account* CloudUsers::Find(const std::string& phone)
{
    const auto it = std::find_if(m_accounts.begin(), m_accounts.end(),
                                 [&](const Account& a) { return a.user.phone == phone; });
    return it == m_accounts.end() ? nullptr : &*it;
}

const CloudUsers::Account* CloudUsers::Find(const std::string& phone) const
{
    return const_cast<CloudUsers*>(this)->Find(phone);
}

std::string CloudUsers::RandomHex(std::size_t length)
{
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
        text.push_back(kHex[m_random() % 16]);
    return text;
}

std::string CloudUsers::RandomDigits(std::size_t length)
{
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
        text.push_back(char('0' + m_random() % 10));
    return text;
}

void CloudUsers::Put(const UserEntry& entry)
{
    std::lock_guard guard(m_lock);
    Account* account = Find(entry.phone);
    if (!account) {
        m_accounts.push_back({ { entry.phone, std::to_string(m_nextUser++), {}, {} }, {} });
        account = &m_accounts.back();
    }
    account->password = entry.password;
    if (!entry.rtoken.empty())
        account->user.rtoken = entry.rtoken;
    m_failures.erase(entry.phone);
}

CertResult CloudUsers::LoggedIn(Account& account)
{
    account.user.token = RandomHex(kTokenLength);
    if (account.user.rtoken.empty())
        account.user.rtoken = RandomHex(kTokenLength);
    m_failures.erase(account.user.phone);
    return { "0", account.user.phone, account.user };
}

bool CloudUsers::TakePicture(const std::string& rand, const std::string& digits)
{
    const auto it = m_pictures.find(rand);
    if (it == m_pictures.end())
        return false;
    const bool right = !digits.empty() && it->second == digits;
    m_pictures.erase(it);
    return right;
}

CertResult CloudUsers::Login(const std::string& phone, const std::string& password, const std::string& verifyCode,
                             const std::string& rand)
{
    std::lock_guard guard(m_lock);
    Account* account = Find(phone);
    if (password.starts_with(kZeroWidthSpace)) {
        const std::string rtoken = password.substr(kZeroWidthSpace.size());
        if (!account || account->user.rtoken.empty() || rtoken != account->user.rtoken)
            return Refused("1", "登录已失效，请重新登录");
        return LoggedIn(*account);
    }
    int& failures = m_failures[phone];
    if (failures >= kFailuresBeforePicture && !TakePicture(rand, verifyCode))
        return Refused("-1000", "图形验证码错误");
    if (!account || account->password != Utf8OfAnsi(password)) {
        ++failures;
        return failures >= kFailuresBeforePicture ? Refused("-1000", "账号或密码错误，请输入图形验证码")
                                                  : Refused("1", "账号或密码错误");
    }
    return LoggedIn(*account);
}

Picture CloudUsers::NewPicture()
{
    std::lock_guard guard(m_lock);
    Picture picture { std::to_string(m_nextPicture++), RandomDigits(kPictureDigits) };
    m_pictures[picture.id] = picture.digits;
    while (m_pictures.size() > kPicturesKept)
        m_pictures.erase(m_pictures.begin());
    m_lastDigits = picture.digits;
    return picture;
}

std::string CloudUsers::LastPictureDigits() const
{
    std::lock_guard guard(m_lock);
    return m_lastDigits;
}

CertResult CloudUsers::RequestSms(const std::string& phone, const std::string& code, const std::string& codeId)
{
    std::lock_guard guard(m_lock);
    if (phone.empty())
        return Refused("1", "请输入手机号码");
    if (!TakePicture(codeId, code))
        return Refused("1", "图形验证码错误");
    m_sms[phone] = RandomDigits(kSmsDigits);
    return Refused("0", "验证码已发送");
}

std::optional<std::string> CloudUsers::SmsCode(const std::string& phone) const
{
    std::lock_guard guard(m_lock);
    const auto it = m_sms.find(phone);
    if (it == m_sms.end())
        return std::nullopt;
    return it->second;
}

std::optional<CertResult> CloudUsers::TakeSms(const std::string& phone, const std::string& otp,
                                             const std::string& password)
{
    const auto sms = m_sms.find(phone);
    if (sms == m_sms.end() || otp.empty() || sms->second != otp)
        return Refused("1", "短信验证码错误");
    if (password.empty())
        return Refused("1", "请设置登录密码");
    m_sms.erase(sms);
    return std::nullopt;
}

CertResult CloudUsers::Register(const std::string& phone, const std::string& password, const std::string& otp)
{
    std::lock_guard guard(m_lock);
    if (Find(phone))
        return Refused("5", "该手机号已注册");
    if (auto refused = TakeSms(phone, otp, password))
        return *refused;
    m_accounts.push_back({ { phone, std::to_string(m_nextUser++), {}, {} }, Utf8OfAnsi(password) });
    return { "0", m_accounts.back().user.userId, std::nullopt };
}

CertResult CloudUsers::ChangePassword(const std::string& phone, const std::string& password, const std::string& otp)
{
    std::lock_guard guard(m_lock);
    Account* account = Find(phone);
    if (!account)
        return Refused("1", "该手机号尚未注册");
    if (auto refused = TakeSms(phone, otp, password))
        return *refused;
    account->password = Utf8OfAnsi(password);
    m_failures.erase(phone);
    return Refused("0", "密码重置成功");
}

std::optional<CloudUser> CloudUsers::ByToken(const std::string& token, const std::string& userId) const
{
    if (token.empty() || userId.empty())
        return std::nullopt;
    std::lock_guard guard(m_lock);
    for (const Account& a : m_accounts)
        if (a.user.userId == userId && a.user.token == token)
            return a.user;
    return std::nullopt;
}

std::optional<CloudUser> CloudUsers::ById(const std::string& userId) const
{
    std::lock_guard guard(m_lock);
    for (const Account& a : m_accounts)
        if (a.user.userId == userId)
            return a.user;
    return std::nullopt;
}

void CloudUsers::ExpireTokens()
{
    std::lock_guard guard(m_lock);
    for (Account& a : m_accounts) {
        a.user.token.clear();
        a.user.rtoken.clear();
    }
}

Json::Value CloudUsers::Dump() const
{
    std::lock_guard guard(m_lock);
    Json::Value users(Json::arrayValue);
    for (const Account& a : m_accounts) {
        Json::Value user(Json::objectValue);
        user[L"phone"] = FromUtf8(a.user.phone);
        user[L"userId"] = FromUtf8(a.user.userId);
        user[L"loggedIn"] = !a.user.token.empty();
        user[L"tokenLogin"] = !a.user.rtoken.empty();
        const auto failures = m_failures.find(a.user.phone);
        user[L"failures"] = failures == m_failures.end() ? 0 : failures->second;
        users.append(user);
    }
    return users;
}

}  // namespace sim::cloud
