// Any bytes as a scenario text laid out by a text control under the
// fixed-width measurer. The first byte gives the number of keywords (low
// two bits) and markup characters (next two bits) and whether a default
// format follows (bit 4); their texts are the input's first fields,
// separated by 0x01 bytes, and the rest is the text. The page must end in
// a text end and a terminator, every letter's bytes must come, in order,
// from the text as the braces expand it, and the cursor and the back log
// must walk the page.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp932.h"
#include "platform/reporter.h"
#include "quiet_logger.h"
#include "script/value.h"
#include "script/variables.h"
#include "text/back_log.h"
#include "text/text_control.h"
#include "text/text_services.h"

namespace {

// The next field of the input, up to a 0x01 byte or the end.
std::string Field(std::string_view& in) {
  const std::size_t end = in.find('\x01');
  std::string field(in.substr(0, end));
  in = end == std::string_view::npos ? std::string_view() : in.substr(end + 1);
  return field;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckLetterSources(const std::vector<ZTextItem>& items, const std::string& expanded) {
  std::size_t pos = 0;
  for (const ZTextItem& item : items) {
    if (item.m_Kind != ZTextItem::kLetter) continue;
    const std::string& t = item.m_Draw.m_Text;
    Check(t.size() == 1 || (t.size() == 2 && zvn::IsLeadByte(t[0])));
    // The tags LV and GV stand for braces that the text need not hold.
    if (t == "{" || t == "}") continue;
    const std::size_t found = expanded.find(t, pos);
    Check(found != std::string::npos);
    pos = found + t.size();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetReportStderr(false);
  static QuietLogger quiet;
  SetErrorLogger(&quiet);
  static zvn::ZFixedWidthMeasurer measurer;
  zvn::SetTextMeasurer(&measurer);
  // Braces may assign variables, so the page and the check each expand
  // with variables fresh from the same start.
  auto freshVariables = [] {
    ZVariableManager v;
    v.DefineWork("#a", 4);
    v.DefineWork("$s", 2);
    v.SetString(ZValue(0, "$s"), "<B>{x}|\\");
    return v;
  };
  ZVariableManager formatVariables = freshVariables();
  zvn::SetTextVariables(&formatVariables);
  ZBackLog backLog;
  zvn::SetTextBackLog(&backLog);

  std::string_view in(reinterpret_cast<const char*>(data), size);
  TextControl control;
  control.AddTextArea(0, 0, 200, 100, true);
  // The same tables as the control's, for the expansion alone.
  std::vector<ZTextKeyword> keywords, markupChars;
  if (!in.empty()) {
    const unsigned header = static_cast<unsigned char>(in[0]);
    in.remove_prefix(1);
    for (unsigned i = 0; i < (header & 3); ++i) {
      const std::string name = Field(in);
      const std::string replacement = Field(in);
      control.AddKeyword(name, replacement);
      keywords.push_back({"&" + name, {replacement}});
    }
    for (unsigned i = 0; i < ((header >> 2) & 3); ++i) {
      const std::string key = Field(in);
      const std::string opening = Field(in);
      const std::string closing = Field(in);
      control.AddMarkupChar(key, opening, closing);
      markupChars.push_back({key, {opening, closing}});
    }
    if (header & 0x10) control.SetDefaultFormat(Field(in));
  }
  const std::string text(in);
  ZVariableManager pageVariables = freshVariables();
  zvn::SetTextVariables(&pageVariables);
  control.SetText(text, 1, true);

  const std::vector<ZTextItem>& items = control.Items();
  Check(items.size() >= 2);
  Check(items[items.size() - 2].m_Kind == ZTextItem::kTextEnd);
  Check(items.back().m_Kind == ZTextItem::kTerminator);
  ZVariableManager checkVariables = freshVariables();
  zvn::SetTextVariables(&checkVariables);
  CheckLetterSources(items, TextControl::ExpandBraces(text, &keywords, &markupChars));

  for (std::size_t i = 0; i <= items.size(); ++i) control.NextItem();
  Check(control.GetCurrentItem().m_Kind == ZTextItem::kTerminator);
  control.BackLogRewind();
  control.BackLogForward();
  control.BackLogLatest();
  Check(control.Items().size() == items.size());
  ExpandTextValues(text);

  zvn::SetTextBackLog(nullptr);
  zvn::SetTextMeasurer(nullptr);
  zvn::SetTextVariables(nullptr);
  SetErrorLogger(nullptr);
  return 0;
}
