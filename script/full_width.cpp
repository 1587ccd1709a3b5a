/*
 * Converts half-width ASCII and kana in CP932 text to their two-byte full-width forms. ToFullWidth
 * walks the text by characters, looks single bytes up in a table built on first use, and joins a
 * kana with a following voicing mark into one character. Everything without a table entry is
 * copied unchanged.
 */
#include "script/full_width.h"

#include <array>
#include <cstring>

#include "platform/cp932.h"
#include "platform/sj.h"

namespace zvn {
namespace {

// The full-width forms of 0x20 to 0x7E and of 0xA1 to 0xDF, two bytes each.
struct FullWidthTable {
  std::array<std::array<char, 2>, 256> forms{};
  // Tells real entries from the zeroed ones, which would otherwise put zero bytes into the output.
  std::array<bool, 256> mapped{};

  FullWidthTable() {
    const char* ascii = "　！＂＃＄％＆＇（）＊＋，－．／０１２３４５６７８９：；＜＝＞？＠ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ［＼］＾＿｀ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ｛｜｝～"_sj;
    const char* kana = "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜"_sj;
    Fill(ascii, 0x20, 0x7E);
    Fill(kana, 0xA1, 0xDF);
  }

  void Fill(const char* text, int first, int last) {
    // The text must hold two bytes for every code from first to last: 190 for 0x20 to 0x7E.
    for (int b = first; b <= last; ++b, text += 2) {
      forms[static_cast<std::size_t>(b)] = {text[0], text[1]};
      mapped[static_cast<std::size_t>(b)] = true;
    }
  }
};

const FullWidthTable& Table() {
  static const FullWidthTable table;
  return table;
}

// How far a following mark moves the full-width form: 1 voiced, 2 semi-voiced, 0 none.
int MarkOffset(unsigned char base, unsigned char mark) {
  // In these rows CP932 puts the voiced form right behind the plain one: KA is 83 4A, GA 83 4B.
  // HA, BA and PA follow each other likewise, hence the offset of 2.
  bool ka_to = base >= 0xB6 && base <= 0xC4;  // KA to TO
  bool ha_ho = base >= 0xCA && base <= 0xCE;  // HA to HO
  if (mark == 0xDE && (ka_to || ha_ho)) return 1;
  if (mark == 0xDF && ha_ho) return 2;
  return 0;
}

}  // namespace

std::string ToFullWidth(std::string_view text) {
  const FullWidthTable& t = Table();
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = CharLength(text, i);
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (n == 2 || !t.mapped[b]) {
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    const auto& form = t.forms[b];
    // VU does not directly follow U in CP932, so no offset reaches it.
    if (b == 0xB3 && next == 0xDE) {
      out += "ヴ"_sj;
      i += 2;
    } else if (int offset = MarkOffset(b, next)) {
      out += form[0];
      out += static_cast<char>(static_cast<unsigned char>(form[1]) + offset);
      i += 2;
    } else {
      // A mark that fits no kana before it gets its own full-width form in the next round.
      out.append(form.data(), 2);
      ++i;
    }
  }
  return out;
}

}  // namespace zvn
