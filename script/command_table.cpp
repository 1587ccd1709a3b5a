/*
 * Turns a list of command strings into a directly indexed signature table and answers what kind of
 * value each argument of a command must be. The constructor first marks every possible code as
 * unused, then fills in the listed commands and the operator levels. After that the table is only
 * read, through the shared instance of CommandTable(). A caller gets an entry by code from
 * Signature and hands it to GetArgumentKind once per argument index.
 */
#include "script/command_table.h"

#include <cstring>

#include "platform/reporter.h"
#include "platform/sj.h"

namespace {

constexpr const char* kSources[] = {
    "@CFM A.", "@CDF a.", "@CSA aNN.", "@CSS aN.", "@CDW a.",
    "@CDG a.", "@CIF NS", "@CJP S", "@CJC NS.", "@CJS NS.",
    "@CED ", "@CWT N", "@CCW ", "@CCT N", "@CLS n",
    "@CWC S", "@FRD nN", "@CLR ", "@CIT S", "@CIE ",
    "@CIP A.", "@CIR n", "@CIS s", "@CCP ", "@CSM SSN",
    "@CSJ S", "@CSE ", "@CSD ", "@SBC SA.", "@SBRA.",
    "@SBAa.", "@SBGa.", "@EBP ", "@EOP A.", "@LLD NS",
    "@LLP NNNS", "@LCL N", "@LCA ", "@LUD ", "@LUT NN",
    "@LFA NNNN.", "@LFS ", "@LFE ", "@LPA NNNNNNNNNNN", "@LPG S",
    "@LTT N", "@LTB N", "@LSH N.", "@LDG NNSS", "@LDB NNSN.",
    "@LDT NN", "@AGP n", "@ALP ", "@ADR NNN.", "@ADA NNNN.",
    "@ALD NS", "@DBL N.", "@DSCN.", "@AERN.", "@ACS N",
    "@AES NN", "@ANC NNNNN", "@ANB NNNNNNNNN", "@ANL NNNN", "@ANP NN",
    "@ANS NN", "@AND NN", "@ANV NNn", "@TAP NNNNN", "@BSW ",
    "@BCO NNN", "@BCE NNN", "@BCH NNN", "@BCR NNN", "@BCP NNN",
    "@TUD N", "@TCT NNS", "@TCP NNNN", "@TCV NNN", "@NSS NN",
    "@NSH NN", "@NSV NNN", "@NCC NNNNN", "@NCS NN", "@NCH NN",
    "@NCV NNN", "@NDS NNNNN", "@NDM NNNN", "@NDD N", "@PBV NNN",
    "@PBS NNNN", "@PBH NN", "@FDF SN", "@FDN a.", "@FRA Sn",
    "@FRS Ss", "@FRN Sn", "@FWS SS", "@FWN SN", "@MNF N",
    "@MVP SNN", "@SML S", "@SMD S", "@SMP ", "@SME ",
    "@SMS ", "@SMF N", "@SMY N", "@SMW N", "@SMI n",
    "@SVL S", "@SVD S", "@SVP ", "@SVE ", "@SVS ",
    "@SVF N", "@SVY N", "@SVW N", "@SVI n", "@SVN N.",
    "@SEL S", "@SED S", "@SEP N", "@SEE N", "@SES N",
    "@SEA ", "@SEF NN", "@MCL S", "@MCH ", "@MCS ",
};
static_assert(sizeof kSources / sizeof kSources[0] == 130);

}  // namespace

ZCommandTable::ZCommandTable() {
  // "-" has to be in every slot before the sources are read, since Exists tests only that first
  // character.
  for (auto& e : m_Entries) {
    e.fill('\0');
    e[0] = '-';
  }
  for (const char* s : kSources) {
    // The three capitals follow the '@': "CFM" gives 2 * 676 + 5 * 26 + 12 = 1494.
    auto& e = m_Entries[CommandCode(s[1], s[2], s[3])];
    // Clearing the slot removes the '-', so a command without arguments ends up as an empty string
    // and still exists. It also supplies the closing NUL, as at most 15 of the 16 characters are
    // copied.
    e.fill('\0');
    // Everything from the fifth character on; a bare "@XXX " takes no arguments.
    if (std::strlen(s) > 5) std::strncpy(e.data(), s + 4, kEntrySize - 1);
  }
  // 0 stays for every character that is no operator; the brackets lie outside the range 1 to 9, so
  // they compare below or above all operators.
  m_Precedence.fill(0);
  m_Precedence['`'] = 1;
  m_Precedence['^'] = 2;
  m_Precedence['M'] = 3;
  m_Precedence['*'] = m_Precedence['/'] = 4;
  m_Precedence['%'] = m_Precedence['\\'] = 5;
  m_Precedence['+'] = m_Precedence['-'] = 6;
  for (char c : {'<', '>', 'G', 'S', 'E', 'N'}) m_Precedence[static_cast<unsigned char>(c)] = 7;
  m_Precedence['&'] = m_Precedence['|'] = 8;
  m_Precedence['='] = 9;
  m_Precedence['('] = -20;
  m_Precedence[')'] = 20;
}

const char* ZCommandTable::Signature(int code) const {
  if (code < 0 || code >= kSize) return "-";
  return m_Entries[static_cast<std::size_t>(code)].data();
}

int ZCommandTable::Precedence(char c) const {
  // A plain char may be negative for the upper half of CP932 bytes; as unsigned they are 128 or
  // more and count as non-operators.
  unsigned char u = static_cast<unsigned char>(c);
  return u < 128 ? m_Precedence[u] : 0;
}

std::span<const char* const> ZCommandTable::Sources() { return kSources; }

const ZCommandTable& CommandTable() {
  static const ZCommandTable table;
  return table;
}

char GetArgumentKind(const char* entry, int index) {
  std::size_t length = std::strlen(entry);
  std::size_t pos = static_cast<std::size_t>(index) + 1;
  // For " aNN." index 2 finds 'N' at position 3, and index 3 finds the '.' and steps back to the
  // same 'N'. An entry without the blank, such as "A.", gives 'A' for index 0 by that same step.
  if (pos < length) return entry[pos] == '.' ? entry[pos - 1] : entry[pos];
  // Indexes past the end reuse the letter before a closing '.'. An empty entry or one without the
  // '.' falls through to the error.
  if (length >= 2 && entry[length - 1] == '.') return entry[length - 2];
  ReportError("引数が多すぎます."_sj);
  return 0;
}
