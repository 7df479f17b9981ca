// One plain-text e-mail with optional file attachments through an SMTP server that takes
// AUTH LOGIN: the formula alert mail and the test mail of the e-mail settings page.
//
// The dialogue upgrades to TLS whenever the server offers STARTTLS (the certificate and the
// host name are checked); without TLS the password goes out only to a loopback server or when
// the caller allows a plain login. Every step waits at most the option's time-out. Texts are
// in the ANSI code page. The user-name and password lines never reach the trace.
// One thread at a time.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SmtpClientOptions {
    // Connecting and each reply.
    int timeoutMs { 30000 };
    // Log in without TLS to a server that is not on this machine.
    bool allowPlainLogin { false };
    // PEM certificates trusted instead of the system's (tests).
    std::string caFile;
    // Where the dialogue is traced; none when empty.
    std::function<void(const std::string&)> trace;
};

class SmtpClient {
public:
    // Send results.
    enum : int { Sent = 0, NetworkFailure = 1, UserRejected = 2, PasswordRejected = 3, AttachmentMissing = 4 };
    static constexpr std::size_t ReplySize = 1024;
    static constexpr std::size_t AttachmentBlock = 6000;
    // The most a whole reply may hold, continued lines included.
    static constexpr std::size_t ReplyLimit = 64 * 1024;

    SmtpClient(int port, const std::string& host, const std::string& sender, const std::string& password,
               const std::string& recipient, const std::string& subject, const std::string& body,
               SmtpClientOptions options = {});
    ~SmtpClient();
    SmtpClient(const SmtpClient&) = delete;
    SmtpClient& operator=(const SmtpClient&) = delete;

    // The whole dialogue: one of the results above.
    int Send();
    // `name` is shown to the recipient (at most 127 characters kept); `path` is read raw.
    void AddAttachment(const std::string& name, const std::string& path);
    void ClearAttachments();
    // Clears the attachments and closes the connection.
    void Close();

    // Standard Base64 with "=" padding.
    static std::string EncodeBase64(const unsigned char* bytes, std::size_t length);

    bool Connect();
    // 0, or the failure result.
    int Login();
    bool SendEnvelope();
    bool SendTextPart();
    // 0, 1 or 4.
    int SendAttachments();
    bool Finish();

    bool SendText(const std::string& text, bool secret = false);
    // Reads one whole reply (continued lines included); the first ReplySize bytes are kept.
    bool ReceiveReply();
    const char* Reply() const { return m_reply; }
    // The reply's three-digit code; 0 when it has none.
    int ReplyCode() const;

private:
    struct Tls;
    struct Attachment {
        std::string name;
        std::string path;
    };
    bool Exchange(const std::string& command, int expectClass);
    bool StartTls();
    bool WaitFor(short events);
    void Trace(const std::string& text) const;
    void CloseSocket();

    int m_port;
    std::string m_host;
    std::string m_sender;
    std::string m_password;
    std::string m_recipient;
    std::string m_subject;
    std::string m_body;
    SmtpClientOptions m_options;
    std::vector<Attachment> m_attachments;
    char m_reply[ReplySize + 1] {};
    std::string m_pending;
    std::string m_lastReply;
    int m_socket { -1 };
    bool m_loopback { false };
    std::unique_ptr<Tls> m_tls;
};
