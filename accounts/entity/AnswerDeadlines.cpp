// The answers a broker account awaits: every request the library was given is noted with the
// time it went, its answer crosses it off, and one that stays out past AnswerTimeout fails the
// link as a lost connection does, so that the user sees "Failed" and can log in again instead
// of trading on an account that has stopped hearing from its broker. A send the library could
// not make on a logged-in link fails it the same way.
#include <utility>

#include "common/AccountLog.h"
#include "entity/BaseEntityAccount.h"
#include "entity/books/BookRecords.h"
#include "platform/crt.h"

namespace Veko::Account {

namespace {

constexpr int DeadlineLinkError = 57003;
constexpr int DeadlineFreeFunction = 10100;
// Answers that came before their send was noted, kept to cross off that note.
constexpr std::size_t MaxAnswersBeforeNote = 256;

Json::Value DeadlineLinkErrorAnswer(const std::wstring& why)
{
    Json::Value header(Json::objectValue);
    header[L"1"] = L"-1";
    header[L"2"] = why;
    header[L"3"] = std::to_wstring(DeadlineLinkError);
    header[L"6"] = L"0";
    header[L"7"] = L"0";
    Json::Value answer(Json::arrayValue);
    answer.append(std::move(header));
    return answer;
}

}  // namespace

void BaseEntityAccount::AnswerWatch::OnRequestSent(int functionNo, const Json::Value& result)
{
    const std::wstring code = FieldText(result, L"1");
    const std::wstring number = FieldText(result, L"5");
    if (!code.empty() && _wtoi(code.c_str()) >= 0) {
        // The platform information is told, not asked: nothing waits for its answer.
        if (number.empty() || functionNo == DeadlineFreeFunction) return;
        std::lock_guard guard(m_owner.awaitLock);
        if (m_owner.earlyAnswers.erase(number)) return;
        m_owner.awaitedAnswers.emplace(number, std::chrono::steady_clock::now());
        return;
    }
    // The user's lock is held here: the link fails on the centre, once.
    if (!m_owner.loggedIn.exchange(false)) return;
    WriteDetailLine(30, L"BaseEntityAccount::SendRequest failed,nFunNo=" + std::to_wstring(functionNo),
                    result.toFastString());
    m_owner.PostRawPush(DeadlineLinkErrorAnswer(L"交易请求发送失败，与交易服务器的连接已断开"));
}

void BaseEntityAccount::NoteAnswerCame(const std::wstring& number)
{
    std::lock_guard guard(awaitLock);
    if (awaitedAnswers.erase(number)) return;
    if (earlyAnswers.size() >= MaxAnswersBeforeNote) earlyAnswers.erase(earlyAnswers.begin());
    earlyAnswers.insert(number);
}

void BaseEntityAccount::ForgetAwaitedAnswers()
{
    std::lock_guard guard(awaitLock);
    awaitedAnswers.clear();
    earlyAnswers.clear();
}

void BaseEntityAccount::CheckAnswerDeadlines()
{
    const auto limit = std::chrono::milliseconds(std::max(AnswerTimeout.load(), 1));
    const auto now = std::chrono::steady_clock::now();
    std::wstring late;
    {
        std::lock_guard guard(awaitLock);
        for (const auto& [number, sent] : awaitedAnswers)
            if (now - sent > limit) {
                late = number;
                break;
            }
    }
    if (late.empty()) return;
    WriteDetailLine(30, L"BaseEntityAccount::CheckAnswerDeadlines,late request=" + late, std::wstring());
    FailLink(L"交易服务器应答超时");
}

void BaseEntityAccount::FailLink(const std::wstring& why)
{
    ForgetAwaitedAnswers();
    if (!loggedIn.exchange(false)) return;
    STEPRequestCallBack(DeadlineLinkErrorAnswer(why));
}

}  // namespace Veko::Account
