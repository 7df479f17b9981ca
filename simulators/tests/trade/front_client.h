// A test client of the trade front written on OpenSSL and zlib alone, as the trader API library
// speaks the wire: the 133-byte hello under the front's public key, "VKTS" back, then DES-CBC
// frames (zlib when shorter) of GBK records. It shares no code with the listener, so that a
// fault on one side is not mirrored on the other.
#pragma once

#include <openssl/des.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <zlib.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "../push/wire_client.h"
#include "platform/codec.h"

// The wire's single DES lives behind OpenSSL 3's older, deprecated interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace sim::trade::testing {

using namespace std::chrono_literals;

inline std::string ReadBytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string Gbk(const std::string& utf8)
{
    return platform::WideToGbk(platform::Utf8ToWide(utf8));
}

inline std::string FromGbk(const std::string& gbk)
{
    return platform::WideToUtf8(platform::GbkToWide(gbk));
}

// A money text in cents.
inline long long CentsOf(const std::string& money)
{
    return std::llround(std::stod(money) * 100);
}

// A public key from the 140 bytes of PKCS #1 DER (null when they are none).
inline EVP_PKEY* PublicKeyOfDer(const std::string& der)
{
    const auto* p = reinterpret_cast<const unsigned char*>(der.data());
    return d2i_PublicKey(EVP_PKEY_RSA, nullptr, &p, long(der.size()));
}

// One record of a payload: its fields cut at "|" (GBK), the kind in field 0.
struct FrontRecord {
    std::string raw;
    std::vector<std::string> fields;

    explicit FrontRecord(std::string text) : raw(std::move(text))
    {
        std::size_t at = 0;
        for (;;) {
            const std::size_t bar = raw.find('|', at);
            if (bar == std::string::npos) {
                if (at < raw.size())
                    fields.push_back(raw.substr(at));
                break;
            }
            fields.push_back(raw.substr(at, bar - at));
            at = bar + 1;
        }
    }
    // A field as UTF-8; empty beyond the record.
    std::string operator[](std::size_t i) const { return i < fields.size() ? FromGbk(fields[i]) : std::string(); }
    std::string Kind() const { return (*this)[0]; }
    bool IsAnswer() const { return Kind() == "A" || Kind() == "P"; }
};

class FrontClient {
public:
    explicit FrontClient(std::uint16_t port) : m_wire(port, Wire::Front) {}

    bool Connected() const { return m_wire.Connected(); }
    void SendRaw(const std::string& bytes) { m_wire.Send(bytes); }
    bool ClosedByPeer() { return m_wire.ClosedByPeer(); }
    std::string ReadBytes(std::size_t count, std::chrono::milliseconds wait = 3s) { return m_wire.ReadBytes(count, wait); }

