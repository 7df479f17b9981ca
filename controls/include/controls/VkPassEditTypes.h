// The key event and the content record that both generations of password edit use.
#pragma once

#include <cstdint>

// One key as the password edits' hooks saw it. Flag and state bits are named below.
struct tagKBDEVENT {
    std::uint32_t vkCode { 0 };
    std::uint16_t repeatCount { 0 };
    std::uint8_t scanCode { 0 };
    std::uint8_t flags { 0 };  // KBDEVENT_* below, bit 0 upwards
    std::uint8_t state { 0 };  // KBDSTATE_* below
};

constexpr std::uint8_t KBDEVENT_EXTENDED = 0x01;
constexpr std::uint8_t KBDEVENT_ALT = 0x02;
constexpr std::uint8_t KBDEVENT_CTRL = 0x04;
constexpr std::uint8_t KBDEVENT_SHIFT = 0x08;
constexpr std::uint8_t KBDEVENT_SLEEP = 0x10;  // key 0x5F held: such an event is ignored
constexpr std::uint8_t KBDEVENT_NUMLOCK = 0x20;
constexpr std::uint8_t KBDEVENT_CAPSLOCK = 0x40;
constexpr std::uint8_t KBDEVENT_SCROLLLOCK = 0x80;

constexpr std::uint8_t KBDSTATE_PREVIOUS = 0x01;
constexpr std::uint8_t KBDSTATE_RELEASED = 0x02;
constexpr std::uint8_t KBDSTATE_FROMHOOK = 0x04;

// The text of a password edit for a caller that compares it: at most 255 characters.
struct _VKEncrypt_stru {
    wchar_t text[256];
    std::int32_t length;
};
