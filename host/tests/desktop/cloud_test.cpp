// The cloud account from the desktop, by real X input only, on the trading kit with the cloud
// server beside the quote simulator: the title bar's "云服务未登录" opens the cloud login, three
// wrong passwords bring the picture code, and the right password with the picture's digits logs
// in, after which the title bar reads "云服务已登录"; the login's "立即注册" and "忘记密码" lead to
// the registration and the password reset, whose "点击获取" starts its countdown; a remembered
// user whose tokens expired gets the manual relogin notice at start, whose "登录云账号" opens the
// login again; the logged-in user's "云服务已登录" opens the cloud service dialog, whose
// "绑定交易账号" leads to the account manager, which binds the trade login's account; a must-read
// notice the cloud pushes opens the message viewer by itself; and a new phone goes the whole road:
// registered, logged in, its custom blocks uploaded, the account bound, a pushed notice read.
#include "trading_desktop.h"

namespace desktoptrading {

namespace {

constexpr const char* CloudPhone = "13900000009";
constexpr const char* CloudPassword = "Cloud-pw&9";
constexpr const char* CloudRefresh = "Refresh9";

// The login dialog's template, 325 x 175 dialog units: the places of its controls' centres.
constexpr POINT PhoneEdit { 250, 53 };
constexpr POINT PasswordEdit { 250, 76 };
constexpr POINT CaptchaEdit { 235, 98 };
constexpr POINT PictureButton { 281, 98 };
constexpr POINT RegisterLink { 233, 140 };
constexpr POINT ForgotLink { 276, 140 };
// The registration's and the reset's template (190 dialog units wide, 194 and 178 high).
constexpr POINT CodePhone { 113, 27 };
constexpr POINT CodeCaptcha { 92, 48 };
constexpr POINT CodeSmsButton { 149, 70 };
// The cloud service dialog (235 x 102): "绑定交易账号" over its placeholder; the account
// manager (325 x 175): "绑定".
constexpr POINT ServiceBind { 194, 62 };
constexpr POINT ServiceUpload { 42, 62 };
// The registration's SMS code, passwords, terms box and 确定.
constexpr POINT CodeSms { 92, 70 };
constexpr POINT CodePassword { 113, 92 };
constexpr POINT CodePasswordAgain { 113, 115 };
constexpr POINT RegisterAgree { 24, 153 };
constexpr POINT RegisterSubmit { 94, 135 };
constexpr POINT ManagerBind { 294, 164 };
constexpr std::uint32_t BoundGreen = 0x008212;
// The message viewer (544 x 379): its text's area and "关闭".
constexpr RECT ViewerText { 6, 21, 537, 340 };
constexpr RECT ViewerCounter { 244, 358, 300, 366 };
constexpr POINT ViewerClose { 512, 362 };
constexpr const char* NoticeTitle = "云服务维护通知";

}  // namespace

class CloudOnTheDesktop : public TradingDesktop {
protected:
    std::vector<std::string> QuoteArguments() const override
    {
        std::vector<std::string> arguments = TradingDesktop::QuoteArguments();
        for (const std::string a : { "--cloud-port", "0", "--cloud-msg-port", "0", "--user" }) arguments.push_back(a);
        arguments.push_back(std::string(CloudPhone) + ":" + CloudPassword + ":" + CloudRefresh);
        return arguments;
    }

    // The title bar's cloud state picture, in the frame's top strip.
    std::optional<POINT> CloudState(const std::string& state) const
    {
        const RECT top { m_frame.rect.left, m_frame.rect.top, m_frame.rect.right, m_frame.rect.top + 40 };
        return FindPicture(top, Stage / "bin" / "Skins" / "Default" / "框架图片资源" / (state + ".png"));
    }

    // A point of a dialog given in its dialog units, the dialog `width` by `height` of them
    // (the login's by default).
    static POINT At(const XTopLevel& dialog, POINT units, int width = 325, int height = 175)
    {
        const RECT& r = dialog.rect;
        return POINT { r.left + units.x * (r.right - r.left) / width, r.top + units.y * (r.bottom - r.top) / height };
    }

