/*
 * Checks how exceptions turn into text and how they are copied and thrown through a base
 * reference. Print builds the wide text from file, line, name and details, and what() gives the
 * same text in the ANSI code page. That narrow text is made on the first call and kept, so the
 * tests use one exception class that counts its renderings and another whose rendering fails.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/codec.h"
#include "sdk/core/Exception.h"

using namespace Veko::Utility;

namespace {

// Print is virtual, so a base reference still gives the text of the actual type.
std::wstring PrintOf(const Exception& e)
{
    std::wostringstream out;
    e.Print(out);
    return out.str();
}

// Counts how often it is rendered; its name may be set per test.
class CountingException : public Exception {
public:
    CountingException(std::atomic<int>& renders, std::wstring name)
        : Exception(L"a.cpp", 12)
        , m_renders(&renders)
        , m_name(std::move(name))
    {
    }
    std::wstring GetName() const override { return m_name; }
    void Print(std::wostream& out) const override
    {
        // Counted before the base class prints, so each attempt to render shows up, finished or
        // not.
        ++*m_renders;
        Exception::Print(out);
    }
    // The caller owns the result. Copying *this also copies the text that what() has kept in the
    // base class.
    Exception* Clone() const override { return new CountingException(*this); }
    // A throw expression uses the static type of its operand, so each class needs its own
    // override; inherited from a base class, this would throw a sliced base object.
    void Throw() const override { throw *this; }

private:
    // A pointer, so that copies and clones count into the same counter of the test.
    std::atomic<int>* m_renders;
    std::wstring m_name;
};

class FailingPrintException : public Exception {
public:
    void Print(std::wostream&) const override { throw std::runtime_error("cannot print"); }
};

}  // namespace

TEST(Exception, PrintsFileLineAndName)
{
    struct Case {
        std::shared_ptr<Exception> exception;
        std::wstring printed;
    };
    // The "file:line: " prefix needs both a file and a line above 0, so 0, -3 and a null file
    // leave only the name. An error code of 0 likewise drops the detail line. Timeouts are given
    // in microseconds: 1500000 prints as 1.5 seconds.
    const Case cases[] = {
        { std::make_shared<Exception>(L"a.cpp", 12), L"a.cpp:12: Veko::Exception" },
        { std::make_shared<Exception>(L"a.cpp", 0), L"Veko::Exception" },
        { std::make_shared<Exception>(L"a.cpp", -3), L"Veko::Exception" },
        { std::make_shared<Exception>(nullptr, 12), L"Veko::Exception" },
        { std::make_shared<Exception>(), L"Veko::Exception" },
        { std::make_shared<SyscallException>(nullptr, 0, 5), L"Veko::SyscallException:\nsyscall exception: 5" },
        { std::make_shared<SyscallException>(nullptr, 0, 0), L"Veko::SyscallException" },
        { std::make_shared<ThreadSyscallException>(L"t.cpp", 9, 1),
          L"t.cpp:9: Veko::ThreadSyscallException:\nsyscall exception: 1" },
        { std::make_shared<InvalidTimeoutException>(nullptr, 0, 1500000),
          L"Veko::InvalidTimeoutException:\ninvalid timeout: 1.5 seconds" },
        { std::make_shared<NullHandleException>(), L"Veko::NullHandleException" },
        { std::make_shared<AESEncryptException>(), L"Veko::AESEncryptException" },
        { std::make_shared<AESDecryptException>(), L"Veko::AESDecryptException" },
        { std::make_shared<ThreadLockedException>(), L"Veko::ThreadLockedException" },
        { std::make_shared<ThreadStartedException>(), L"Veko::ThreadStartedException" },
        { std::make_shared<ThreadNotStartedException>(), L"Veko::ThreadNotStartedException" },
        { std::make_shared<BadThreadControlException>(), L"Veko::BadThreadControlException" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintOf(*c.exception), c.printed);
        EXPECT_STREQ(c.exception->what(), platform::WideToAnsi(c.printed).c_str());
    }
}

TEST(Exception, CloneAndThrowKeepTheMostDerivedType)
{
    const ThreadSyscallException original(L"t.cpp", 9, 11);
    std::unique_ptr<Exception> clone(original.Clone());
    EXPECT_NE(dynamic_cast<ThreadSyscallException*>(clone.get()), nullptr);
    EXPECT_EQ(PrintOf(*clone), PrintOf(original));

    // Through the base reference only the virtual Throw can bring back the derived type; a plain
    // throw of asBase would lose it.
    const Exception& asBase = original;
    EXPECT_THROW(asBase.Throw(), ThreadSyscallException);
    try {
        asBase.Throw();
    } catch (const std::exception& e) {  // reachable through the standard interface
        EXPECT_STREQ(e.what(), "t.cpp:9: Veko::ThreadSyscallException:\nsyscall exception: 11");
    }
}

TEST(Exception, WhatRendersOnceAndCopiesKeepTheText)
{
    std::atomic<int> renders { 0 };
    CountingException e(renders, L"Veko::Exception");
    const std::string first = e.what();
    EXPECT_EQ(first, "a.cpp:12: Veko::Exception");
    EXPECT_STREQ(e.what(), first.c_str());
    EXPECT_EQ(renders, 1);

    // The text was rendered before the copies are made, so clone and copy must take it over and
    // the count stays at 1.
    std::unique_ptr<Exception> clone(e.Clone());
    EXPECT_STREQ(clone->what(), first.c_str());
    const CountingException copy(e);
    EXPECT_STREQ(copy.what(), first.c_str());
    EXPECT_EQ(renders, 1);
}

TEST(Exception, WhatRendersOnceWhenThreadsRace)
{
    std::atomic<int> renders { 0 };
    CountingException e(renders, L"Veko::Exception");
    std::vector<std::thread> threads;
    // No call to what() comes before the threads start, so any of the four may be the one that
    // renders. The others must wait for the finished text and not render it again or read a
    // partial one.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&e] { EXPECT_STREQ(e.what(), "a.cpp:12: Veko::Exception"); });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(renders, 1);
}

TEST(Exception, WhatIsInTheAnsiCodePage)
{
    std::atomic<int> renders { 0 };
    // Characters outside ASCII show the conversion: the same text in another encoding would have
    // different bytes.
    CountingException e(renders, L"错误");
    EXPECT_EQ(std::string(e.what()), "a.cpp:12: " + platform::WideToGbk(L"错误"));
}

TEST(Exception, WhatNeverThrows)
{
    FailingPrintException e;
    // Starts as null, so the check below can tell that what() returned a real string after Print
    // threw.
    const char* text = nullptr;
    EXPECT_NO_THROW(text = e.what());
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "");
}
