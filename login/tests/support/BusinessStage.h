// The post-login work's test stage: the login stage with the component object, the fakes of
// BusinessFakes.h entered in the registry, a shared data unit "MemDataTree", and a window of
// the test thread that receives the reports. A run is made on the test thread (the work only
// reads the login thread's fields and run flag), or on a started login thread.
#pragma once

#include <string>
#include <vector>

#include "BusinessFakes.h"
#include "ReportTexts.h"
#include "component/ThisComponent.h"
#include "sdk/data/JsonDataUnit.h"
#include "service/LoginBusiness.h"
#include "service/LoginMessages.h"
#include "service/LoginThreads.h"

namespace logintest {

class BusinessStage : public LoginStage {
protected:
    BusinessStage()
    {
        AddCentres();
        Add(sessions);
        sessions->sessions.push_back(session);
        sessions->defaultSession = session;
        Add(data);
        Add(options);
        Add(traces);
        Add(globals);
        Add(subscriptions);
        Json::Value tree(Json::objectValue);
        tree[L"Internal.Session.VStock"] = L"V1";
        memDataTree = Handle<Veko::Utility::JsonDataUnit>(new Veko::Utility::JsonDataUnit(tree));
        container->RegisterService(L"MemDataTree", memDataTree);
    }
    ~BusinessStage() override { component->Stop(); }

    bool Run(bool relogin = false, bool offline = false)
    {
        const Handle<Veko::Login::LoginThread> thread(new Veko::Login::LoginThread(window.Handle(), relogin, offline));
        return Veko::Login::RunLoginBusiness(*thread);
    }

    // What reached the window since the last call (ReportReader).
    std::vector<std::wstring> Reports() { return m_reports.Take(); }
    // The progress steps only, without their arguments.
    static std::vector<int> StepsOf(const std::vector<std::wstring>& reports)
    {
        std::vector<int> steps;
        for (const std::wstring& r : reports)
            if (!r.empty() && std::iswdigit(r[0])) steps.push_back(std::stoi(r));
        return steps;
    }
    // The names of the 10000104 posts, in order.
    std::vector<std::wstring> LoginSteps()
    {
        std::vector<std::wstring> steps;
        for (const Posted& p : normal->Of(Veko::Login::MsgLoginStep)) steps.push_back(p.payload[L"Step"].asString());
        return steps;
    }
    // The lines of module "LoginThread", tag 1, as "<level> <text>".
    std::vector<std::wstring> Lines(const std::wstring& module = L"LoginThread", int tag = 1)
    {
        std::vector<std::wstring> lines;
        const std::wstring head = L"1000 ";
        for (const std::wstring& line : logger.lines) {
            const auto level = line.find(L' ', head.size());
            const std::wstring rest = line.substr(level + 1);
            const std::wstring marker = std::to_wstring(tag) + L" " + module + L" ";
            if (rest.starts_with(marker)) lines.push_back(line.substr(head.size(), level - head.size()) + L" " + rest.substr(marker.size()));
        }
        return lines;
    }
    std::size_t HPPosts(std::uint32_t msgId)
    {
        std::size_t n = 0;
        for (const auto& call : highPerformance->calls) n += call.operation == "PostAsync" && call.msgId == msgId ? 1 : 0;
        return n;
    }

    Journal journal;
    Handle<BusinessSession> session { new BusinessSession(journal) };
    Handle<FakeBaseData> data { new FakeBaseData(journal) };
    Handle<FakeOptions> options { new FakeOptions(journal) };
    Handle<TraceLog> traces { new TraceLog };
    Handle<FakeGlobalOptions> globals { new FakeGlobalOptions };
    Handle<FakeSubscriptions> subscriptions { new FakeSubscriptions(journal) };
    Handle<Veko::Utility::JsonDataUnit> memDataTree;
    Handle<Veko::Login::ThisComponent> component { new Veko::Login::ThisComponent(Handle<Veko::Interface::ContainerI>(container.get())) };
    ReportWindow window;

private:
    ReportReader m_reports { window, *container };
};

}  // namespace logintest