    // How many requests the cloud took on a certification path.
    std::size_t CertRequests(const std::string& path) const
    {
        std::size_t n = 0;
        std::istringstream lines(ReadText(Requests()));
        for (std::string line; std::getline(lines, line);)
            n += line.find("\"path\":\"/cert" + path + "\"") != std::string::npos;
        return n;
    }

    // Clicks the edit and types into it, after emptying it from the keyboard.
    void TypeAt(const XTopLevel& dialog, POINT units, const std::string& text, int height = 175)
    {
        m_x->Click(height == 175 ? At(dialog, units) : At(dialog, units, 190, height));
        std::this_thread::sleep_for(100ms);
        m_x->Tap(XK_End);
        for (int i = 0; i < 16; ++i) m_x->Tap(XK_BackSpace);
        m_x->Type(text);
    }

    // "云服务未登录" clicked until the cloud login shows: the dialog, settled.
    std::optional<XTopLevel> OpenTheCloudLogin()
    {
        std::optional<POINT> state;
        if (!desktoptest::WaitUntil([&] { return (state = CloudState("云服务未登录")).has_value(); }, 60s)) {
            ADD_FAILURE() << "the title bar shows no 云服务未登录\n" << DescribeWindows();
            return std::nullopt;
        }
        return ClickUntilShown(*state, "汀澜云登录");
    }

