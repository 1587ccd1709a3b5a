/*
 * Reads numbers, colours, quoted strings and path parts out of script text, in forward passes
 * without backtracking. The pointer readers return where they stopped, so a caller can go on from
 * there, and they leave the caller's value as it was when the digits are missing or too few. The
 * readers taking a view return their result directly, with zero or an empty string when nothing
 * was found. File names and quoted text are walked by whole CP932 characters.
 */
#include "script/field_readers.h"

#include "platform/cp932.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the six digits; false (and nothing read into rgb) when fewer.
const char* ReadHexTriple(const char* pos, std::uint32_t rgb[3], bool& complete) {
  while (IsBlank(*pos)) ++pos;
  int count = 0;
  std::uint32_t pairs[3] = {0, 0, 0};
  while (count < 6) {
    int d = HexDigit(*pos);
    if (d < 0) break;
    // Two digits make one pair: "1A2B3C" fills 0x1A, 0x2B and 0x3C, count / 2 choosing the slot.
    pairs[count / 2] = pairs[count / 2] * 16 + static_cast<std::uint32_t>(d);
    ++count;
    ++pos;
    while (IsBlank(*pos)) ++pos;
  }
  complete = count == 6;
  // Written after a short read too, with the partial pairs, so callers test complete before using
  // them.
  for (int i = 0; i < 3; ++i) rgb[i] = pairs[i];
  return pos;
}

// Position just after the last separator that is not a trail byte.
std::size_t FileNameStart(std::string_view path) {
  std::size_t start = 0;
  // A CP932 trail byte can equal '\' (0x5C); stepping by bytes would split the path inside a
  // character.
  for (std::size_t i = 0; i < path.size(); i += zvn::CharLength(path, i))
    if (path[i] == '\\' || path[i] == '/') start = i + 1;
  return start;
}

}  // namespace

const char* ParseUnsigned(const char* pos, std::uint32_t& value) {
  std::uint32_t v = 0;
  bool any = false;
  // Blanks do not end the number: "1 2,3" gives 12 and stops at the ','. Large values wrap modulo
  // 2^32.
  for (;; ++pos) {
    if (*pos >= '0' && *pos <= '9') {
      v = v * 10 + static_cast<std::uint32_t>(*pos - '0');
      any = true;
    } else if (!IsBlank(*pos)) {
      break;
    }
  }
  if (any) value = v;
  return pos;
}

const char* ParseHexRGB(const char* pos, std::uint32_t& colour) {
  std::uint32_t p[3];
  bool complete;
  pos = ReadHexTriple(pos, p, complete);
  if (complete) colour = p[0] * 65536 + p[1] * 256 + p[2];
  return pos;
}

const char* ParseHexColorRef(const char* pos, std::uint32_t& colour) {
  std::uint32_t p[3];
  bool complete;
  pos = ReadHexTriple(pos, p, complete);
  if (complete) colour = p[2] * 65536 + p[1] * 256 + p[0];
  return pos;
}

int ParseInteger(std::string_view text) {
  if (text.size() > 127) text = text.substr(0, 127);
  std::uint32_t v = 0;
  bool negative = false;
  for (char c : text) {
    if (c == '\0' || c == ',' || c == '.') break;
    if (c == '-')
      negative = true;
    else if (c >= '0' && c <= '9')
      v = v * 10 + static_cast<std::uint32_t>(c - '0');
  }
  // Negated while unsigned, so no value overflows. A '-' between digits counts too: "5-3" gives
  // -53.
  if (negative) v = 0 - v;
  return static_cast<int>(v);
}

std::string ExtractQuotedString(std::string_view text) {
  constexpr std::size_t kLimit = 999;
  std::string out;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size() && text[i] != '\0';) {
    std::size_t n = zvn::CharLength(text, i);
    if (n == 1 && text[i] == '"') {
      // Only inside quotes does a pair stand for one quote; outside, it opens and closes an empty
      // run.
      if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
        if (out.size() + 1 <= kLimit) out += '"';
        i += 2;
        continue;
      }
      quoted = !quoted;
    } else if (quoted && out.size() + n <= kLimit) {
      // A character that does not fit is dropped and the scan goes on, so at 998 bytes a later
      // single byte still fits.
      out.append(text.substr(i, n));
    }
    i += n;
  }
  return out;
}

std::string GetFolderPart(std::string_view path) { return std::string(path.substr(0, FileNameStart(path))); }

std::string GetFileNameWithDot(std::string_view path) {
  std::string_view name = path.substr(FileNameStart(path));
  std::size_t dot = std::string_view::npos;
  for (std::size_t i = 0; i < name.size(); i += zvn::CharLength(name, i))
    if (name[i] == '.') dot = i;
  // "a.b.txt" gives "a.b."; a name without a dot is returned whole.
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot + 1));
}

std::string GetLowerExtension(std::string_view path) {
  std::string_view name = path.substr(FileNameStart(path));
  std::size_t dot = std::string_view::npos;
  for (std::size_t i = 0; i < name.size(); i += zvn::CharLength(name, i))
    if (name[i] == '.') dot = i;
  return dot == std::string_view::npos ? std::string() : zvn::AsciiLower(name.substr(dot + 1));
}
