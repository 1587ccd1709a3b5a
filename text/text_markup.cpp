/*
 * Turns marked-up text into a flat list of letter and tag records, and plays tag records back onto
 * a draw record or a page layout. SetLetterInfo first has ExpandBraces replace the brace tokens,
 * so a replacement may itself bring tags, then walks the result character by character and hands
 * each '<' to DivideTag. DivideTag yields an id and a raw value, which MakeTagRecord turns into
 * numbers or text by the kind in kTags. The Apply functions later read those records in list
 * order, so a later tag overrides an earlier one. Text is stepped by whole characters throughout,
 * because the second byte of a double-byte character can equal a markup byte.
 */
#include "text/text_markup.h"

#include <cstring>

#include "platform/cp932.h"
#include "platform/error_logger.h"
#include "platform/sj.h"
#include "script/expression.h"
#include "script/field_readers.h"
#include "script/fixed.h"
#include "script/num_convert.h"
#include "text/text_control.h"
#include "text/text_draw_info.h"
#include "text/text_services.h"

namespace {

using zvn::CharLength;

// Value kinds: 0 none, 1 to 4 that many integers, 5 alignment word, 6 text,
// 7 colour text.
struct TagDef {
  // Compared byte for byte, case included, with the written name after its spaces and tabs are
  // dropped: "< B >" finds B, "<b>" finds nothing.
  std::string_view name;
  // Ids 0 to 14 double as indexes into kLetterTags, so the two tables must keep the same order.
  int id;
  int kind;
};

// In lookup order; the first exact match wins.
constexpr TagDef kTags[] = {
    {"LT", 0, 0}, {"GT", 1, 0}, {"#", 2, 0}, {"$", 3, 0}, {"@", 4, 0}, {";", 5, 0}, {"LV", 6, 0}, {"GV", 7, 0},
    {"?", 8, 0}, {"|", 9, 0}, {"%", 10, 0}, {"&", 11, 0}, {"\\", 12, 0}, {"[", 13, 0}, {"]", 14, 0},
    {"FONT", kTagFont, 1}, {"SIZE", kTagSize, 1}, {"B", kTagBold, 0}, {"/B", kTagBoldOff, 0},
    {"I", kTagItalic, 0}, {"/I", kTagItalicOff, 0}, {"U", kTagUnderline, 0}, {"/U", kTagUnderlineOff, 0},
    {"D", kTagStrikeOut, 0}, {"/D", kTagStrikeOutOff, 0}, {"O", kTagOutline, 0}, {"/O", kTagOutlineOff, 0},
    {"S", kTagShadow, 0}, {"/S", kTagShadowOff, 0}, {"G", kTagGradient, 0}, {"/G", kTagGradientOff, 0},
    {"F", kTagFadeIn, 0}, {"/F", kTagFadeInOff, 0}, {"SHADOW", kTagShadowOffset, 2}, {"COL", kTagColor, 7},
    {"ECOL", kTagEdgeColor, 7}, {"GCOL", kTagSecondColor, 7}, {"SPEED", kTagSpeed, 1},
    {"TRACK", kTagTrack, 1}, {"TAB", kTagTab, 0}, {"BR", kTagBreak, 0}, {"-", kTagParagraph, 0},
    {"FEED", kTagFeed, 1}, {"BASELINE", kTagBaseline, 1},
    {"ALIGN", kTagAlign, 5}, {"LEFTINDENT", kTagLeftIndent, 1}, {"RIGHTINDENT", kTagRightIndent, 1},
    {"FIRSTINDENT", kTagFirstIndent, 1}, {"AUTOINDENT", kTagAutoIndent, 6}, {"WORDRAP", kTagWordWrap, 0},
    {"/WORDRAP", kTagWordWrapOff, 0}, {"FIRSTWORDRAP", kTagFirstWordWrap, 6}, {"LASTWORDRAP", kTagLastWordWrap, 6},
    {"TABWIDTH", kTagTabWidth, 1}, {"NORETURN", kTagNoReturn, 0}, {"/NORETURN", kTagNoReturnOff, 0},
    {"LINEOVERMODE", kTagLineOverMode, 1}, {"CLICKSKIPMODE", kTagClickSkipMode, 1},
    {"SCROLLSPEED", kTagScrollSpeed, 1}, {"AUTOVOICESTOP", kTagAutoVoiceStop, 1}, {"TEXTAREA", kTagTextArea, 1},
    {"C", kTagClickWait, 0}, {"WAIT", kTagWait, 1}, {"EFFECT", 207, 0}, {"V", 208, 6}, {"/V", 209, 0},
    {"/EFFECT", 210, 0}, {"SE", 211, 6}, {"ANI", 212, 4}, {"ANIIO", 213, 4}, {"ANIWAIT", kTagAniWait, 1},
};

// The character each of the ids 0 to 14 stands for.
constexpr char kLetterTags[] = "<>#$@;{}?|%&\\[]";

// Null means an unknown name; DivideTag then drops the whole tag.
const TagDef* FindTag(std::string_view name) {
  for (const TagDef& t : kTags)
    if (name == t.name) return &t;
  return nullptr;
}

// DivideTag passes on just the id, so the kind is looked up a second time here. An id outside the
// table counts as kind 0.
int TagKind(int id) {
  for (const TagDef& t : kTags)
    if (t.id == id) return t.kind;
  return 0;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Appends the character of len bytes at pos until one does not fit; cut is
// then set and nothing more is taken.
void AppendLimited(std::string& out, std::string_view text, std::size_t pos, std::size_t len, bool& cut) {
  // With 998 bytes stored a two-byte character does not fit and sets cut. A single byte after it
  // would fit but is refused as well, so out stays an unbroken beginning of the text.
  if (!cut && out.size() + len <= kMaxTokenBytes)
    out.append(text.substr(pos, len));
  else
    cut = true;
}

void ReportCut(const char* what) {
  ErrorLogger().Out("TextControl: %s longer than 999 bytes; the rest is skipped.", what);
}

// The bytes from pos up to the first closing byte outside double quotes
// (quotes kept), at most 999 of them; pos ends behind the closing byte.
// False at the end of the text.
bool ScanToClosing(std::string_view text, std::size_t& pos, std::string& out, char closing, const char* what) {
  bool quoted = false;
  bool cut = false;
  bool closed = false;
  while (pos < text.size()) {
    const char c = text[pos];
    // This test sees first bytes only, as pos advances by whole characters. In CP932 a second byte
    // may equal '}', and a bytewise search would end the token in the middle of such a character.
    if (c == closing && !quoted) {
      ++pos;
      closed = true;
      break;
    }
    if (c == '"') quoted = !quoted;
    const std::size_t len = CharLength(text, pos);
    // Past the limit the scan still runs on, so pos ends behind the closing byte and the skipped
    // remainder does not turn up as letters.
    AppendLimited(out, text, pos, len, cut);
    pos += len;
  }
  // A cut text is still a success; the result tells only whether the closing byte was found.
  if (cut) ReportCut(what);
  return closed;
}

bool ReadTagValue(std::string_view text, std::size_t& pos, std::string& value) {
  return ScanToClosing(text, pos, value, '>', "a tag value");
}

void ReportEndInsideTag() { ErrorLogger().Out("%s", "TextControl::DivideTag() 予期せぬ終端"_sj); }

int ValueToInt(std::string_view text) { return zvn::FixedToInt(ParseFixedPoint(text)); }

void MakeTagRecord(ZLetterInfo& rec, int id, const std::string& value) {
  rec.m_Char[0] = kTagRecordByte;
  rec.m_TagId = id;
  const int kind = TagKind(id);
  // Numbers are converted here, once. Colours stay text until ApplyDrawTag parses them.
  if (kind == 1) {
    rec.m_Value[0] = ValueToInt(value);
  } else if (kind >= 2 && kind <= 4) {
    std::string rest = value;
    for (int i = 0; i < kind; ++i) {
      // The last value takes all that remains. SHADOW=2,3 splits off "2" for m_Value[0] and
      // converts "3" for m_Value[1]. With too few values, as in SHADOW=2, the remainder is empty
      // and the later ones convert an empty text.
      if (i == kind - 1) {
        rec.m_Value[i] = ValueToInt(rest);
        break;
      }
      std::string head, tail;
      SplitAtChar(rest, head, tail, ',');
      rec.m_Value[i] = ValueToInt(head);
      rest = tail;
    }
  } else if (kind == 5) {
    const std::string word = zvn::AsciiLower(value);
    // Upper and lower case are the same here; left, an empty value and unknown words all give 0.
    rec.m_Value[0] = word == "center" ? 1 : word == "right" ? 2 : 0;
  } else {
    // Kind 0 ends here too, with the empty value DivideTag leaves for it.
    rec.m_TagString = ExtractQuotedString(value);
  }
}

// Ruby after a letter: "[" and one text per character up to "]". False
// when the text ends first; the letter is then dropped.
bool ReadRuby(std::string_view text, std::size_t& pos, ZLetterInfo& rec) {
  // The "[" must follow the letter directly. SetLetterInfo does not call this after a tag record,
  // so a literal bracket behind a letter is written <[>.
  if (pos >= text.size() || text[pos] != '[') return true;
  ++pos;
  // One entry per character, not per reading: a base letter with a two-character reading gets two
  // entries. Markup bytes inside the brackets are taken as plain ruby.
  while (pos < text.size() && text[pos] != ']') {
    const std::size_t len = CharLength(text, pos);
    rec.m_Ruby.emplace_back(text.substr(pos, len));
    pos += len;
  }
  if (pos >= text.size()) return false;
  ++pos;
  return true;
}

// For control characters, which carry no value: m_Value keeps the zeros and m_TagString the empty
// text the constructor set.
void PushTag(std::vector<ZLetterInfo>& letters, int id) {
  ZLetterInfo rec;
  rec.m_Char[0] = kTagRecordByte;
  rec.m_TagId = id;
  letters.push_back(std::move(rec));
}

std::string EvaluateToken(const std::string& token) {
  std::string expression, format;
  // The split is at the first ':' of the token. "x:" counts as having a format, an empty one, and
  // so takes the formatted path.
  const bool hasFormat = SplitAtChar(token, expression, format, ':');
  const ZValue v = EvaluateExpression(expression, zvn::TextVariables());
  if (v.IsStringLiteral()) {
    // The first character of a literal's text is its marker, not content.
    const std::string text = v.text.substr(1);
    if (!hasFormat) return ZStrConvert::StrToStr(text);
    ZStrConvertFormat f;
    f.StrToFormat(format);
    return ZStrConvert::StrToStr(text, &f);
  }
  if (!hasFormat) return ZNumConvert::DoubleToStr(v.number);
  ZNumConvertFormat f;
  f.StrToFormat(format);
  return ZNumConvert::DoubleToStr(v.number, &f);
}

// Spelled out because std::isalnum depends on the locale and is undefined for the negative values
// a char can hold.
bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string ReplaceToken(const std::string& token, const std::vector<ZTextKeyword>* keywords,
                         const std::vector<ZTextKeyword>* markupChars) {
  // The first byte picks one of three readings: '&' a keyword, an ASCII letter or digit a markup
  // character, the rest an expression. A null list switches its reading off, and such tokens go to
  // the expression evaluator as well.
  if (keywords && !token.empty() && token[0] == '&') {
    // Keys carry their '&', so the whole token is compared. Of equal keys the first wins, and a
    // keyword not in the list is replaced by nothing.
    for (const ZTextKeyword& k : *keywords)
      if (zvn::EqualsIgnoreAsciiCase(k.m_Key, token)) return k.m_Texts.empty() ? std::string() : k.m_Texts[0];
    return {};
  }
  if (markupChars && !token.empty() && IsAsciiAlnum(token[0])) {
    for (const ZTextKeyword& k : *markupChars) {
      // Only the key's first character counts. With key "r" and texts "<COL=FF0000>" and
      // "<COL=FFFFFF>", the token "rStop" becomes "<COL=FF0000>Stop<COL=FFFFFF>". A key starting
      // with a double-byte character cannot match, since it is compared with a single byte.
      if (k.m_Key.empty() || k.m_Key.substr(0, CharLength(k.m_Key, 0)) != token.substr(0, 1)) continue;
      std::string out = k.m_Texts.empty() ? std::string() : k.m_Texts[0];
      out += token.substr(1);
      if (k.m_Texts.size() > 1) out += k.m_Texts[1];
      return out;
    }
    // With a markup list given, a token such as "10+5" ends here as empty text. ExpandTextValues
    // passes no list and has the same token evaluated.
    return {};
  }
  return EvaluateToken(token);
}

// Appends whole characters of piece while out stays within the expanded
// limit; false once one did not fit.
bool AppendExpanded(std::string& out, std::string_view piece) {
  // The usual case: the piece fits whole and needs no stepping.
  if (out.size() + piece.size() <= kMaxExpandedBytes) {
    out.append(piece);
    return true;
  }
  for (std::size_t i = 0; i < piece.size();) {
    const std::size_t len = CharLength(piece, i);
    // At 19998 bytes a two-byte character would reach 20000, over the limit, so the text ends at
    // 19998 rather than with half a character.
    if (out.size() + len > kMaxExpandedBytes) return false;
    out.append(piece.substr(i, len));
    i += len;
  }
  return true;
}

// Without a zero byte find returns npos, and substr then yields the whole text.
std::string_view UpToTerminator(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

void ZLetterInfo::Reset() {
  // The second byte must be zero for a single-byte letter, because Text() decides between one and
  // two bytes by it.
  std::memset(m_Char, 0, sizeof m_Char);
  m_Width = m_Height = m_X = m_Y = 0;
  for (int& v : m_Value) v = 0;
  m_TagId = 0;
  m_TagString.clear();
  m_FirstOnLine = 1;
  m_Ruby.clear();
}

void ZTextLayout::Reset() {
  m_Tracking = 0;
  m_Feed = 1;
  m_Baseline = 0;
  m_TextArea = 0;
  m_Alignment = 0;
  m_LeftIndent = 0;
  // The -1 here and in the first indent means "not set"; ApplyLayoutTags replaces it once the
  // page's tags are read.
  m_RightIndent = -1;
  m_FirstIndent = -1;
  m_AutoIndent.clear();
  m_WordWrap = 1;
  m_NotAtLineStart = "）』」。、？！　"_sj;
  m_NotAtLineEnd = "（「『"_sj;
  m_NoReturn = 0;
  m_Selection = 0;
  m_PageOption = 0;
  m_LineOverMode = 0;
  m_ClickSkipMode = 0;
  m_ScrollSpeed = 10;
  m_AutoVoiceStop = 1;
}

bool SplitAtChar(std::string_view text, std::string& head, std::string& rest, char separator) {
  for (std::size_t i = 0; i < text.size(); i += CharLength(text, i)) {
    // text must not view head's own storage: head is overwritten while rest still has to be cut
    // from text. MakeTagRecord keeps separate strings for this reason.
    if (CharLength(text, i) == 1 && text[i] == separator) {
      head.assign(text.substr(0, i));
      rest.assign(text.substr(i + 1));
      return true;
    }
  }
  // Without a separator the whole text is the head, so a single value needs no special case at the
  // caller.
  head.assign(text);
  rest.clear();
  return false;
}

// Without the two lists, '&' tokens and those starting with a letter or digit are evaluated as
// expressions.
std::string ExpandTextValues(std::string_view text) { return TextControl::ExpandBraces(text, nullptr, nullptr); }

std::string TextControl::ExpandBraces(std::string_view text, const std::vector<ZTextKeyword>* keywords,
                                      const std::vector<ZTextKeyword>* markupChars) {
  text = UpToTerminator(text);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    // The run up to the next brace is copied at once.
    std::size_t run = pos;
    while (run < text.size() && !(text[run] == '{' && CharLength(text, run) == 1)) run += CharLength(text, run);
    // Reaching the size limit ends the expansion quietly; what is in out so far is the result.
    if (!AppendExpanded(out, text.substr(pos, run - pos))) break;
    if (run == text.size()) break;
    pos = run + 1;
    std::string token;
    // An unterminated token ends the expansion; the text before it stays.
    if (!SearchEndOfToken(text, pos, token, '}')) break;
    // The replacement goes straight to out and pos is already behind the token, so braces inside a
    // replacement stay as they are and a keyword cannot expand into itself endlessly.
    if (!AppendExpanded(out, ReplaceToken(token, keywords, markupChars))) break;
  }
  return out;
}

// pos must stand behind the opening brace. A closing byte inside double quotes belongs to the
// token, so string expressions may contain it. On failure token holds what was read, and pos is at
// the end of the text.
bool TextControl::SearchEndOfToken(std::string_view text, std::size_t& pos, std::string& token, char closing) {
  token.clear();
  if (ScanToClosing(text, pos, token, closing, "a brace token")) return true;
  ErrorLogger().Out("%s", "TextControl::SearchEndOfToken() 予期せぬ終端"_sj);
  return false;
}

bool TextControl::DivideTag(std::string_view text, std::size_t& pos, int& id, std::string& value) {
  // id stays -1 on each failing path. pos moves past the '<' even then, except when it was not at
  // a '<' to begin with; a calling loop must check that first or it would stand still.
  id = -1;
  value.clear();
  if (pos >= text.size() || text[pos] != '<') {
    ErrorLogger().Out("%s", "TextControl::DivideTag() 不正な呼び出し"_sj);
    return false;
  }
  ++pos;
  std::string name;
  bool cut = false;
  while (pos < text.size() && text[pos] != '>' && text[pos] != '=') {
    const std::size_t len = CharLength(text, pos);
    // Blanks are dropped anywhere in the name, so "/ B" reads as "/B". A value keeps its blanks,
    // since it is read by ReadTagValue.
    if (!IsBlank(text[pos])) AppendLimited(name, text, pos, len, cut);
    pos += len;
  }
  if (cut) ReportCut("a tag name");
  if (pos >= text.size()) {
    ReportEndInsideTag();
    return false;
  }
  // A name cut at the limit is far longer than the table's names and so ends up as unknown.
  const TagDef* tag = FindTag(name);
  if (!tag) {
    // The unknown tag is dropped up to its '>'.
    ErrorLogger().Out("%s", "TextControl::DivideTag() 未知のタグ"_sj);
    std::string ignored;
    // The name loop stopped at '>' or '='. After '=' the value is read into a throwaway string,
    // with quotes honoured, so that a quoted '>' does not end the tag early.
    if (text[pos] == '>')
      ++pos;
    else if (!ReadTagValue(text, ++pos, ignored))
      ReportEndInsideTag();
    return false;
  }
  if (text[pos] == '>') {
    // A tag written without a value takes an empty one.
    ++pos;
    id = tag->id;
    return true;
  }
  ++pos;
  // A superfluous value does no harm: <B=1> is reported, its value thrown away, and the tag works
  // as <B>.
  if (tag->kind == 0) {
    ErrorLogger().Out("%s", "TextControl::DivideTag() 設定値不要なタグに値を設定している"_sj);
    std::string ignored;
    if (!ReadTagValue(text, pos, ignored)) {
      ReportEndInsideTag();
      return false;
    }
    id = tag->id;
    return true;
  }
  if (!ReadTagValue(text, pos, value)) {
    ReportEndInsideTag();
    // The value read so far is dropped, so a failing call hands back no half value.
    value.clear();
    return false;
  }
  id = tag->id;
  return true;
}

void TextControl::SetLetterInfo(std::string_view text, std::vector<ZLetterInfo>& letters,
                                const std::vector<ZTextKeyword>& keywords,
                                const std::vector<ZTextKeyword>& markupChars) {
  // t below is a view into this string, which therefore has to live until the loop ends.
  const std::string expanded = ExpandBraces(text, &keywords, &markupChars);
  // Cut again, because a replacement may have brought in a zero byte that the source text did not
  // have.
  const std::string_view t = UpToTerminator(expanded);
  // Just a guess, at two bytes per letter; push_back grows the list where it falls short.
  letters.reserve(letters.size() + t.size() / 2);
  std::size_t pos = 0;
  while (pos < t.size()) {
    const char c = t[pos];
    // Some control characters work only as the final byte of the text, others only before it.
    const bool last = pos + 1 == t.size();
    // Tested ahead of the switch, so second bytes that equal '|' or '\\' do not act as control
    // characters.
    if (CharLength(t, pos) == 2) {
      ZLetterInfo rec;
      rec.m_Char[0] = t[pos];
      rec.m_Char[1] = t[pos + 1];
      pos += 2;
      // ReadRuby fails only at the end of the text, so nothing is left to read; the letters
      // gathered so far stay in the list.
      if (!ReadRuby(t, pos, rec)) return;
      letters.push_back(std::move(rec));
      continue;
    }
    switch (c) {
      case '<': {
        int id;
        std::string value;
        // A failed tag leaves no record, and pos is already past it, so the loop carries on with
        // the text behind.
        if (!DivideTag(t, pos, id, value)) continue;
        ZLetterInfo rec;
        // Such a letter bypasses the switch below: a final <#> shows a '#', where a bare final '#'
        // becomes a page wait.
        if (id <= kTagRightBracket)
          rec.m_Char[0] = kLetterTags[id];
        else
          MakeTagRecord(rec, id, value);
        letters.push_back(std::move(rec));
        continue;
      }
      case '|':
        PushTag(letters, kTagParagraph);
        ++pos;
        continue;
      case '\\':
        // The order matters to whoever walks the list: first the wait, then the paragraph.
        PushTag(letters, kTagClickWait);
        PushTag(letters, kTagParagraph);
        ++pos;
        continue;
      case '\t':
        PushTag(letters, kTagTab);
        ++pos;
        continue;
      case '#':
      case '&':
        // Anywhere else, as in "No #1", both characters are ordinary letters.
        if (last) {
          PushTag(letters, c == '#' ? kTagPageWait : kTagClearPage);
          ++pos;
          continue;
        }
        break;
      case '%':
      case '?':
        if (!last) {
          // Each item but one at the very start opens a new paragraph. "?Yes%No" gives select
          // item, Y, e, s, paragraph, disabled item, N, o. The byte position decides, so an item
          // behind a leading tag gets a paragraph too.
          if (pos > 0) PushTag(letters, kTagParagraph);
          PushTag(letters, c == '%' ? kTagDisabledItem : kTagSelectItem);
          ++pos;
          continue;
        }
        // A final '?' marks a selection, while a final '%' falls through and becomes a letter.
        if (c == '?') {
          PushTag(letters, kTagSelection);
          ++pos;
          continue;
        }
        break;
      default:
        break;
    }
    ZLetterInfo rec;
    rec.m_Char[0] = c;
    ++pos;
    if (!ReadRuby(t, pos, rec)) return;
    letters.push_back(std::move(rec));
  }
}

void ApplyDrawTag(const ZLetterInfo& tag, ZTextDrawInfo& draw) {
  // Copied up front for the one-number tags. Ids of other groups fall to the default, so callers
  // may pass a tag of whatever group.
  const int v = tag.m_Value[0];
  switch (tag.m_TagId) {
    case kTagFont: draw.m_Font = v; break;
    case kTagSize: draw.m_Size = v; break;
    case kTagBold: draw.m_Bold = 1; break;
    case kTagBoldOff: draw.m_Bold = 0; break;
    case kTagItalic: draw.m_Italic = 1; break;
    case kTagItalicOff: draw.m_Italic = 0; break;
    case kTagUnderline: draw.m_Underline = 1; break;
    case kTagUnderlineOff: draw.m_Underline = 0; break;
    case kTagStrikeOut: draw.m_StrikeOut = 1; break;
    case kTagStrikeOutOff: draw.m_StrikeOut = 0; break;
    case kTagOutline: draw.m_Outline = 1; break;
    case kTagOutlineOff: draw.m_Outline = 0; break;
    case kTagShadow: draw.m_Shadow = 1; break;
    case kTagShadowOff: draw.m_Shadow = 0; break;
    case kTagGradient: draw.m_UseSecondColor = 1; break;
    case kTagGradientOff: draw.m_UseSecondColor = 0; break;
    case kTagFadeIn: draw.m_FadeIn = 1; break;
    case kTagFadeInOff: draw.m_FadeIn = 0; break;
    case kTagShadowOffset:
      draw.m_ShadowX = tag.m_Value[0];
      draw.m_ShadowY = tag.m_Value[1];
      break;
    // Parsed at each application, so a malformed colour is reported again each time its tag is
    // applied.
    case kTagColor: draw.m_Color = ParseTagColour(tag.m_TagString); break;
    case kTagEdgeColor: draw.m_EdgeColor = ParseTagColour(tag.m_TagString); break;
    case kTagSecondColor: draw.m_SecondColor = ParseTagColour(tag.m_TagString); break;
    case kTagSpeed: draw.m_Speed = v; break;
    default: break;
  }
}

void ApplyLayoutTag(const ZLetterInfo& tag, ZTextLayout& layout) {
  // TRACK, FEED and BASELINE are not handled here. Their record fields change through
  // ApplyDefaultFormatTags, while inside a page they act at their position in the line.
  const int v = tag.m_Value[0];
  switch (tag.m_TagId) {
    case kTagAlign: layout.m_Alignment = v; break;
    case kTagLeftIndent: layout.m_LeftIndent = v; break;
    case kTagRightIndent: layout.m_RightIndent = v; break;
    case kTagFirstIndent: layout.m_FirstIndent = v; break;
    case kTagAutoIndent: layout.m_AutoIndent = tag.m_TagString; break;
    case kTagWordWrap: layout.m_WordWrap = 1; break;
    case kTagWordWrapOff: layout.m_WordWrap = 0; break;
    case kTagFirstWordWrap: layout.m_NotAtLineStart = tag.m_TagString; break;
    case kTagLastWordWrap: layout.m_NotAtLineEnd = tag.m_TagString; break;
    case kTagTabWidth: layout.m_TabWidth = v; break;
    case kTagNoReturn: layout.m_NoReturn = 1; break;
    case kTagNoReturnOff: layout.m_NoReturn = 0; break;
    case kTagLineOverMode: layout.m_LineOverMode = v; break;
    case kTagClickSkipMode: layout.m_ClickSkipMode = v; break;
    case kTagScrollSpeed: layout.m_ScrollSpeed = v; break;
    case kTagAutoVoiceStop: layout.m_AutoVoiceStop = v; break;
    case kTagTextArea: layout.m_TextArea = v; break;
    case kTagSelection: layout.m_Selection = 1; break;
    default: break;
  }
}

void ApplyLayoutTags(ZTextLayout& layout, const std::vector<ZLetterInfo>& letters, int letterSize, int option) {
  for (const ZLetterInfo& rec : letters)
    if (rec.IsTag()) ApplyLayoutTag(rec, layout);
  // The fallbacks wait until all tags are read, because they depend on other fields. At letter
  // size 24 with no right indent set, word wrap on gives 24 and /WORDRAP gives 0, wherever that
  // tag stood. A negative indent from a tag counts as not set too.
  if (layout.m_RightIndent < 0) layout.m_RightIndent = layout.m_WordWrap ? letterSize : 0;
  // LEFTINDENT=30 alone makes the first line start at 30 as well.
  if (layout.m_FirstIndent < 0) layout.m_FirstIndent = layout.m_LeftIndent;
  layout.m_PageOption = static_cast<char>(option);
}

// Reads a default format into both records at once, sorted by id range. Unlike ApplyLayoutTags it
// resolves no -1 indents, so a page's own tags can still settle them.
void ApplyDefaultFormatTags(const std::vector<ZLetterInfo>& letters, ZTextDrawInfo& draw, ZTextLayout& layout) {
  for (const ZLetterInfo& rec : letters) {
    if (!rec.IsTag()) continue;
    const int id = rec.m_TagId;
    if (id >= 50 && id <= 99)
      ApplyDrawTag(rec, draw);
    else if (id == kTagTrack)
      layout.m_Tracking = rec.m_Value[0];
    else if (id == kTagFeed)
      layout.m_Feed = rec.m_Value[0];
    else if (id == kTagBaseline)
      layout.m_Baseline = rec.m_Value[0];
    else if ((id >= 150 && id <= 199) || id == kTagSelection)
      ApplyLayoutTag(rec, layout);
  }
}

int ParseTagColour(std::string_view text) {
  const std::string lower = zvn::AsciiLower(text);
  // The first six characters; a double-byte one is no digit.
  char chars[6] = {};
  // Positions count characters, not bytes. Places the text does not fill keep their zero and fail
  // the digit test below.
  for (std::size_t pos = 0, k = 0; pos < lower.size() && k < 6; pos += CharLength(lower, pos), ++k)
    chars[k] = CharLength(lower, pos) == 1 ? lower[pos] : '\0';
  int colour = 0;
  for (int pair = 0; pair < 3; ++pair) {
    int byte = 0;
    bool good = true;
    for (int d = 0; d < 2 && good; ++d) {
      const char c = chars[pair * 2 + d];
      if (c >= '0' && c <= '9')
        byte = byte * 16 + (c - '0');
      else if (c >= 'a' && c <= 'f')
        byte = byte * 16 + (c - 'a' + 10);
      else
        good = false;
    }
    // A bad pair costs just itself: "FFxx80" gives red 255, green 0, blue 128, that is 0x8000FF.
    // An empty text fails for all three pairs and gives 0 with three reports.
    if (!good) {
      ErrorLogger().Out("%s", "色指定に誤りがある."_sj);
      byte = 0;
    }
    // The first pair lands in the lowest byte: "FFDEAD" becomes 0xADDEFF.
    colour |= byte << (8 * pair);
  }
  return colour;
}

bool IsLetterInSet(const ZLetterInfo& letter, std::string_view set) {
  // A tag's marker byte is no character, so it must not be compared with the set.
  if (letter.IsTag()) return false;
  const std::string_view ch = letter.Text();
  // Stepping by whole characters keeps a letter from matching across the border of two neighbours
  // in the set.
  for (std::size_t i = 0; i < set.size(); i += CharLength(set, i))
    if (set.substr(i, CharLength(set, i)) == ch) return true;
  return false;
}
