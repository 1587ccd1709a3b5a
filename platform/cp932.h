// CP932 text helpers. Engine text is CP932 bytes; it becomes UTF-8 only
// where it leaves the engine (file names, captions, menus, stderr).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zvn {

// Lead bytes of double-byte characters: 0x81-0x9F and 0xE0-0xFC.
constexpr bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
constexpr bool IsLeadByte(char b) { return IsLeadByte(static_cast<unsigned char>(b)); }

// Byte length of the character at text[pos]; a lead byte that is the last
// byte of the text counts as a single byte, so no scanner reads past the end.
constexpr std::size_t CharLength(std::string_view text, std::size_t pos) {
  return (IsLeadByte(text[pos]) && pos + 1 < text.size()) ? 2 : 1;
}

// ASCII lower case that never touches a trail byte.
std::string AsciiLower(std::string_view text);
// ASCII case-insensitive comparison that steps over double-byte characters.
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);

// Conversions with iconv "CP932". Bytes that do not convert become '?'
// (to UTF-8) or are dropped to '?' (to CP932); both never fail.
std::string Cp932ToUtf8(std::string_view cp932);
std::string Utf8ToCp932(std::string_view utf8);
// Strict forms: false when any byte does not convert.
bool TryCp932ToUtf8(std::string_view cp932, std::string& out);
bool TryUtf8ToCp932(std::string_view utf8, std::string& out);

}  // namespace zvn
