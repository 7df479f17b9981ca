// Texts the bridge hands to its host, as the GBK bytes the host reads.
#pragma once

namespace Veko::TraderApi::Gbk {

// "正确"
inline constexpr char kCorrect[] = "\xD5\xFD\xC8\xB7";
// "暂不支持此功能"
inline constexpr char kNotYetSupported[] = "\xD4\xDD\xB2\xBB\xD6\xA7\xB3\xD6\xB4\xCB\xB9\xA6\xC4\xDC";
// "不支持的功能"
inline constexpr char kUnsupported[] = "\xB2\xBB\xD6\xA7\xB3\xD6\xB5\xC4\xB9\xA6\xC4\xDC";

// The login refusals that make another front worth trying: "密码错误", "禁止登录", "转发命令失败".
inline constexpr char kWrongPassword[] = "\xC3\xDC\xC2\xEB\xB4\xED\xCE\xF3";
inline constexpr char kLoginForbidden[] = "\xBD\xFB\xD6\xB9\xB5\xC7\xC2\xBC";
inline constexpr char kRelayFailed[] = "\xD7\xAA\xB7\xA2\xC3\xFC\xC1\xEE\xCA\xA7\xB0\xDC";

}  // namespace Veko::TraderApi::Gbk
