// Full-width conversion of CP932 text, in place of the system's mapping:
//   - ASCII 0x20 to 0x7E become their full-width forms (the blank becomes
//     the ideographic space, '"' and '\'' the full-width quote marks of
//     the extended rows, '\\' the full-width backslash, '~' the wave dash);
//   - half-width katakana 0xA1 to 0xDF become full-width katakana and
//     punctuation, and a voiced mark (0xDE) or semi-voiced mark (0xDF)
//     right after a katakana that has such a form combines with it
//     (0xB6 0xDE becomes GA, 0xCA 0xDF becomes PA, 0xB3 0xDE becomes VU);
//     a mark that does not combine becomes the full-width mark;
//   - every other byte, and every double-byte character, stays as it is.
// The conversion cannot fail.
#pragma once

#include <string>
#include <string_view>

namespace zvn {

std::string ToFullWidth(std::string_view text);

}  // namespace zvn
