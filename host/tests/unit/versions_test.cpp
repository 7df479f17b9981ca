/*
 * Checks version comparison through a table of pairs, then the component check built on such
 * minimums. The second test writes versions into a container's data tree, runs the check on it and
 * reads the error flag back from the same tree.
 */
#include <gtest/gtest.h>

#include "VersionCheck.h"
#include "kernel/Container.h"
#include "platform/codec.h"

using Veko::Host::CheckComponentVersions;
using Veko::Host::CompareVersions;

TEST(HostVersions, FourPartsCompareAsNumbersOthersAsText)
{
    struct Case {
        const wchar_t* actual;
        const wchar_t* minimum;
        int sign;
    };
    const Case cases[] = {
        { L"1.4.6.9", L"1.4.7.0", -1 },
        { L"1.4.10.0", L"1.4.7.0", 1 },
        { L"1.4.7.0", L"1.4.7.0", 0 },
        { L"1.4.7", L"1.4.7.0", -1 },
        { L"", L"1.0.2.0", -1 },
        { L"1.x.7.0", L"1.0.7.0", 0 },
        { L"1.4b.7.0", L"1.4.7.0", 0 },
        { L"2.0.0.0.1", L"1.0.5.0", 1 },
    };
    for (const Case& c : cases) {
        const int result = CompareVersions(c.actual, c.minimum);
        // Reduces the result to -1, 0 or 1, since only its sign is tested.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << platform::WideToUtf8(c.actual);
    }
}

TEST(HostVersions, FirstComponentBelowItsMinimumSetsTheError)
{
    struct Case {
        const wchar_t* accounts;
        bool error;
    };
    const Case cases[] = {
        { L"1.4.6.9", true },
        { L"1.4.10.0", false },
        { L"1.4.7", true },
        { nullptr, true },
    };
    for (const Case& c : cases) {
        // A new container per case keeps a flag set by one case out of the next.
        Veko::Utility::Handle<Veko::Kernel::Container> container(new Veko::Kernel::Container);
        container->SetJPathValue(L"jpath://KRLT/Veko/System/Components/VekoQuote/Version", Json::Value(L"1.0.5.0"));
        container->SetJPathValue(L"jpath://KRLT/Veko/System/Components/LogSvc/Version", Json::Value(L"1.0.2.0"));
        // With nullptr the address stays unset, and a component without a version has to count as
        // an error.
        if (c.accounts) {
            container->SetJPathValue(L"jpath://KRLT/Veko/System/Components/EAccountMgr/Version", Json::Value(c.accounts));
        }
        EXPECT_EQ(CheckComponentVersions(*container), c.error);
        const Json::Value flag = container->GetJPathValue(L"jpath://KRLT/Veko/System/VersionError", Json::Value());
        EXPECT_EQ(flag.isString() && flag.asString() == L"1", c.error) << (c.accounts ? platform::WideToUtf8(c.accounts) : "none");
    }
}