    // The whole road of the login: three refusals, the picture, the right login.
    void LogInToTheCloud(bool demo)
    {
        const auto dialog = OpenTheCloudLogin();
        ASSERT_TRUE(dialog) << DescribeWindows();
        ASSERT_TRUE(KeepsKeyboard(*dialog)) << DescribeWindows();
        TypeAt(*dialog, PhoneEdit, CloudPhone);
        for (std::size_t attempt = 1; attempt <= 3; ++attempt) {
            TypeAt(*dialog, PasswordEdit, "wrong-" + std::to_string(attempt));
            m_x->Tap(XK_Return);
            ASSERT_TRUE(desktoptest::WaitUntil([&] { return CertRequests("//login") >= attempt; }, 30s))
                << "login " << attempt << " never reached the cloud\n" << DescribeWindows();
            std::this_thread::sleep_for(300ms);
        }
        // The picture comes beside the captcha edit: its area stops being the dialog's white.
        const RECT picture { At(*dialog, { PictureButton.x - 12, PictureButton.y - 4 }).x,
                             At(*dialog, { PictureButton.x - 12, PictureButton.y - 4 }).y,
                             At(*dialog, { PictureButton.x + 12, PictureButton.y + 4 }).x,
                             At(*dialog, { PictureButton.x + 12, PictureButton.y + 4 }).y };
        const bool shown = desktoptest::WaitUntil([&] {
            return CertRequests("//getCode") >= 1 && Pixels(picture, 0xFFFFFF) * 2 < std::size_t((picture.right - picture.left) * (picture.bottom - picture.top));
        }, 30s);
        if (demo) KeepScreen(shown ? "cloud-login.png" : "cloud-login-unready.png");
        ASSERT_TRUE(shown) << "no picture code after three refusals\n" << DescribeWindows();

        const std::string digits = PictureDigits();
        ASSERT_FALSE(digits.empty());
        TypeAt(*dialog, PasswordEdit, CloudPassword);
        TypeAt(*dialog, CaptchaEdit, digits);
        m_x->Tap(XK_Return);
        ASSERT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == dialog->xid; }, 30s))
            << "the cloud login stayed open\n" << DescribeWindows() << ProgramOutput();
        ASSERT_TRUE(desktoptest::WaitUntil([&] { return CloudState("云服务已登录").has_value(); }, 30s))
            << "the title bar does not read 云服务已登录\n" << DescribeWindows();
    }

    // The digits of the last picture the cloud made.
    std::string PictureDigits()
    {
        std::string printed;
        if (!Tell("cloud captcha", &printed)) return {};
        std::string digits;
        for (const char c : printed)
            if (c >= '0' && c <= '9') digits += c;
        return digits;
    }

    // The login's link `link` opens the dialog titled `title` (`height` dialog units high): its
    // phone and picture typed, "点击获取" starts the countdown, seen as the button's change.
    void AskForAnSmsCode(POINT link, const std::string& title, int height, const std::string& phone,
                         const std::string& picture)
    {
        const auto login = OpenTheCloudLogin();
        ASSERT_TRUE(login) << DescribeWindows();
        ASSERT_TRUE(KeepsKeyboard(*login)) << DescribeWindows();
        const std::size_t pictures = CertRequests("//getCode");
        m_x->Click(At(*login, link));
        const auto shown = WaitFor(Titled(title), 30s);
        ASSERT_TRUE(shown) << "no " << title << "\n" << DescribeWindows() << ProgramOutput();
        const auto dialog = Settled(shown->xid);
        ASSERT_TRUE(dialog);
        EXPECT_FALSE(Find([&](const XTopLevel& w) { return w.xid == login->xid; })) << "the login stayed open";
        ASSERT_TRUE(KeepsKeyboard(*dialog)) << DescribeWindows();
        ASSERT_TRUE(desktoptest::WaitUntil([&] { return CertRequests("//getCode") > pictures; }, 30s));
        std::this_thread::sleep_for(300ms);
        TypeAt(*dialog, CodePhone, phone, height);
        TypeAt(*dialog, CodeCaptcha, PictureDigits(), height);
        const POINT sms = At(*dialog, CodeSmsButton, 190, height);
        const RECT button { sms.x - 20, sms.y - 6, sms.x + 20, sms.y + 6 };
        const auto before = m_x->Pixels(button);
        const std::size_t codes = CertRequests("//registerByCode");
        m_x->Click(sms);
        const bool counting = desktoptest::WaitUntil([&] {
            return CertRequests("//registerByCode") > codes && m_x->Pixels(button) != before;
        }, 30s);
        if (!picture.empty()) KeepScreen(counting ? picture + ".png" : picture + "-unready.png");
        ASSERT_TRUE(counting) << "点击获取 started no countdown\n" << DescribeWindows();
        m_x->Tap(XK_Escape);
        ASSERT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == dialog->xid; })) << DescribeWindows();
    }

    // 立即注册 from the login with a new phone, then 忘记密码 with the known one.
    void RegisterAndReset(bool demo)
    {
        ASSERT_NO_FATAL_FAILURE(AskForAnSmsCode(RegisterLink, " 汀澜云注册", 194, "13900000123", demo ? "cloud-register" : ""));
        ASSERT_NO_FATAL_FAILURE(AskForAnSmsCode(ForgotLink, " 设置密码", 178, CloudPhone, ""));
    }

    // The logged-in user's "云服务已登录" opens the cloud service dialog, whose "绑定交易账号" opens
    // the account manager; its "绑定" binds the trade login's account: the row turns green.
    void BindTheTradeAccount(bool demo)
    {
        std::optional<POINT> state;
        ASSERT_TRUE(desktoptest::WaitUntil([&] { return (state = CloudState("云服务已登录")).has_value(); }, 30s));
        const auto service = ClickUntilShown(*state, " 汀澜云服务");
        ASSERT_TRUE(service) << DescribeWindows() << ProgramOutput();
        ASSERT_TRUE(KeepsKeyboard(*service)) << DescribeWindows();
        m_x->Click(At(*service, ServiceBind, 235, 102));
        const auto shown = WaitFor(Titled(" 云账号管理"), 30s);
        ASSERT_TRUE(shown) << "绑定交易账号 opened no account manager\n" << DescribeWindows() << ProgramOutput();
        const auto manager = Settled(shown->xid);
        ASSERT_TRUE(manager);
        ASSERT_TRUE(KeepsKeyboard(*manager)) << DescribeWindows();
        m_x->Click(At(*manager, ManagerBind));
        const bool green = desktoptest::WaitUntil([&] { return Pixels(manager->rect, BoundGreen) > 20; }, 30s);
        if (demo) KeepScreen(green ? "cloud-accounts.png" : "cloud-accounts-unready.png");
        ASSERT_TRUE(green) << "no row turned 已绑定\n" << DescribeWindows() << ProgramOutput();
        std::string dump;
        ASSERT_TRUE(Tell("cloud dump", &dump));
        EXPECT_NE(dump.find("\"pwdCheck\":\"match\""), std::string::npos) << dump;
    }

    // 立即注册 from the login: a new phone with the picture's digits and the SMS code the cloud
    // sent, the password twice, the terms agreed to, 确定: the cloud has the user.
    void RegisterANewPhone(const std::string& phone, const std::string& password)
    {
        const auto login = OpenTheCloudLogin();
        ASSERT_TRUE(login) << DescribeWindows();
        ASSERT_TRUE(KeepsKeyboard(*login)) << DescribeWindows();
        const std::size_t pictures = CertRequests("//getCode");
        m_x->Click(At(*login, RegisterLink));
        const auto shown = WaitFor(Titled(" 汀澜云注册"), 30s);
        ASSERT_TRUE(shown) << DescribeWindows() << ProgramOutput();
        const auto dialog = Settled(shown->xid);
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(KeepsKeyboard(*dialog)) << DescribeWindows();
        ASSERT_TRUE(desktoptest::WaitUntil([&] { return CertRequests("//getCode") > pictures; }, 30s));
        std::this_thread::sleep_for(300ms);
        TypeAt(*dialog, CodePhone, phone, 194);
        TypeAt(*dialog, CodeCaptcha, PictureDigits(), 194);
        const std::size_t codes = CertRequests("//registerByCode");
        m_x->Click(At(*dialog, CodeSmsButton, 190, 194));
        std::string sms;
        ASSERT_TRUE(desktoptest::WaitUntil([&] { return CertRequests("//registerByCode") > codes && Tell("cloud sms " + phone, &sms); }, 30s))
            << "no SMS code was sent\n" << DescribeWindows();
        std::string digits;
        for (const char c : sms)
            if (c >= '0' && c <= '9') digits += c;
        TypeAt(*dialog, CodeSms, digits, 194);
        TypeAt(*dialog, CodePassword, password, 194);
        TypeAt(*dialog, CodePasswordAgain, password, 194);
        m_x->Click(At(*dialog, RegisterAgree, 190, 194));
        std::this_thread::sleep_for(200ms);
        m_x->Click(At(*dialog, RegisterSubmit, 190, 194));
        ASSERT_TRUE(desktoptest::WaitUntil([&] {
            std::string dump;
            return CertRequests("//checkRegister") >= 1 && Tell("cloud dump", &dump) && dump.find("\"" + phone + "\"") != std::string::npos;
        }, 30s)) << "the cloud has no user " << phone << "\n" << DescribeWindows() << ProgramOutput();
        m_x->Tap(XK_Escape);
        ASSERT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == dialog->xid; })) << DescribeWindows();
    }

    // The login with a known phone and its password, no picture asked for.
    void LogInAs(const std::string& phone, const std::string& password)
    {
        const auto dialog = OpenTheCloudLogin();
        ASSERT_TRUE(dialog) << DescribeWindows();
        ASSERT_TRUE(KeepsKeyboard(*dialog)) << DescribeWindows();
        TypeAt(*dialog, PhoneEdit, phone);
        TypeAt(*dialog, PasswordEdit, password);
        m_x->Tap(XK_Return);
        ASSERT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == dialog->xid; }, 30s))
            << "the cloud login stayed open\n" << DescribeWindows() << ProgramOutput();
        ASSERT_TRUE(desktoptest::WaitUntil([&] { return CloudState("云服务已登录").has_value(); }, 30s))
            << "the title bar does not read 云服务已登录\n" << DescribeWindows();
    }

    // "云服务已登录" opens the cloud service dialog; "上传自选合约" and the question's 确定 put the
    // custom blocks on the server.
    void UploadTheCustomBlocks()
    {
        std::optional<POINT> state;
        ASSERT_TRUE(desktoptest::WaitUntil([&] { return (state = CloudState("云服务已登录")).has_value(); }, 30s));
        const auto service = ClickUntilShown(*state, " 汀澜云服务");
        ASSERT_TRUE(service) << DescribeWindows() << ProgramOutput();
        ASSERT_TRUE(KeepsKeyboard(*service)) << DescribeWindows();
        const auto before = Windows();
        m_x->Click(At(*service, ServiceUpload, 235, 102));
        const auto asked = WaitNew(before);
        const auto box = asked ? Settled(asked->xid) : std::nullopt;
        ASSERT_TRUE(box) << "上传自选合约 asked nothing\n" << DescribeWindows();
        KeepScreen("cloud-upload-question.png");
        m_x->Click(POINT { (box->rect.left + box->rect.right) / 2 - 30, box->rect.bottom - 33 });
        std::string dump;
        ASSERT_TRUE(desktoptest::WaitUntil([&] {
            return Tell("cloud dump", &dump) && dump.find("\"blocks\":[]") == std::string::npos;
        }, 30s)) << "no blocks reached the cloud: " << dump << "\n" << DescribeWindows();
        m_x->Tap(XK_Escape);
        ASSERT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == service->xid; })) << DescribeWindows();
    }

    // The private subscriptions of the user that the cloud's message port took so far (a push
    // session logged in before the cloud login subscribes without a user, and is refused).
    int PrivateSubscriptions(const std::string& userId) const
    {
        const std::string user = "\\\"user_id\\\":\\\"" + userId + "\\\"";
        int n = 0;
        std::istringstream lines(ReadText(Requests()));
        for (std::string line; std::getline(lines, line);) {
            if (line.find("\"server\":\"push\"") == std::string::npos) continue;
            if (line.find("\"type\":2,") != std::string::npos && line.find(user) != std::string::npos) ++n;
            if (line.find("refused") != std::string::npos && line.find("\\\"" + userId + "\\\"") != std::string::npos) --n;
        }
        return n;
    }

    // The cloud user's id, as the cloud's dump has it.
    std::string CloudUserId(const std::string& phone = CloudPhone)
    {
        std::string dump;
        if (!Tell("cloud dump", &dump)) return {};
        const std::size_t json = dump.find('{');
        for (const Json::Value& user : ParseJsonText(Utf8ToWide(dump.substr(json == std::string::npos ? 0 : json)))[L"users"])
            if (user[L"phone"].asString() == Utf8ToWide(phone)) return WideToUtf8(user[L"userId"].asString());
        return {};
    }

    // Once the push session has subscribed to the user's channel, the cloud pushes a must-read
    // private notice: the viewer opens by itself with its title and text, and "关闭" closes it.
    void ReceiveAMustReadNotice(bool demo, const std::string& phone = CloudPhone)
    {
        const std::string userId = CloudUserId(phone);
        ASSERT_FALSE(userId.empty());
        ASSERT_TRUE(desktoptest::WaitUntil([&] { return PrivateSubscriptions(userId) > 0; }, 60s))
            << "the push session never subscribed to the user's channel\n" << ProgramOutput();
        ASSERT_TRUE(Tell("cloud inject {\"orgcode\":\"VKCLOUD\",\"user_id\":\"" + userId +
                         "\",\"message\":{\"msg_type\":\"1\",\"must_read\":\"1\",\"msg_title\":\"" + NoticeTitle +
                         "\",\"content\":\"今晚二十二点至二十三点云服务暂停，条件单照常触发。\"}}"));
        const auto shown = WaitFor(Titled(NoticeTitle), 30s);
        const auto viewer = shown ? Settled(shown->xid) : std::nullopt;
        const auto area = [&](const RECT& units) {
            const POINT from = At(*viewer, { units.left, units.top }, 544, 379);
            const POINT to = At(*viewer, { units.right, units.bottom }, 544, 379);
            return RECT { from.x, from.y, to.x, to.y };
        };
        const bool written = viewer && desktoptest::WaitUntil([&] { return Marks(area(ViewerText)) > 100; }, 30s);
        if (demo) KeepScreen(written ? "cloud-message.png" : "cloud-message-unready.png");
        ASSERT_TRUE(viewer) << "the pushed notice opened no viewer\n" << DescribeWindows() << ProgramOutput();
        ASSERT_TRUE(written) << "the viewer shows no text\n" << DescribeWindows();
        // Over the main window, which it was opened for.
        EXPECT_EQ(viewer->transientFor, m_frame.xid) << DescribeWindows();
        // A second must-read notice while it is open only moves its counter: no second viewer.
        const auto counter = m_x->Pixels(area(ViewerCounter));
        ASSERT_TRUE(Tell("cloud inject {\"orgcode\":\"VKCLOUD\",\"user_id\":\"" + userId +
                         "\",\"message\":{\"msg_type\":\"1\",\"must_read\":\"1\",\"msg_title\":\"第二条通知\"}}"));
        EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(area(ViewerCounter)) != counter; }, 30s))
            << "the open viewer's counter stayed\n" << DescribeWindows();
        EXPECT_FALSE(Find(Titled("第二条通知"))) << DescribeWindows();
        m_x->Click(At(*viewer, ViewerClose, 544, 379));
        ASSERT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == viewer->xid; }, 30s)) << DescribeWindows();
        EXPECT_TRUE(Find([&](const XTopLevel& w) { return w.xid == m_frame.xid; })) << DescribeWindows();
    }

    // No file of log/ nor the simulators' output and request log holds the cloud password or
    // the user's token.
    void ExpectNoCloudSecretWritten(const std::string& password = CloudPassword)
    {
        std::string dump;
        ASSERT_TRUE(Tell("cloud dump", &dump));
        std::vector<fs::path> files { m_base / "quote.txt", Requests() };
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(Root() / "log", error))
            if (entry.is_regular_file(error)) files.push_back(entry.path());
        std::vector<std::pair<std::string, std::string>> texts { { "cloud dump", dump } };
        for (const fs::path& file : files) texts.push_back({ file.string(), ReadText(file) });
        for (const auto& [name, bytes] : texts) {
            for (const std::string& secret : { std::string(CloudPassword), std::string("Cloud-pw"), std::string(CloudRefresh), password })
                EXPECT_EQ(bytes.find(secret), std::string::npos) << name << " holds " << secret;
            // An SMS code goes to the cloud as "OTP=": never logged with it.
            for (std::size_t at = bytes.find("OTP="); at != std::string::npos; at = bytes.find("OTP=", at + 1))
                EXPECT_FALSE(at + 4 < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at + 4]))) << name;
        }
    }
};

