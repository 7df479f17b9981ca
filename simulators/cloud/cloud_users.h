// The cloud's accounts: phone numbers with passwords, the login tokens they get, the picture
// codes and the SMS codes of the certification forms.
//
// Logins: a right password gives a new token (and keeps the refresh token); a wrong one
// answers "1", and the third in a row "-1000", after which every login of that phone needs the
// digits of a picture ("verifyCode") and its id ("rand"), each picture good for one try. A
// password that begins with U+200B (its UTF-8 bytes) is the refresh token that follows it.
// Picture and SMS codes: `getCode` makes a picture; `registerByCode` checks one and keeps a
// fresh six-digit code for the phone, which `checkRegister` (a new account) and `changePwd` (a
// new password) take once.
//
// Passwords arrive as the form's bytes in the ANSI code page and are kept as UTF-8; nothing
// here is logged. Threads: any; one mutex guards everything.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/json/value.h"

namespace sim::cloud {

// U+200B ZERO WIDTH SPACE in UTF-8: the mark of a token login, and a fault of the answers.
inline constexpr std::string_view kZeroWidthSpace = "\xE2\x80\x8B";

struct CloudUser {
    std::string phone;     // the login name
    std::string userId;
    std::string token;     // empty: none live
    std::string rtoken;    // empty: none live
};

// PHONE:PASSWORD[:RTOKEN]; the password runs to the last colon only when a refresh token
// follows, which is a run of letters and digits.
struct UserEntry {
    std::string phone;
    std::string password;  // UTF-8
    std::string rtoken;
};
std::optional<UserEntry> ParseUserEntry(const std::string& text, std::string* why = nullptr);

// The flag and text of a certification answer ("returnFlag", and the member that carries the
// server's words), and the user when it logged in.
struct CertResult {
    std::string flag;
    std::string text;
    std::optional<CloudUser> user;
};

struct Picture {
    std::string id;
    std::string digits;
};

class CloudUsers {
public:
    static constexpr int kFailuresBeforePicture = 3;

    CloudUsers();

    // A new account, or a new password (and refresh token, when given) for a known phone.
    void Put(const UserEntry& entry);
    // `password` is the form's value (ANSI bytes); `verifyCode` and `rand` those of the picture.
    CertResult Login(const std::string& phone, const std::string& password, const std::string& verifyCode,
                     const std::string& rand);
    Picture NewPicture();
    // The digits of the last picture made; empty before the first.
    std::string LastPictureDigits() const;
    CertResult RequestSms(const std::string& phone, const std::string& code, const std::string& codeId);
    std::optional<std::string> SmsCode(const std::string& phone) const;
    // "0" with the new user id, "5" for a known phone, another flag with the reason.
    CertResult Register(const std::string& phone, const std::string& password, const std::string& otp);
    CertResult ChangePassword(const std::string& phone, const std::string& password, const std::string& otp);
    // The user whose live token and id these are.
    std::optional<CloudUser> ByToken(const std::string& token, const std::string& userId) const;
    std::optional<CloudUser> ById(const std::string& userId) const;
    // Every token and refresh token stops working.
    void ExpireTokens();
    // The users as the dump shows them: no password, token or code.
    Json::Value Dump() const;

private:
    struct Account {
        CloudUser user;
        std::string password;  // UTF-8
    };

    Account* Find(const std::string& phone);
    const Account* Find(const std::string& phone) const;
    std::string RandomHex(std::size_t length);
    std::string RandomDigits(std::size_t length);
    CertResult LoggedIn(Account& account);
    bool TakePicture(const std::string& rand, const std::string& digits);
    // Takes the phone's SMS code for a new password; the refusal when the code or the password
    // will not do.
    std::optional<CertResult> TakeSms(const std::string& phone, const std::string& otp, const std::string& password);

    mutable std::mutex m_lock;
    std::vector<Account> m_accounts;
    std::map<std::string, int> m_failures;       // phone -> wrong passwords in a row
    std::map<std::string, std::string> m_pictures;  // id -> digits, not yet tried
    std::string m_lastDigits;
    std::map<std::string, std::string> m_sms;    // phone -> code
    std::uint64_t m_nextPicture { 1 };
    std::uint64_t m_nextUser { 100001 };
    std::mt19937_64 m_random;
};

}  // namespace sim::cloud
