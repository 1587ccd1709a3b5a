// Small text readers shared by the definition-line readers, the ini file,
// the boot paths and the message markup. The pointer forms read a
// zero-terminated CP932 text and return where they stopped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Decimal digits with blanks between them; value stored only when a digit
// was read.
const char* ParseUnsigned(const char* pos, std::uint32_t& value);
// Six hexadecimal digits (blanks between them) as 0x00RRGGBB; stored only
// when all six were read.
const char* ParseHexRGB(const char* pos, std::uint32_t& colour);
// The same digits as 0x00BBGGRR.
const char* ParseHexColorRef(const char* pos, std::uint32_t& colour);
// Leading integer up to ',' or '.', a '-' anywhere before it negates; the
// first 127 bytes are read.
int ParseInteger(std::string_view text);
// The bytes inside double quotes, runs joined, "" inside quotes for one;
// at most 999 bytes, cut at a character boundary.
std::string ExtractQuotedString(std::string_view text);
// Everything up to and including the last '\' or '/'; "" without one.
std::string GetFolderPart(std::string_view path);
// The file-name part with its extension removed but its dot kept.
std::string GetFileNameWithDot(std::string_view path);
// The file-name part's extension without the dot, lower-cased.
std::string GetLowerExtension(std::string_view path);
