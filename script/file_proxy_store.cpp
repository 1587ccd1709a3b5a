/*
 * Turns a table of text lines into named in-memory files and carries them through snapshots. The
 * constructor feeds the table's header lines to AddProxy and the lines below them to AddLine,
 * under the index AddProxy gave. AddProxy also marks the store as modified, and that mark decides
 * whether Save writes the entries or just a count of 0. Load gathers entries in a local list and
 * hands it to RestoreEntries, which ignores an empty one. FileProxyStore gives all its callers the
 * same instance.
 */
#include "script/file_proxy_store.h"

#include <cstring>

#include "platform/cp932.h"
#include "platform/sj.h"
#include "script/serializer.h"

namespace {

// '*' starts a file named by the rest of the line, "**" ends the table.
const char* const kBuiltInFiles[] = {
    "*:Null.zan",
    "*:Default.zsn",
    "@CIP 100",
    "@CED",
    "*:Default.zmn",
    "$MNS = \"ﾌｧｲﾙ(&F)\",     \".終了(&Q)\""_sj,
    "$MNS = \"画面表示(&V)\", \".ｳｨﾝﾄﾞｳ(&W)\", \".ﾌﾙｽｸﾘｰﾝ(&F)\""_sj,
    "$MNS = \"ｻｳﾝﾄﾞ(&S)\",    \".ﾎﾞﾘｭｰﾑ(&V)...\""_sj,
    "$MNS = \"ﾍﾙﾌﾟ(&H)\",     \".ﾍﾙﾌﾟ(&H)\", \".\", \".ﾎｰﾑﾍﾟｰｼﾞを表示(&U)\", \".ﾊﾞｰｼﾞｮﾝ情報(&U)\", \".\", \".ｼｽﾃﾑのﾊﾞｰｼﾞｮﾝ(&S)\""_sj,
    "#MNF = 0,15,  0,22,23,  0,41,  0,51,0,52,53,0,54,",
    "*:Normal.zmn",
    "$MNS = \"ﾌｧｲﾙ(&F)\",     \".ﾛｰﾄﾞ(&L)\", \".ｾｰﾌﾞ(&L)\", \".\", \".終了(&Q)\""_sj,
    "$MNS = \"画面表示(&V)\", \".ｳｨﾝﾄﾞｳ(&W)\", \".ﾌﾙｽｸﾘｰﾝ(&F)\""_sj,
    "$MNS = \"文字表示(&M)\", \".表示速度(&S)...\", \".ﾌｫﾝﾄ(&F)...\", \".\", \".既読ﾒｯｾｰｼﾞをｽｷｯﾌﾟ(&P)\", \".ﾒｯｾｰｼﾞの早送り(&N)\" , \".ﾒｯｾｰｼﾞの巻戻し(&R)\""_sj,
    "$MNS = \"ｻｳﾝﾄﾞ(&S)\",    \".ﾎﾞﾘｭｰﾑ(&V)...\", \".CD再生ﾄﾞﾗｲﾌﾞ(&D)\""_sj,
    "$MNS = \"ﾍﾙﾌﾟ(&H)\",     \".ﾍﾙﾌﾟ(&H)\", \".\", \".ﾎｰﾑﾍﾟｰｼﾞを表示(&U)\", \".ﾊﾞｰｼﾞｮﾝ情報(&U)\", \".\", \".ｼｽﾃﾑのﾊﾞｰｼﾞｮﾝ(&S)\""_sj,
    "#MNF = 0,11,12,0,15,  0,22,23,  0,31,32,0,33,34,35,  0,41,42,  0,51,0,52,53,0,54,",
    "*:TWO.zdg",
    "#TFC=0,1,100,101",
    "#TXA=5,5,290,70",
    "$TDF=\"<FONT=0><SIZE=20><TRACK=-3><FEED=0><S><ALIGN=center>\"",
    "#TBP=0,0,0,0",
    "$CGF=\"<300*75:0000FF:150>\"",
    "#ALL=0,0",
    "#EFC=1,10,10,3,0,0,0,0",
    "#EFC=2,10,10,1,0,200,0,0",
    "#POS=0,0,0",
    "#BNP=100,-1,-1,1,2, 101,-1,-1,1,2",
    "#BTR=100,2, 101,2",
    "#BCP=1",
    ":2",
    "@ADR 2,0,0",
    "@CWT 100",
    "@AER",
    "@CWT 80",
    "@ADR 2,0,0",
    "@CWT 100",
    "@AER",
    "@CWT 80",
    "@ADR 2,0,0",
    "@CWT 100",
    "@AER",
    "@CWT 80",
    "@ADR 2,0,0",
    "@CWT 100",
    "@AER",
    "@CWT 80",
    "@CED",
    "*:TwoSel.zdg",
    "#TFC=0,1,100,101,102",
    "#TXA=5,5,180,70",
    "$TDF=\"<FONT=0><SIZE=20><TRACK=-3><FEED=0><S><ALIGN=center>\"",
    "#TBP=0,0,0,0",
    "$CGF=\"<190*75:0000FF:150>\"",
    "#ALL=0,0",
    "#EFC=1,10,10,3,0,0,0,0",
    "#EFC=2,10,10,1,0,128,128,0",
    "#POS=0,0,0",
    "#BNP=100,-1,-1,1,2, 101,-1,-1,1,2, 102,-1,-1,1,2",
    "#BTR=100,2, 101,2, 102,2",
    ":2",
    "@ADR 2,0,0",
    "@CWT 100",
    "@AER",
    "@CWT 80",
    "@ADR 2,0,0",
    "@CWT 100",
    "@AER",
    "@CWT 80",
    "@ADR 2,0,0",
    "@CWT 100",
    "@AER",
    "@CWT 80",
    "@ADR 2,0,0",
    "@CWT 100",
    "@AER",
    "@CWT 80",
    "@CED",
    "*:ThreeSel.zdg",
    "#TFC=0,1,100,101,102,103",
    "#TXA=5,5,180,90",
    "$TDF=\"<FONT=0><SIZE=20><TRACK=-3><FEED=0><S><ALIGN=center>\"",
    "#TBP=0,0,0,0",
    "$CGF=\"<190*96:0000FF:150>\"",
    "#ALL=0,0",
    "#EFC=1,10,10,3,0,0,0,0",
    "#EFC=2,10,10,1,0,128,128,0",
    "#POS=0,0,0",
    "#BNP=100,-1,-1,1,2, 101,-1,-1,1,2, 102,-1,-1,1,2, 103,-1,-1,1,2",
    "#BTR=100,2, 101,2, 102,2, 103,2",
    ":2",
    "@ADR 2,0,0",
    "@CWT 100",
    "@AER",
    "@CWT 80",
    "@ADR 2,0,0",
    "@CWT 100",
    "@AER",
    "@CWT 80",
    "@ADR 2,0,0",
    "@CWT 100",
    "@AER",
    "@CWT 80",
    "@ADR 2,0,0",
    "@CWT 100",
    "@AER",
    "@CWT 80",
    "@CED",
    "*:FOUR.zdg",
    "#TFC=0,1,100,101,102,103",
    "#TXA=5,5,180,90",
    "$TDF=\"<FONT=0><SIZE=20><TRACK=-3><FEED=0><S><ALIGN=center>\"",
    "#TBP=0,0,0,0",
    "$CGF=\"<190*96:0000FF:150>\"",
    "#ALL=0,0",
    "#EFC=1,10,10,3,0,0,0,0",
    "#EFC=2,10,10,1,0,200,0,0",
    "#POS=0,0,0",
    "#BNP=100,-1,-1,1,2, 101,-1,-1,1,2, 102,-1,-1,1,2, 103,-1,-1,1,2",
    "#BTR=100,2, 101,2, 102,2, 103,2",
    "#BCP=1",
    ":2",
    "@ADR 2,0,0",
    "@CWT 100",
    "@AER",
    "@CWT 80",
    "@ADR 2,0,0",
    "@CWT 100",
    "@AER",
    "@CWT 80",
    "@ADR 2,0,0",
    "@CWT 100",
    "@AER",
    "@CWT 80",
    "@ADR 2,0,0",
    "@CWT 100",
    "@AER",
    "@CWT 80",
    "@CED",
    "**",
};

}  // namespace

