/*
 * Lists laid-out text in readable form, one output line for each item. DumpTextScenario first
 * loads the file's tables into a control of its own, then lays out each text line separately and
 * passes the resulting items to DumpTextItems.
 */
#include "text/text_dump.h"

#include <cstdio>

#include "text/text_control.h"

namespace {

const char* KindName(int kind) {
  switch (kind) {
    case ZTextItem::kTag: return "tag";
    case ZTextItem::kLetter: return "letter";
    case ZTextItem::kLineEnd: return "line-end";
    case ZTextItem::kTextEnd: return "text-end";
    case ZTextItem::kTerminator: return "terminator";
    default: return "reset";
  }
}

// Must run before any text is set, so that the layout knows the definitions. Each loop ends at the
// first group that cannot be read, and a missing or empty $TDF keeps the control's own default
// format.
void ReadTables(ZScriptFile& file, TextControl& control) {
  std::string v[3];
  file.SelectDefinition("$TKY");
  while (file.NextStrings(v, 2) == 0) control.AddKeyword(v[0], v[1]);
  file.SelectDefinition("$TMC");
  while (file.NextStrings(v, 3) == 0) control.AddMarkupChar(v[0], v[1], v[2]);
  std::string format;
  if (file.GetString("$TDF", format, "") && !format.empty()) control.SetDefaultFormat(format);
}

}  // namespace

std::string DumpTextItems(const std::vector<ZTextItem>& items) {
  std::string out;
  char buffer[160];
  for (const ZTextItem& item : items) {
    // The fixed buffer takes only numbers and kind names; strings of open length are appended to
    // out directly.
    std::snprintf(buffer, sizeof buffer, "%-10s x=%d y=%d w=%d h=%d line=%d gap=%d", KindName(item.m_Kind),
                  item.m_Draw.m_X, item.m_Draw.m_Y, item.m_Width, item.m_Height, item.m_LineHeight, item.m_LineGap);
    out += buffer;
    if (item.m_Kind == ZTextItem::kLetter) {
      out += " \"" + item.m_Draw.m_Text + "\"";
      for (std::size_t i = 0; i < item.m_Draw.m_Ruby.size(); ++i)
        out += (i ? "," : " ruby ") + item.m_Draw.m_Ruby[i];
      // The colour prints in its stored order of blue, green, red, so pure red shows as 0000FF.
      std::snprintf(buffer, sizeof buffer, " size=%d colour=%06X", item.m_Draw.m_Size, item.m_Draw.m_Color);
      out += buffer;
    } else if (item.m_Kind == ZTextItem::kTag) {
      std::snprintf(buffer, sizeof buffer, " id=%d values=%d,%d,%d,%d", item.m_Tag.m_Id, item.m_Tag.m_Value[0],
                    item.m_Tag.m_Value[1], item.m_Tag.m_Value[2], item.m_Tag.m_Value[3]);
      out += buffer;
      if (!item.m_Tag.m_String.empty()) out += " \"" + item.m_Tag.m_String + "\"";
    }
    out += '\n';
  }
  return out;
}

std::string DumpTextScenario(ZScriptFile& file, int width) {
  TextControl control;
  control.AddTextArea(0, 0, width, 1 << 20, false);
  ReadTables(file, control);
  std::string out;
  for (int i = 0; i < file.GetLineCount(); ++i) {
    // Only lines with code 0 are laid out; the others leave no trace in the listing.
    if (file.GetLineCode(i) != 0) continue;
    out += "# line " + std::to_string(file.GetLineNumber(i)) + ": " + file.GetLineText(i) + "\n";
    // Empties the control so that items of the previous line are not listed again.
    control.Clear();
    control.SetText(file.GetLineText(i), 0, false);
    out += DumpTextItems(control.Items());
  }
  return out;
}
