#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComponentFakes.h"
#include "platform/winuser.h"
#include "sdk/component/SearchUII.h"
#include "sdk/component/ServiceGetter.h"

namespace {

using Veko::Interface::SearchAnswerFn;
using Veko::Interface::SearchResult;
using Veko::Interface::SearchUII;
using Veko::Utility::Handle;

// Takes every key message and answers at once with one pick.
class InstantSearch : public Veko::Kernel::ServiceInterface, public SearchUII {
public:
    InstantSearch() : ServiceInterface(L"Veko.Platform.Service.SearchUIInterface", 1) {}

    std::vector<std::string> calls;

    int OnKeyMessage(HWND, MSG* message, POINT* corner, void* user, SearchAnswerFn answer) override
    {
        calls.push_back("OnKeyMessage " + std::to_string(message->wParam) + (corner ? " corner" : ""));
        answer(user, { { L"Search_Type", L"1" }, { L"Source", L"SearchUI" } });
        return 1;
    }
    void CloseSearch() override { calls.push_back("CloseSearch"); }
};

void Keep(void* user, const SearchResult& result) { *static_cast<SearchResult*>(user) = result; }

TEST(SearchUII, IsFoundUnderItsNameAndHandsThePickToTheCaller)
{
    // Not running: the getter caches nothing and looks up afresh each time.
    Handle<componenttest::FakeContainer> container(new componenttest::FakeContainer);
    Handle<componenttest::CountingAPIMgr> registry(new componenttest::CountingAPIMgr(*container));
    container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
    componenttest::ContainerGlobalScope scope(container.get());
    EXPECT_FALSE((Veko::Kernel::GetNamedService<SearchUII, L"SearchUIInterface">()));

    Handle<InstantSearch> search(new InstantSearch);
    registry->RegisterAPI(search);
    const auto found = Veko::Kernel::GetNamedService<SearchUII, L"SearchUIInterface">();
    ASSERT_TRUE(found);
    MSG message {};
    message.message = WM_CHAR;
    message.wParam = 'A';
    SearchResult picked;
    EXPECT_EQ(found->OnKeyMessage(HWND(), &message, nullptr, &picked, &Keep), 1);
    found->CloseSearch();
    EXPECT_EQ(search->calls, (std::vector<std::string> { "OnKeyMessage 65", "CloseSearch" }));
    EXPECT_EQ(picked.at(L"Search_Type"), L"1");
}

}  // namespace