ZFileProxyStore::ZFileProxyStore() {
  // With -1, AddLine would ignore any line standing before the first header.
  int current = -1;
  for (const char* line : kBuiltInFiles) {
    // Tested before the single '*', since the end mark begins with the same character and would
    // otherwise be taken for a header.
    if (std::strncmp(line, "**", 2) == 0) break;
    // "*:Null.zan" becomes the entry ":Null.zan"; as the next table line is a header again, that
    // entry stays without lines.
    if (line[0] == '*')
      current = AddProxy(line + 1);
    else
      AddLine(current, line);
  }
  // AddProxy has set the flag for each header, so it is cleared once the table is in; otherwise
  // every snapshot would carry the built-in files.
  m_Modified = false;
}

int ZFileProxyStore::AddProxy(const std::string& name) {
  if (name.empty()) return -1;
  if (name[0] != ':') return -2;
  // Set before the lookup because both outcomes, emptying an entry and adding one, change the
  // store. Rejected names have returned by now and leave the flag alone.
  m_Modified = true;
  int index = Find(name);
  if (index >= 0) {
    // The entry keeps its place, so indices handed out earlier still point to the same files.
    m_Proxy[static_cast<std::size_t>(index)].Lines.clear();
    return index;
  }
  // Stored in lower case because Find lowers only the name it is asked for and compares it with
  // the stored one as it stands.
  m_Proxy.push_back(Entry{zvn::AsciiLower(name), {}});
  return static_cast<int>(m_Proxy.size()) - 1;
}