TEST_P(CloudOnTheDesktop, ThreeRefusalsBringThePictureAndTheRightLoginLightsTheTitleBar)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_NO_FATAL_FAILURE(LogInToTheCloud(false));
    ExpectNoCloudSecretWritten();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
}

TEST_P(CloudOnTheDesktop, TheLoginsLinksLeadToTheRegistrationAndTheResetWhoseSmsButtonsCountDown)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_NO_FATAL_FAILURE(RegisterAndReset(false));
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
}

TEST_P(CloudOnTheDesktop, TheServiceDialogsBindButtonBindsTheTradeLoginsAccount)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_NO_FATAL_FAILURE(LogInFromTheStrip());
    ASSERT_NO_FATAL_FAILURE(LogInToTheCloud(false));
    ASSERT_NO_FATAL_FAILURE(BindTheTradeAccount(false));
    ExpectNoPasswordWritten();
    ExpectNoCloudSecretWritten();
}

TEST_P(CloudOnTheDesktop, Demo)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_NO_FATAL_FAILURE(RegisterAndReset(true));
    ASSERT_NO_FATAL_FAILURE(LogInFromTheStrip());
    ASSERT_NO_FATAL_FAILURE(LogInToTheCloud(true));
    ASSERT_NO_FATAL_FAILURE(BindTheTradeAccount(true));
    KeepScreen("cloud-logged-in.png");
    // Over the account manager still open: the viewer comes on top of the modal dialog.
    ASSERT_NO_FATAL_FAILURE(ReceiveAMustReadNotice(true));
}

