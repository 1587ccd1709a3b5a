// A parsed script line and the line parser. Every label, command and text
// line is parsed once when its file loads; a command's arguments are kept
// as postfix token lists, folded to one token when they hold no variable.
// A line's text, arguments and tokens live in a ZScriptStorage shared by
// all lines of its file, so that loading does not allocate per line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/expression.h"
#include "script/value.h"

class ZVariableManager;

// Line codes besides the command codes 0 to 17,575 (0 is also a text line).
inline constexpr int kLineCodeText = 0;
inline constexpr int kLineCodeLabel = -1;
// A command line that failed: no three capitals after the at sign, no
// blank after them, or a command the table does not have. It is stored so
// that line numbers and labels stay right, and running it does nothing:
// it neither shows text nor calls a handler.
inline constexpr int kLineCodeInvalid = -3;

// Stored tokens in postfix order, with the evaluator's code of each.
struct ZTokenList : std::span<const ZValue> {
  ZTokenList() = default;
  ZTokenList(std::span<const ZValue> tokens, const ZTokenCode* codes)
      : std::span<const ZValue>(tokens), m_Codes(codes) {}
  std::span<const ZTokenCode> Codes() const { return {m_Codes, size()}; }
  friend bool operator==(const ZTokenList& a, const std::vector<ZValue>& b) { return std::ranges::equal(a, b); }

 private:
  const ZTokenCode* m_Codes = nullptr;
};

struct ZScriptArgument {
  // The signature letter ('N', 'S', 'A', 'n', 's', 'a'), 0 beyond the signature.
  char m_Kind = 0;
  // Postfix order; a single token once folded.
  ZTokenList m_Tokens;
  // The output variable's name for the letters 'n', 's', 'a'.
  std::string_view m_OutputName;
};

// Append-only storage whose elements never move: chunks that grow to a
// limit, each request kept whole in one chunk. Clearing keeps the chunks
// for the next filling.
template <class T, std::size_t kLimit>
class ZChunkStore {
 public:
  T* Append(const T* first, std::size_t n) {
    T* out = Take(n);
    std::copy(first, first + n, out);
    return out;
  }
  // Room for n elements, left as they are for the caller to fill.
  T* Take(std::size_t n) {
    while (m_Current < m_Chunks.size() && m_Chunks[m_Current].size - m_Used < n) {
      ++m_Current;
      m_Used = 0;
    }
    if (m_Current == m_Chunks.size()) {
      std::size_t last = m_Chunks.empty() ? 0 : m_Chunks.back().size;
      std::size_t size = std::max(n, std::min(kLimit, last * 2 < 16 ? 16 : last * 2));
      m_Chunks.push_back(Chunk{std::make_unique_for_overwrite<T[]>(size), size});
      m_Used = 0;
    }
    T* out = m_Chunks[m_Current].data.get() + m_Used;
    m_Used += n;
    return out;
  }
  void Clear() {
    m_Current = 0;
    m_Used = 0;
  }

 private:
  struct Chunk {
    std::unique_ptr<T[]> data;
    std::size_t size;
  };
  std::vector<Chunk> m_Chunks;
  std::size_t m_Current = 0;
  std::size_t m_Used = 0;
};

class ZScriptStorage {
 public:
  // A copy of text followed by a NUL, which stays behind the view's end.
  std::string_view Text(std::string_view text) {
    if (text.empty()) return std::string_view("");
    char* out = m_Text.Append(text.data(), text.size() + 1);
    out[text.size()] = '\0';
    return std::string_view(out, text.size());
  }
  ZTokenList Tokens(std::span<const ZValue> tokens) {
    ZTokenCode* codes = m_Codes.Take(tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) codes[i] = CodeOfToken(tokens[i]);
    return ZTokenList(std::span<const ZValue>(m_Tokens.Append(tokens.data(), tokens.size()), tokens.size()), codes);
  }
  std::span<const ZScriptArgument> Arguments(std::span<const ZScriptArgument> arguments) {
    return {m_Arguments.Append(arguments.data(), arguments.size()), arguments.size()};
  }
  // Empty again, its memory kept; nothing may still refer to its contents.
  void Clear() {
    m_Text.Clear();
    m_Tokens.Clear();
    m_Codes.Clear();
    m_Arguments.Clear();
  }

 private:
  ZChunkStore<char, 256 << 10> m_Text;
  ZChunkStore<ZValue, 4096> m_Tokens;
  ZChunkStore<ZTokenCode, 4096> m_Codes;
  ZChunkStore<ZScriptArgument, 4096> m_Arguments;
};

struct ZScriptLine {
  int m_Code = 0;
  // 1-based source line number (of a text block: its last line).
  int m_LineNumber = 0;
  std::span<const ZScriptArgument> m_Arguments;
  // The whole line (for text lines the joined block); a NUL follows it.
  std::string_view m_Text;
  // The storage of a line parsed on its own; lines of a file leave it to the file.
  std::shared_ptr<ZScriptStorage> m_OwnStorage;
};

// Parses one line into storage, which must outlive the line; errors are
// reported and the record is filled all the same.
void ParseScriptLine(std::string_view text, int lineNumber, ZScriptLine& line, ZScriptStorage& storage);
// The same, the line keeping storage of its own.
void ParseScriptLine(std::string_view text, int lineNumber, ZScriptLine& line);

// The run-time values of a command line's arguments: single tokens as they
// are (references stay unresolved), longer lists evaluated with vars.
void EvaluateLineArguments(const ZScriptLine& line, ZVariableManager& vars, std::vector<ZValue>& out);

// True when the value fits the signature letter (0 fits everything).
bool ValueFitsKind(const ZValue& value, char kind);
