// Fails on any narrow string literal that holds a non-ASCII byte without the
// _sj suffix: engine text is CP932, so UTF-8 bytes in a plain literal are a
// fault. u8 literals are UTF-8 on purpose and pass.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool IsIdent(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

int CheckFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int faults = 0, line = 1;
  std::size_t i = 0;
  // Branches that jump over a whole comment or literal count its line feeds here, or later reports
  // would name too low a line.
  auto countLines = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to && k < s.size(); ++k)
      if (s[k] == '\n') ++line;
  };
  while (i < s.size()) {
    char c = s[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      std::size_t end = s.find("*/", i + 2);
      end = end == std::string::npos ? s.size() : end + 2;
      countLines(i, end);
      i = end;
    } else if (c == '\'' && !(i > 0 && IsIdent(s[i - 1]) && s[i - 1] >= '0' && s[i - 1] <= '9')) {
      // A quote right after a digit, as in 1'000, is a digit separator and does not come here. A
      // backslash skips two characters, so an escaped quote does not end the literal.
      ++i;
      while (i < s.size() && s[i] != '\'' && s[i] != '\n') i += s[i] == '\\' ? 2 : 1;
      ++i;
    } else if (c == '"') {
      // The prefix decides the kind: u8, u, U, L, and R for raw.
      std::size_t p = i;
      while (p > 0 && IsIdent(s[p - 1])) --p;
      std::string prefix = s.substr(p, i - p);
      bool raw = !prefix.empty() && prefix.back() == 'R';
      // With R taken off, u8R leaves u8 and passes, while a bare R leaves nothing and counts as
      // narrow.
      if (raw) prefix.pop_back();
      bool narrow = prefix.empty();
      std::size_t start = i + 1, end;
      if (raw) {
        std::size_t paren = s.find('(', start);
        // For R"x(a)x" the closing mark is )x", and end lands on its last quote, just where the
        // plain branch stops.
        std::string close = ")" + s.substr(start, paren - start) + "\"";
        end = s.find(close, paren);
        end = end == std::string::npos ? s.size() : end + close.size() - 1;
      } else {
        end = start;
        while (end < s.size() && s[end] != '"' && s[end] != '\n') end += s[end] == '\\' ? 2 : 1;
      }
      bool nonAscii = false;
      for (std::size_t k = start; k < end && k < s.size(); ++k)
        if (static_cast<unsigned char>(s[k]) >= 0x80) nonAscii = true;
      // The character after the suffix is checked too, so a longer one such as _sjx does not count
      // as _sj.
      bool sj = s.compare(end + 1, 3, "_sj") == 0 && !(end + 4 < s.size() && IsIdent(s[end + 4]));
      if (narrow && nonAscii && !sj) {
        // Printed before countLines runs, so a raw literal over several lines is named by its
        // first.
        std::fprintf(stderr, "%s:%d: non-ASCII narrow literal without _sj\n", path, line);
        ++faults;
      }
      countLines(i, end);
      i = end + 1;
    } else {
      ++i;
    }
  }
  return faults;
}

}  // namespace

int main(int argc, char** argv) {
  int faults = 0;
  for (int i = 1; i < argc; ++i) faults += CheckFile(argv[i]);
  if (faults) std::fprintf(stderr, "%d literal(s) need the _sj suffix\n", faults);
  // The count is not used as the exit status: many systems keep only its low byte, and 256 faults
  // would read as success.
  return faults ? 1 : 0;
}