void ZFileProxyStore::AddLine(int index, const std::string& line) {
  // Lets a caller pass AddProxy's result on unchecked: after -1 or -2 the lines are simply
  // dropped. The flag is not touched here.
  if (index < 0 || static_cast<std::size_t>(index) >= m_Proxy.size()) return;
  m_Proxy[static_cast<std::size_t>(index)].Lines.push_back(line);
}

void ZFileProxyStore::RestoreEntries(std::vector<Entry> entries) {
  // Names are taken over as given, so they must already be in lower case for Find to match them.
  // Indices obtained before this call may then refer to other entries.
  if (!entries.empty()) m_Proxy = std::move(entries);
}

void ZFileProxyStore::Save(ZSerializer& s) const {
  s.SetMode(true);
  s.Start("FPX", 0);
  // An unchanged store writes 0, which Load turns into an empty list and so keeps the entries it
  // has.
  std::uint32_t count = m_Modified ? static_cast<std::uint32_t>(m_Proxy.size()) : 0;
  s.Set(count, "m_Proxy.size()");
  for (std::uint32_t c = 0; c < count; ++c) {
    // Load fills an entry through the same Set calls, so they need a writable object; this method
    // is const and passes them a copy.
    Entry e = m_Proxy[c];
    s.Set(e.FileName, "m_Proxy[c].FileName");
    s.Set(&e.Lines, "m_Proxy[c].Lines");
  }
  s.End();
}

void ZFileProxyStore::Load(ZSerializer& s) {
  s.SetMode(false);
  // Without the group the store stays as it was.
  if (!s.Start("FPX", 0)) return;
  std::uint32_t count = 0;
  s.Set(count, "m_Proxy.size()");
  std::vector<Entry> entries;
  // The count comes from the saved data, so the loop also ends when the group runs out, and a
  // count too large adds no further entries. Name and lines are read in the order Save writes
  // them.
  for (std::uint32_t c = 0; c < count && !s.IsGroupEmpty(); ++c) {
    Entry e;
    s.Set(e.FileName, "m_Proxy[c].FileName");
    s.Set(&e.Lines, "m_Proxy[c].Lines");
    entries.push_back(std::move(e));
  }
  s.End();
  // Replaces the list in one step, after everything has been read.
  RestoreEntries(std::move(entries));
}

int ZFileProxyStore::Find(const std::string& name) const {
  std::string lower = zvn::AsciiLower(name);
  for (std::size_t i = 0; i < m_Proxy.size(); ++i)
    if (m_Proxy[i].FileName == lower) return static_cast<int>(i);
  return -1;
}

ZFileProxyStore& FileProxyStore() {
  // Built during the first call; C++ makes that initialization thread-safe, but later changes to
  // the store are not locked.
  static ZFileProxyStore store;
  return store;
}
