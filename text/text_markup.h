// Message markup: the letter records a marked-up text becomes, the tag ids
// and the page layout record the tags set, and the routines that expand
// braces, read tags and apply them. TextControl (text/text_control.h) owns
// the entry points; the free routines are shared with the text labels.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class ZTextDrawInfo;

enum TextTagId : int {
  // 0 to 14 become letters of the character they name.
  kTagLT = 0,
  kTagRightBracket = 14,
  // Draw record tags.
  kTagFont = 50,
  kTagSize = 51,
  kTagBold = 52,
  kTagBoldOff = 53,
  kTagItalic = 54,
  kTagItalicOff = 55,
  kTagUnderline = 56,
  kTagUnderlineOff = 57,
  kTagStrikeOut = 58,
  kTagStrikeOutOff = 59,
  kTagOutline = 60,
  kTagOutlineOff = 61,
  kTagShadow = 62,
  kTagShadowOff = 63,
  kTagGradient = 64,
  kTagGradientOff = 65,
  kTagFadeIn = 66,
  kTagFadeInOff = 67,
  kTagShadowOffset = 68,
  kTagColor = 70,
  kTagEdgeColor = 71,
  kTagSecondColor = 72,
  kTagSpeed = 73,
  // Line layout at their position.
  kTagTrack = 100,
  kTagTab = 101,
  kTagBreak = 102,
  kTagParagraph = 103,
  kTagFeed = 105,
  kTagBaseline = 106,
  // Page layout.
  kTagAlign = 150,
  kTagLeftIndent = 151,
  kTagRightIndent = 152,
  kTagFirstIndent = 153,
  kTagAutoIndent = 154,
  kTagWordWrap = 155,
  kTagWordWrapOff = 156,
  kTagFirstWordWrap = 157,
  kTagLastWordWrap = 158,
  kTagTabWidth = 159,
  kTagNoReturn = 160,
  kTagNoReturnOff = 161,
  kTagLineOverMode = 162,
  kTagClickSkipMode = 163,
  kTagScrollSpeed = 164,
  kTagAutoVoiceStop = 165,
  kTagTextArea = 166,
  // Events for the consumer.
  kTagClearPage = 200,
  kTagPageWait = 201,
  kTagSelection = 202,
  kTagSelectItem = 203,
  kTagDisabledItem = 204,
  kTagClickWait = 205,
  kTagWait = 206,
  kTagAniWait = 214,
};

// The marker byte of a tag or control record.
inline constexpr char kTagRecordByte = 8;

// One visible character (one or two bytes, with its ruby) or one tag.
struct ZLetterInfo {
  ZLetterInfo() { Reset(); }
  void Reset();
  bool IsTag() const { return m_Char[0] == kTagRecordByte; }
  bool IsTag(int id) const { return IsTag() && m_TagId == id; }
  // The character's bytes: one or two.
  std::string_view Text() const { return std::string_view(m_Char, m_Char[1] ? 2 : 1); }

  char m_Char[3];
  int m_Width;
  int m_Height;
  int m_X;
  int m_Y;
  int m_Value[4];
  int m_TagId;
  std::string m_TagString;
  char m_FirstOnLine;
  std::vector<std::string> m_Ruby;
};

// The layout of one page.
struct ZTextLayout {
  ZTextLayout() { Reset(); }
  // Every field but the tab width.
  void Reset();

  int m_Tracking;
  int m_Feed;
  int m_Baseline;
  int m_TextArea;
  int m_Alignment;
  // 0: never set; stops then fall back to four letter sizes.
  int m_TabWidth = 0;
  int m_LeftIndent;
  int m_RightIndent;
  int m_FirstIndent;
  std::string m_AutoIndent;
  char m_WordWrap;
  std::string m_NotAtLineStart;
  std::string m_NotAtLineEnd;
  char m_NoReturn;
  char m_Selection;
  char m_PageOption;
  int m_LineOverMode;
  int m_ClickSkipMode;
  int m_ScrollSpeed;
  int m_AutoVoiceStop;
};

// A keyword ("&" and its name, one replacement) or a markup character (its
// key, the opening and the closing text).
struct ZTextKeyword {
  std::string m_Key;
  std::vector<std::string> m_Texts;
};

// The longest tag name, tag value or brace token, in bytes.
inline constexpr std::size_t kMaxTokenBytes = 999;
// The longest expanded text, in bytes.
inline constexpr std::size_t kMaxExpandedBytes = 19999;

// head: the bytes before the first separator; rest: those after it, empty
// when there is none. Double-byte characters are stepped over whole.
// True when the separator was found.
bool SplitAtChar(std::string_view text, std::string& head, std::string& rest, char separator);
// Every brace token as an expression with an optional format.
std::string ExpandTextValues(std::string_view text);
void ApplyDrawTag(const ZLetterInfo& tag, ZTextDrawInfo& draw);
void ApplyLayoutTag(const ZLetterInfo& tag, ZTextLayout& layout);
void ApplyLayoutTags(ZTextLayout& layout, const std::vector<ZLetterInfo>& letters, int letterSize, int option);
void ApplyDefaultFormatTags(const std::vector<ZLetterInfo>& letters, ZTextDrawInfo& draw, ZTextLayout& layout);
// Three hexadecimal pairs RRGGBB as 0x00BBGGRR.
int ParseTagColour(std::string_view text);
// Whether letter holds one of the characters of set, byte for byte.
bool IsLetterInSet(const ZLetterInfo& letter, std::string_view set);
