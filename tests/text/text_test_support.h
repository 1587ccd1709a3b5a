// Helpers of the text tests: letter lists and pages in a compact written
// form, under the fixed-width measurer and a recording error logger.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/sj.h"
#include "testing/recording_logger.h"
#include "text/text_control.h"
#include "text/text_services.h"

namespace zvn::testing {

// Letters as their bytes with "[ruby,...]", tags as "<id>", joined by
// blanks.
inline std::string Describe(const std::vector<ZLetterInfo>& letters) {
  std::string out;
  for (const ZLetterInfo& r : letters) {
    if (!out.empty()) out += ' ';
    if (r.IsTag()) {
      out.append("<").append(std::to_string(r.m_TagId)).append(">");
      continue;
    }
    out += r.Text();
    if (r.m_Ruby.empty()) continue;
    out += '[';
    for (std::size_t i = 0; i < r.m_Ruby.size(); ++i) out += (i ? "," : "") + r.m_Ruby[i];
    out += ']';
  }
  return out;
}

inline std::vector<ZLetterInfo> Letters(std::string_view text, const std::vector<ZTextKeyword>& keywords = {},
                                        const std::vector<ZTextKeyword>& markupChars = {}) {
  std::vector<ZLetterInfo> letters;
  TextControl::SetLetterInfo(text, letters, keywords, markupChars);
  return letters;
}

// The fixed-width measurer and a recording logger while a test runs.
class TextTest : public ::testing::Test {
 protected:
  TextTest() { SetTextMeasurer(&m_Measurer); }
  ~TextTest() override {
    SetTextMeasurer(nullptr);
    SetTextAntialias(1);
  }
  int Count(const std::string& part) const {
    int n = 0;
    for (const std::string& m : log.messages) n += m.find(part) != std::string::npos;
    return n;
  }

  ScopedRecordingLogger log;

 private:
  ZFixedWidthMeasurer m_Measurer;
};

}  // namespace zvn::testing
