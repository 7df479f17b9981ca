// The terminal-information library "VekoGetSystemInfo": the facts about this machine that
// orders carry for the brokers' look-through supervision.
//
// VekoGetSystemInfo(type, b1, l1, ..., b5, l5) fills each buffer with a NUL-terminated text in
// the ANSI code page (GBK), cut to its size less one byte (never inside a double-byte
// character), and writes the text's length back:
//   b1 (3000 bytes): the MAC address of the first network adapter that is not the loopback,
//                    twelve upper-case hexadecimal digits (six pairs); zeros without one
//   b2 (1024 bytes): the host name
//   b3 (2048 bytes): the operating system, "<distribution> (Linux <kernel release>)"
//   b4 (10 bytes):   the kind of terminal, "PC"
//   b5 (128 bytes):  the processor's brand text
// Any type of 0 or more (the trading counter's or platform's number) collects the same texts;
// a negative type returns -1 and leaves every buffer as it was. A null buffer or length, or a
// length of 0 or less, skips that buffer. Any thread may call.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

int VekoGetSystemInfo(int type, char* b1, int* l1, char* b2, int* l2, char* b3, int* l3, char* b4, int* l4,
                      char* b5, int* l5);

#ifdef __cplusplus
}
#endif