    // The 133-byte hello of a fresh link key under `publicKey`; the key is this client's from now on.
    std::string MakeHello(EVP_PKEY* publicKey, const std::string& tag = "VKTT1")
    {
        std::string text;
        while (text.size() < 15) {
            unsigned char byte = 0;
            RAND_bytes(&byte, 1);
            if (byte >= 32 && byte <= 126)
                text.push_back(char(byte));
        }
        DES_cblock key;
        DES_string_to_key(text.c_str(), &key);
        m_keyed = DES_set_key_checked(&key, &m_schedule) == 0;
        std::string block(48, '\0');
        block.replace(0, 15, text);
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(publicKey, nullptr);
        std::string rsa(128, '\0');
        std::size_t length = rsa.size();
        const bool ok = ctx && EVP_PKEY_encrypt_init(ctx) > 0 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) > 0 &&
                        EVP_PKEY_encrypt(ctx, reinterpret_cast<unsigned char*>(rsa.data()), &length,
                                         reinterpret_cast<const unsigned char*>(block.data()), block.size()) > 0;
        EVP_PKEY_CTX_free(ctx);
        return ok && length == 128 ? tag + rsa : std::string();
    }
    // Sends the hello and reads the answer's payload; nullopt when none came whole.
    std::optional<std::string> Hello(EVP_PKEY* publicKey)
    {
        SendRaw(MakeHello(publicKey));
        return ReadPayload();
    }

    // The client's framing: zlib when it makes the text shorter, else plain.
    std::string Frame(const std::string& text) const
    {
        std::string body = text;
        char flag = 0;
        std::string packed(4096, '\0');
        uLongf size = packed.size();
        if (!text.empty() && compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                                       reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()),
                                       Z_DEFAULT_COMPRESSION) == Z_OK &&
            size < text.size()) {
            packed.resize(size);
            body = packed;
            flag = 1;
        }
        std::string frame { char(body.size() & 0xFF), char(body.size() >> 8), flag };
        body.resize((body.size() + 7) & ~std::size_t(7), '\0');
        frame += Cipher(body, DES_ENCRYPT);
        return frame;
    }
    void SendText(const std::string& text) { SendRaw(Frame(text)); }

    // The next frame's payload (inflated); nullopt on a time-out, a closed link or a bad frame.
    // `length` and `flag` get its header.
    std::optional<std::string> ReadPayload(std::chrono::milliseconds wait = 3s, std::size_t* length = nullptr,
                                           int* flag = nullptr)
    {
        const std::string head = ReadBytes(3, wait);
        if (head.size() < 3)
            return std::nullopt;
        const std::size_t l = std::size_t(std::uint8_t(head[0])) | std::size_t(std::uint8_t(head[1])) << 8;
        if (length)
            *length = l;
        if (flag)
            *flag = std::uint8_t(head[2]);
        const std::size_t padded = (l + 7) & ~std::size_t(7);
        if (padded + 3 > 4096 || !m_keyed)
            return std::nullopt;
        const std::string cipher = ReadBytes(padded, wait);
        if (cipher.size() < padded)
            return std::nullopt;
        return Decode(head + cipher);
    }
    // The payload of one whole frame.
    std::optional<std::string> Decode(const std::string& frame) const
    {
        if (frame.size() < 3)
            return std::nullopt;
        const std::size_t l = std::size_t(std::uint8_t(frame[0])) | std::size_t(std::uint8_t(frame[1])) << 8;
        const std::size_t padded = (l + 7) & ~std::size_t(7);
        if (frame.size() != 3 + padded)
            return std::nullopt;
        std::string plain = Cipher(frame.substr(3), DES_DECRYPT);
        plain.resize(l);
        if (frame[2] != 1)
            return plain;
        std::string inflated(4096, '\0');
        uLongf size = inflated.size();
        if (uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size, reinterpret_cast<const Bytef*>(plain.data()),
                       uLong(plain.size())) != Z_OK)
            return std::nullopt;
        inflated.resize(size);
        return inflated;
    }
    // Whether `bytes` are one whole frame, its header's length and all.
    static bool WholeFrame(const std::string& bytes)
    {
        if (bytes.size() < 3)
            return false;
        const std::size_t l = std::size_t(std::uint8_t(bytes[0])) | std::size_t(std::uint8_t(bytes[1])) << 8;
        return bytes.size() == 3 + ((l + 7) & ~std::size_t(7));
    }
    // The bytes of the next receive.
    std::string ReadSome(std::chrono::milliseconds wait = 3s) { return m_wire.ReadSome(wait); }

    // The records of the next frame.
    std::optional<std::vector<FrontRecord>> ReadRecords(std::chrono::milliseconds wait = 3s)
    {
        const auto payload = ReadPayload(wait);
        if (!payload)
            return std::nullopt;
        std::vector<FrontRecord> records;
        std::size_t at = 0;
        while (at < payload->size()) {
            const std::size_t end = std::min(payload->find('\0', at), payload->size());
            if (end == at)
                break;
            records.emplace_back(payload->substr(at, end - at));
            at = end + 1;
        }
        return records;
    }

    // "R|MAC|ID|COMMAND|||fields...|" (UTF-8 fields); the request id.
    int Send(int command, const std::vector<std::string>& fields)
    {
        const int id = ++m_next;
        std::string text = "R|0A1B2C3D4E5F|" + std::to_string(id) + "|" + std::to_string(command) + "|||";
        for (const auto& f : fields)
            text += Gbk(f) + "|";
        SendText(text);
        return id;
    }
    // The records that answer request `id` up to its "A", with the pushes that came meanwhile;
    // empty on a time-out.
    std::vector<FrontRecord> Answer(int id, std::vector<FrontRecord>* pushes = nullptr, std::chrono::milliseconds wait = 5s)
    {
        std::vector<FrontRecord> answer;
        while (const auto records = ReadRecords(wait)) {
            for (const FrontRecord& r : *records) {
                if (r.IsAnswer() && r[2] == std::to_string(id))
                    answer.push_back(r);
                else if (pushes)
                    pushes->push_back(r);
            }
            if (!answer.empty() && answer.back().Kind() == "A")
                return answer;
        }
        return {};
    }
    std::vector<FrontRecord> Ask(int command, const std::vector<std::string>& fields,
                                 std::vector<FrontRecord>* pushes = nullptr)
    {
        return Answer(Send(command, fields), pushes);
    }
    // The pushes that come within `wait`, until `enough` of them.
    std::vector<FrontRecord> Pushes(std::size_t enough, std::chrono::milliseconds wait = 3s)
    {
        std::vector<FrontRecord> pushes;
        const auto until = std::chrono::steady_clock::now() + wait;
        while (pushes.size() < enough && std::chrono::steady_clock::now() < until)
            if (const auto records = ReadRecords(std::chrono::duration_cast<std::chrono::milliseconds>(
                    until - std::chrono::steady_clock::now())))
                pushes.insert(pushes.end(), records->begin(), records->end());
        return pushes;
    }

    // The login record as the library writes it, a terminal-information block of `block`.
    int SendLogin(const std::string& user, const std::string& password, const std::string& block = "VKDC1|test|")
    {
        const int id = ++m_next;
        std::string text = "R|0A1B2C3D4E5F|" + std::to_string(id) + "|6011|7||" + Gbk(user) + "|" + Gbk(password) +
                           "|tester|1|1||" + std::to_string(block.size()) + "|" + block + "||" + "|Intel i5/3.0G|Debian|";
        SendText(text);
        return id;
    }
    std::vector<FrontRecord> Login(const std::string& user = "demo", const std::string& password = "demo")
    {
        return Answer(SendLogin(user, password));
    }

    // An order insert with the library's fields (offset "0" open; price as "%.5f").
    int SendOrder(const std::string& exchange, const std::string& code, char side, char offset, int volume,
                  double price, const std::string& ref, char priceType = '2', const std::string& investor = "demo")
    {
        char priceText[64];
        std::snprintf(priceText, sizeof priceText, "%.5f", price);
        return Send(6021, { investor, "", "", ref, exchange, code, std::string(1, side), std::string(1, offset), "1",
                            std::to_string(volume), std::string(1, priceType), priceText, "0", "0", "", "", "", "3", "",
                            "1", "1", "1", "0.00000", "0" });
    }

private:
    std::string Cipher(const std::string& in, int direction) const
    {
        std::string out(in.size(), '\0');
        DES_cblock iv = {};
        DES_ncbc_encrypt(reinterpret_cast<const unsigned char*>(in.data()), reinterpret_cast<unsigned char*>(out.data()),
                         long(in.size()), const_cast<DES_key_schedule*>(&m_schedule), &iv, direction);
        return out;
    }

    simtest::WireClient m_wire;
    DES_key_schedule m_schedule {};
    bool m_keyed { false };
    int m_next { 0 };
};

}  // namespace sim::trade::testing

#pragma GCC diagnostic pop
