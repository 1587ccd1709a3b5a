/*
 * Turns fixed-point numbers and CP932 text into display text under the control of format records.
 * Each StrToFormat resets its record and fills it from a string of letters; DoubleToStr and
 * StrToStr then apply the record in a fixed sequence of steps. Both parsers share the helpers that
 * cut the specification, read digit runs and take the pad character. Text is walked by whole
 * characters, because the second byte of a double-byte character can equal an ASCII letter or
 * symbol.
 */
#include "script/num_convert.h"

#include <cstdint>

#include "platform/cp932.h"
#include "platform/sj.h"
#include "script/full_width.h"

namespace {

// Specifications are read up to 255 bytes, digit runs up to 127; longer
// ones are cut (at a character boundary) and the rest skipped.
constexpr std::size_t kSpecLimit = 255;
constexpr std::size_t kDigitRunLimit = 127;
// A padded text is at most as long as a text block; a larger width from a
// script would only exhaust memory.
constexpr int kWidthLimit = 99999;

// Built from the field initialisers, so the minus sign is on here, unlike in a record filled by
// StrToFormat.
const ZNumConvertFormat& DefaultNumFormat() {
  static const ZNumConvertFormat format;
  return format;
}

const ZStrConvertFormat& DefaultStrFormat() {
  static const ZStrConvertFormat format;
  return format;
}

// A two-byte character starting at offset 254 would end at 256 and is dropped whole, so no half
// character reaches the parsers.
std::string_view CutSpec(std::string_view spec) {
  std::size_t pos = 0;
  while (pos < spec.size()) {
    std::size_t n = zvn::CharLength(spec, pos);
    if (pos + n > kSpecLimit) break;
    pos += n;
  }
  return spec.substr(0, pos);
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The run of bytes after pos that satisfy accept, at most 127 of them kept;
// pos moves behind the whole run.
template <class Accept>
std::string_view ReadRun(std::string_view spec, std::size_t& pos, Accept accept) {
  std::size_t start = pos;
  while (pos < spec.size() && accept(spec[pos])) ++pos;
  return spec.substr(start, std::min(pos - start, kDigitRunLimit));
}

// Larger numbers are capped, not rejected: "D12" gives 8 decimals.
int RunInteger(std::string_view run, int limit) {
  int n = zvn::FixedToInt(ParseFixedPoint(run));
  return n > limit ? limit : n;
}

// F: the pad character after it, one or two bytes; a blank at the end.
std::string ReadPad(std::string_view spec, std::size_t& pos) {
  // The blank keeps the pad from being empty; StrToStr divides by its size.
  if (pos >= spec.size()) return " ";
  std::size_t n = zvn::CharLength(spec, pos);
  std::string pad(spec.substr(pos, n));
  pos += n;
  return pad;
}

}  // namespace

// Letters apply from left to right and a later one overrides an earlier one: "AN" ends with point
// mode 2. Unknown letters are ignored.
void ZNumConvertFormat::StrToFormat(std::string_view spec) {
  Reset();
  // A specification has to ask for the sign with M: under "D2" alone, -1.5 is written as "1.50".
  m_MinusSign = false;
  spec = CutSpec(spec);
  for (std::size_t pos = 0; pos < spec.size();) {
    if (zvn::CharLength(spec, pos) == 2) {
      pos += 2;
      continue;
    }
    char c = Upper(spec[pos++]);
    switch (c) {
      case 'A': m_PointMode = 1; break;
      case 'N': m_PointMode = 2; break;
      case 'C': m_Grouping = true; break;
      case 'M': m_MinusSign = true; break;
      case 'P': m_PlusSign = true; break;
      case 'S': m_SpaceSign = true; break;
      case 'W': m_FullWidth = true; break;
      case 'Z': m_ZeroSign = true; break;
      case 'D': m_Decimals = RunInteger(ReadRun(spec, pos, IsDigit), 8); break;
      case 'I': m_MinDigits = RunInteger(ReadRun(spec, pos, IsDigit), 10); break;
      case 'X': m_MaxDigits = RunInteger(ReadRun(spec, pos, IsDigit), 10); break;
      case 'L':
      case 'G': {
        ZFixed bound = ParseFixedPoint(
            ReadRun(spec, pos, [](char b) { return IsDigit(b) || b == '+' || b == '-' || b == '.'; }));
        if (c == 'L') {
          m_LowerBound = bound;
          m_HasLowerBound = true;
        } else {
          m_UpperBound = bound;
          m_HasUpperBound = true;
        }
        break;
      }
      // The character after F is consumed as the pad, so "FW" pads with W and does not switch on
      // full width.
      case 'F': m_PadChar = ReadPad(spec, pos); break;
      case 'R':
        if (pos < spec.size()) {
          // The next character is consumed only if it names a rounding mode. In "RC" the C is left
          // for the loop and turns on grouping.
          char m = Upper(spec[pos]);
          if (m == 'D' || m == 'O' || m == 'U') {
            m_RoundMode = m == 'D' ? 1 : m == 'O' ? 0 : 2;
            ++pos;
          }
        }
        break;
      default: break;
    }
  }
}

// Adds up the widest parts. The default record gives 8 decimals + 9 integer digits + point + sign
// = 19, the length of "-999999999.99999999".
int ZNumConvertFormat::GetMaxLength() const {
  int n = m_MaxDigits > 0 ? m_MaxDigits : 9;
  int length = (m_Decimals == -1 ? 8 : m_Decimals) + n;
  if (m_Grouping) length += n / 3;
  if (m_PointMode == 1 || (m_PointMode == 0 && m_Decimals != 0)) length += 1;
  // The plus-minus sign takes two bytes in CP932, so the zero sign is checked before the one-byte
  // signs.
  if (m_ZeroSign)
    length += m_ZeroSignIsEquals ? 1 : 2;
  else if (m_SpaceSign || m_MinusSign || m_PlusSign)
    length += 1;
  return length;
}

// unit is the value of the last kept decimal. For 1.25 (125000000) with -1, unit is 10000000, q is
// 12 and r is 5000000; mode 0 raises q to 13, giving 1.3, while mode 1 leaves 1.2.
ZFixed ZNumConvert::Round(ZFixed m, int mode, int minusDecimals) {
  if (minusDecimals <= -8 || minusDecimals >= 9) return m;
  ZFixed unit = 1;
  for (int i = 0; i < 8 + minusDecimals; ++i) unit *= 10;
  ZFixed q = m / unit, r = m % unit;
  if ((mode == 2 && r != 0) || (mode == 0 && r >= (unit >> 1))) ++q;
  return q * unit;
}

std::string ZNumConvert::DoubleToStr(ZFixed value, const ZNumConvertFormat* format) {
  const ZNumConvertFormat& f = format ? *format : DefaultNumFormat();
  ZFixed v = value;
  // Bounds apply before rounding, so the text can pass them: with an upper bound of 1.25 and one
  // decimal, 1.25 is written as "1.3". If the bounds cross, the upper one wins.
  if (f.m_HasLowerBound && v < f.m_LowerBound) v = f.m_LowerBound;
  if (f.m_HasUpperBound && v > f.m_UpperBound) v = f.m_UpperBound;
  // Negated as unsigned, since the most negative value has no positive counterpart in the signed
  // type.
  std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  ZFixed m = magnitude > static_cast<std::uint64_t>(zvn::kFixedSaturated) ? zvn::kFixedSaturated
                                                                          : static_cast<ZFixed>(magnitude);
  int decimals = f.m_Decimals < 0 || f.m_Decimals > 8 ? 8 : f.m_Decimals;
  m = Round(m, f.m_RoundMode, -decimals);
  // Rounding up past nine integer digits would lose the tenth: stay at the largest.
  if (m > zvn::kFixedSaturated) m = Round(zvn::kFixedSaturated, 1, -decimals);

  // integer[p] is the digit worth 10 to the power p, and fraction[i] is decimal i + 1. For 12.5,
  // integer[1] is 1, integer[0] is 2 and fraction[0] is 5.
  int integer[9], fraction[8];
  ZFixed ip = m / zvn::kFixedOne, fp = m % zvn::kFixedOne;
  for (int p = 0; p < 9; ++p, ip /= 10) integer[p] = static_cast<int>(ip % 10);
  for (int i = 7; i >= 0; --i, fp /= 10) fraction[i] = static_cast<int>(fp % 10);
  int shown = f.m_Decimals;
  // Trailing zeros are dropped by keeping digits up to the last non-zero one: 1.05 shows two.
  if (f.m_Decimals == -1) {
    shown = 0;
    for (int i = 0; i < 8; ++i)
      if (fraction[i] != 0) shown = i + 1;
  } else if (shown > 8) {
    shown = 8;
  }

  std::string digits;
  bool started = false, written = false, overflow = false;
  // Goes from the highest position down; position 0 always counts as significant, so zero still
  // yields a digit.
  for (int p = 8; p >= 0; --p) {
    bool significant = started || integer[p] != 0 || p == 0;
    bool padded = false;
    if (significant) {
      started = true;
      // A digit above the limit is dropped and turns all later digits into 9: 123.45 with at most
      // two integer digits becomes "99.99".
      if (f.m_MaxDigits > 0 && p >= f.m_MaxDigits) {
        overflow = true;
      } else {
        digits += overflow ? '9' : static_cast<char>('0' + integer[p]);
        written = true;
      }
    } else if (p < f.m_MinDigits) {
      digits += f.m_PadChar;
      padded = true;
    }
    // A separator among padding becomes one more pad, which keeps columns aligned: 12 with five
    // minimum digits gets four pads, six columns like "12,345". After digits that were all dropped
    // nothing is added, so no comma leads the text.
    if (f.m_Grouping && (p == 6 || p == 3)) {
      if (written)
        digits += ',';
      else if (padded)
        digits += f.m_PadChar;
    }
  }
  if (f.m_PointMode == 1 || (f.m_PointMode == 0 && shown > 0)) digits += '.';
  for (int i = 0; i < shown; ++i) digits += overflow ? '9' : static_cast<char>('0' + fraction[i]);

  std::string sign;
  // Zero is judged after rounding, so -0.004 with two decimals gets no minus sign.
  bool zero = m == 0;
  if (!zero && v > 0 && f.m_PlusSign)
    sign = "+";
  else if (!zero && v < 0 && f.m_MinusSign)
    sign = "-";
  else if (zero && f.m_ZeroSign)
    sign = f.m_ZeroSignIsEquals ? "=" : "±"_sj;
  else if (f.m_SpaceSign)
    sign = " ";
  std::string out = sign + digits;
  // Converted last, so sign, separators and padding become full-width too.
  return f.m_FullWidth ? zvn::ToFullWidth(out) : out;
}

void ZStrConvertFormat::StrToFormat(std::string_view spec) {
  Reset();
  spec = CutSpec(spec);
  for (std::size_t pos = 0; pos < spec.size();) {
    if (zvn::CharLength(spec, pos) == 2) {
      pos += 2;
      continue;
    }
    switch (Upper(spec[pos++])) {
      case 'C': m_Alignment = 1; break;
      case 'R': m_Alignment = 2; break;
      case 'E': m_EscapeMarkup = true; break;
      case 'W': m_FullWidth = true; break;
      case 'T': m_TotalWidth = RunInteger(ReadRun(spec, pos, IsDigit), kWidthLimit); break;
      case 'O': m_CutLength = RunInteger(ReadRun(spec, pos, IsDigit), INT32_MAX); break;
      case 'F': m_PadChar = ReadPad(spec, pos); break;
      default: break;
    }
  }
}

// The order of the steps matters: cut length and total width count bytes after the full-width
// conversion, while escaping comes last, so tags are neither counted nor cut in half.
std::string ZStrConvert::StrToStr(std::string_view text, const ZStrConvertFormat* format) {
  const ZStrConvertFormat& f = format ? *format : DefaultStrFormat();
  std::string t = f.m_FullWidth ? zvn::ToFullWidth(text) : std::string(text);
  if (f.m_CutLength > 0 && static_cast<std::size_t>(f.m_CutLength) < t.size()) {
    // Stops before a character that would cross the limit: a cut at 5 in three double-byte
    // characters leaves 4 bytes.
    std::size_t pos = 0, limit = static_cast<std::size_t>(f.m_CutLength);
    while (pos < t.size() && pos + zvn::CharLength(t, pos) <= limit) pos += zvn::CharLength(t, pos);
    t.resize(pos);
  }
  if (f.m_TotalWidth > 0 && static_cast<std::size_t>(f.m_TotalWidth) > t.size()) {
    std::size_t missing = static_cast<std::size_t>(f.m_TotalWidth) - t.size();
    std::size_t padBytes = f.m_PadChar.size();
    // The pad must not be empty. If a two-byte pad leaves one byte over, a blank fills it: 2 bytes
    // of text to width 7 need 5, which is two pads and a blank.
    std::size_t count = missing / padBytes;
    bool oddBlank = padBytes == 2 && missing % 2 == 1;
    // When centring an odd count, the extra pad goes behind the text: of three, one stands in
    // front.
    std::size_t front = f.m_Alignment == 2 ? count : f.m_Alignment == 1 ? count / 2 : 0;
    std::string out;
    if (oddBlank && f.m_Alignment == 2) out += ' ';
    for (std::size_t i = 0; i < front; ++i) out += f.m_PadChar;
    out += t;
    for (std::size_t i = front; i < count; ++i) out += f.m_PadChar;
    if (oddBlank && f.m_Alignment != 2) out += ' ';
    t = std::move(out);
  }
  if (f.m_EscapeMarkup) {
    std::string out;
    for (std::size_t i = 0; i < t.size();) {
      std::size_t n = zvn::CharLength(t, i);
      char c = t[i];
      // Copied whole, because a second byte can equal '\\', '[' or '{' and must not be escaped.
      if (n == 2) {
        out.append(t, i, 2);
      } else if (c == '<') {
        out += "<LT>";
      } else if (c == '>') {
        out += "<GT>";
      } else if (c == '{') {
        out += "<LV>";
      } else if (c == '}') {
        out += "<GV>";
      } else if (std::string_view("#$@;?|%&\\[]").find(c) != std::string_view::npos) {
        out += '<';
        out += c;
        out += '>';
      } else {
        out += c;
      }
      i += n;
    }
    t = std::move(out);
  }
  return t;
}