TEST_P(CloudOnTheDesktop, AMustReadNoticeTheCloudPushesOpensTheViewerByItself)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_NO_FATAL_FAILURE(LogInToTheCloud(false));
    ASSERT_NO_FATAL_FAILURE(ReceiveAMustReadNotice(false));
    ExpectNoCloudSecretWritten();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
}

TEST_P(CloudOnTheDesktop, ARememberedUserWhoseTokensExpiredIsAskedToLogInAgain)
{
    // The user's folder in a place of the test's own, holding the store a run that ended
    // logged in by the refresh token leaves, with automatic login on.
    const fs::path users = m_base / "users";
    fs::create_directories(users / "ZRCloud");
    std::ofstream(Root() / "Cfg" / "userpath.ini") << "[PATH]\nuserdatapath=" << users.string() << "\n";
    std::ofstream(users / "ZRCloud" / "CloudAccountInfo.json")
        << R"({"Users":[{"CloudBrokerID":"VKCLOUD","PublicCfg":{"UUID":"dev-1"},"Accounts":[{"loginName":")"
        << CloudPhone << R"(","userId":"100001","token":"","rtoken":")" << CloudRefresh
        << R"("}]}],"LastLogin":{"CloudBrokerID":"VKCLOUD","loginName":")" << CloudPhone << R"("},"AutoLogin":true})";
    ASSERT_TRUE(Tell("cloud expire-tokens"));
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    const auto notice = WaitFor(Titled("提示"), 60s);
    ASSERT_TRUE(notice) << "no relogin notice\n" << DescribeWindows() << ProgramOutput();
    const auto settled = Settled(notice->xid);
    ASSERT_TRUE(settled);
    ASSERT_TRUE(KeepsKeyboard(*settled)) << DescribeWindows();
    // "登录云账号" at 179,37 46x16 of its 287 x 78 dialog units.
    const RECT& r = settled->rect;
    m_x->Click(POINT { r.left + (r.right - r.left) * 202 / 287, r.top + (r.bottom - r.top) * 45 / 78 });
    const auto login = WaitFor(Titled("汀澜云登录"), 30s);
    ASSERT_TRUE(login) << "登录云账号 opened no cloud login\n" << DescribeWindows();
    EXPECT_FALSE(Find([&](const XTopLevel& w) { return w.xid == notice->xid; }));
}

// The whole road of a new user after the trade login: the registration with its picture and
// SMS codes, the login, the custom blocks uploaded, the trade account bound, a pushed notice read.
TEST_P(CloudOnTheDesktop, ANewPhoneRegistersLogsInUploadsBindsAndReadsAPushedNotice)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_NO_FATAL_FAILURE(LogInFromTheStrip());
    ASSERT_NO_FATAL_FAILURE(RegisterANewPhone("13900000123", "New-pw&1"));
    ASSERT_NO_FATAL_FAILURE(LogInAs("13900000123", "New-pw&1"));
    ASSERT_NO_FATAL_FAILURE(UploadTheCustomBlocks());
    ASSERT_NO_FATAL_FAILURE(BindTheTradeAccount(false));
    ASSERT_NO_FATAL_FAILURE(ReceiveAMustReadNotice(false, "13900000123"));
    ExpectNoPasswordWritten();
    ExpectNoCloudSecretWritten("New-pw&1");
}

INSTANTIATE_TEST_SUITE_P(Desktop, CloudOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktoptrading
