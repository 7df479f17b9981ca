// The trading desktop with the cloud simulator beside the quote and trade simulators and a cloud
// user the terminal remembers: it logs in by token at the start, as a run that ended logged in
// to the cloud left it. What the alarm cases need.
#pragma once

#include "trading_desktop.h"

namespace desktopcloud {

using namespace desktoptrading;

inline constexpr const char* Phone = "13800000001";
inline constexpr const char* Refresh = "Refresh7";

class CloudUserDesktop : public TradingDesktop {
protected:
    std::vector<std::string> QuoteArguments() const override
    {
        std::vector<std::string> arguments = TradingDesktop::QuoteArguments();
        for (const std::string& argument : { std::string("--cloud-port"), std::string("0"), std::string("--cloud-msg-port"),
                                             std::string("0"), std::string("--user"),
                                             std::string(Phone) + ":secret-1:" + Refresh })
            arguments.push_back(argument);
        return arguments;
    }

    void SetUp() override
    {
        TradingDesktop::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The store of a run that ended logged in to the cloud.
        const fs::path user = m_base / "userdata";
        fs::create_directories(user / "ZRCloud");
        std::ofstream(Root() / "Cfg" / "userpath.ini") << "[PATH]\r\nuserdatapath=" << user.string() << "\r\n";
        std::ofstream(user / "ZRCloud" / "CloudAccountInfo.json")
            << R"({"Users":[{"CloudBrokerID":"VKCLOUD","Accounts":[{"loginName":")" << Phone
            << R"(","userId":"100001","token":"","rtoken":")" << Refresh << R"("}]}],"LastLogin":{"CloudBrokerID":"VKCLOUD","loginName":")"
            << Phone << R"("},"AutoLogin":true})";
    }
};

}  // namespace desktopcloud
