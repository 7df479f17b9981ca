// Writing the table files: UTF-8 without byte-order mark, CR LF line ends, text values in CDATA
// sections, each file replaced through a temporary file and a rename.
#pragma once

#include <functional>
#include <string>

#include "sdk/json/value.h"

namespace Veko::XmlFiles {

// "<?xml ...?>" and "<Root Version=\"1.1\">", each with its line feed.
const std::wstring& Header();

// "<![CDATA[" text "]]>". A "]]>" inside the text would end the section early and the reader
// would drop the rest of the file, so it is split across two sections; a character XML forbids
// even there (U+0000, C0 controls but tab, LF and CR, U+FFFE, U+FFFF) would stop the reader too
// and is written as U+FFFD.
void AppendCData(std::wstring& out, const std::wstring& text);

// Whether a key can stand as an element name that the table readers (Expat) accept; a key they
// refuse would lose the rest of the file on the next load.
bool IsXmlName(const std::wstring& name);

// One line per member: "<key><![CDATA[value]]></key>" for texts and int32-exact numbers, an empty
// element for anything else. Keys that are not element names are skipped and logged.
void AppendMemberLines(std::wstring& out, const Json::Value& object);

// Six significant digits, the shorter of fixed and exponent forms, in the C locale ("%.6g").
std::wstring FormatReal(double value);

// Line feeds become CR LF; false when the file could not be written (nothing is reported).
bool WriteDocument(const std::wstring& path, const std::wstring& document);

// Where the table code's warnings go (standard error when unset).
void SetLogSink(std::function<void(const std::wstring&)> sink);
void Log(const std::wstring& text);

}  // namespace Veko::XmlFiles
