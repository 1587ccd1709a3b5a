/*
 * Writes values through ZSerialize and reads them back, comparing exact words, loaded values,
 * fault counts and log lines. A save switches to mode true, wraps its Set calls in Start and End,
 * and then encodes to memory or saves to a file; a load decodes first, switches to mode false and
 * makes the same calls in the same order. A block is a count of groups, then for each group its
 * length in words, tag, index and values. Values carry no names or types, so call order alone
 * matches them. The later tests damage blocks by hand and expect refusals or emptied values.
 */
#include "engine/serialize.h"

#include <gtest/gtest.h>

#include "engine_test_support.h"
#include "platform/sj.h"

namespace {

using zvn::testing::ReadBytes;
using zvn::testing::ScopedRecordingLogger;
using zvn::testing::TempFolder;
using zvn::testing::Words;
using zvn::testing::WriteBytes;

// Uses EXPECT because a fatal ASSERT cannot stand in a function that returns a value; after a
// failed encode the caller's comparison still runs.
std::vector<std::uint32_t> Encoded(const ZSerialize& s) {
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(s.Encode(bytes));
  return Words(bytes);
}

TEST(Serialize, WorkedExampleIsSevenWords) {
  TempFolder folder;
  ZSerialize s;
  s.SetMode(true);
  s.Start("GAM");
  int five = 5;
  std::string ab = "ab";
  s.Set(five, "five");
  s.Set(ab, "ab");
  s.End();
  const auto path = folder.Path() / "block";
  ASSERT_TRUE(s.Save(ZPath::Absolute(path.string()), false));
  // One group; 5 words follow the length; the tag GAM with G in the low byte; index 0; the int 5;
  // then the string as a count of 1 and one word holding a, b and two zero bytes. The names "five"
  // and "ab" given to Set are not stored.
  EXPECT_EQ(Words(ReadBytes(path)), (std::vector<std::uint32_t>{1, 5, 0x004D4147, 0, 5, 1, 0x00006261}));

  ZSerialize in;
  ASSERT_TRUE(in.Load(ZPath::Absolute(path.string()), 0));
  in.SetMode(false);
  int n = 0;
  std::string text;
  ASSERT_TRUE(in.Start("GAM"));
  in.Set(n, "five");
  in.Set(text, "ab");
  in.End();
  EXPECT_EQ(n, 5);
  EXPECT_EQ(text, "ab");
  EXPECT_EQ(in.GetFaults(), 0);
}

// A string is stored as a word count and its zero-padded bytes, lowest byte first. The count is
// length / 4 + 1, which leaves room for a closing zero: 3 bytes take one word, 4 bytes take two,
// and the empty string still takes one.
TEST(Serialize, StringWordsFollowTheByteLength) {
  struct Case {
    std::string text;
    std::vector<std::uint32_t> words;  // after the header
  };
  const Case cases[] = {
      {"", {1, 0}},
      {"abc", {1, 0x00636261}},
      {"abcd", {2, 0x64636261, 0}},
      {std::string("ab\0cd", 5), {1, 0x00006261}},  // cut at the zero byte
      {"\x82\xA0", {1, 0x0000A082}},
  };
  for (const Case& c : cases) {
    ZSerialize s;
    s.SetMode(true);
    s.Start("STR");
    std::string t = c.text;
    s.Set(t, "t");
    s.End();
    // The group length counts tag and index but not itself: for "abcd" it is 2 + 3 = 5.
    std::vector<std::uint32_t> expected{1, static_cast<std::uint32_t>(2 + c.words.size()), ZSerialize::TagWord("STR"), 0};
    expected.insert(expected.end(), c.words.begin(), c.words.end());
    EXPECT_EQ(Encoded(s), expected) << c.text.size();
  }
}

TEST(Serialize, EveryKindRoundTrips) {
  ZSerialize s;
  s.SetMode(true);
  s.Start("ALL", 7);
  std::uint32_t dw = 0xFFFFFFFEu;
  int neg = -3;
  bool yes = true;
  std::string text = "\x83\x5C\x95\x5C";  // trail bytes equal to a backslash
  std::uint32_t key = 0x6E756E23;
  RECT rect{-1, 2, 30, 40};
  std::vector<int> ints{1, -2, 3};
  // A fraction, a negative fraction and the smallest 64-bit value, so that a lost upper half or
  // sign would show.
  std::vector<ZFixed> fixed{zvn::kFixedOne * 3 / 2, -zvn::kFixedOne / 2, INT64_MIN};
  std::vector<std::string> strings{"", "abcd", "x"};
  std::vector<ZValue> values{ZValue::Number(zvn::kFixedOne), ZValue::String("s")};
  ZBoolArray bits;
  // 40 bits do not fit one 32-bit word; the first and the last bit are set to check both ends.
  bits.Resize(40);
  bits.Set(0, true);
  bits.Set(39, true);
  s.Set(dw, "dw");
  s.Set(neg, "neg");
  s.Set(yes, "yes");
  s.Set(text, "text");
  s.SetVarName(key);
  s.Set(rect, "rect");
  s.Set(&ints, "ints");
  s.Set(&fixed, "fixed");
  s.Set(&strings, "strings");
  s.Set(&values, "values");
  s.Set(&bits, "bits");
  s.End();
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(s.Encode(bytes));

  ZSerialize in;
  ASSERT_TRUE(in.Decode(bytes.data(), bytes.size(), 0));
  in.SetMode(false);
  std::uint32_t dw2 = 0, key2 = 0;
  int neg2 = 0;
  bool yes2 = false;
  std::string text2;
  RECT rect2{};
  // The targets start with other contents, and strings2 with more entries than were saved, so a
  // load that appended or kept old elements would fail the comparisons.
  std::vector<int> ints2{9};
  std::vector<ZFixed> fixed2;
  std::vector<std::string> strings2{"old", "old", "old", "old", "old"};
  std::vector<ZValue> values2;
  ZBoolArray bits2;
  ASSERT_TRUE(in.Start("ALL", 7));
  in.Set(dw2, "dw");
  in.Set(neg2, "neg");
  in.Set(yes2, "yes");
  in.Set(text2, "text");
  in.SetVarName(key2);
  in.Set(rect2, "rect");
  in.Set(&ints2, "ints");
  in.Set(&fixed2, "fixed");
  in.Set(&strings2, "strings");
  in.Set(&values2, "values");
  in.Set(&bits2, "bits");
  // Asked before End, while the group is still open: the calls above have used up every word that
  // was saved.
  EXPECT_TRUE(in.IsGroupEmpty());
  in.End();
  EXPECT_EQ(dw2, dw);
  EXPECT_EQ(neg2, neg);
  EXPECT_TRUE(yes2);
  EXPECT_EQ(text2, text);
  EXPECT_EQ(key2, key);
  EXPECT_EQ(rect2.left, -1);
  EXPECT_EQ(rect2.bottom, 40);
  EXPECT_EQ(ints2, ints);
  EXPECT_EQ(fixed2, fixed);
  EXPECT_EQ(strings2, strings);
  EXPECT_EQ(values2, values);
  EXPECT_EQ(bits2.GetBitCount(), 40u);
  EXPECT_TRUE(bits2.Get(0));
  EXPECT_TRUE(bits2.Get(39));
  EXPECT_FALSE(bits2.Get(1));
  EXPECT_EQ(in.GetFaults(), 0);
}

TEST(Serialize, TwoGroupsWithTheSameTagAndIndexWriteNothing) {
  TempFolder folder;
  ScopedRecordingLogger log;
  ZSerialize s;
  s.SetMode(true);
  int v = 1;
  // Both rounds use tag DUP and index 3. Loading finds a group by that pair, so the second could
  // not be told from the first.
  for (int i = 0; i < 2; ++i) {
    s.Start("DUP", 3);
    s.Set(v, "v");
    s.End();
  }
  const auto path = folder.Path() / "dup";
  EXPECT_FALSE(s.Save(ZPath::Absolute(path.string()), false));
  EXPECT_TRUE(log.Contains("Err3. ZSerialize::Save(...)"));
  // The refusal comes before anything reaches the disk, so not even a partial file is left.
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(Serialize, MissingGroupLeavesValuesAndLaterGroupsLoad) {
  ScopedRecordingLogger log;
  ZSerialize s;
  s.SetMode(true);
  int a = 11;
  s.Start("AAA");
  s.Set(a, "a");
  s.End();
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(s.Encode(bytes));

  ZSerialize in;
  ASSERT_TRUE(in.Decode(bytes.data(), bytes.size(), 0));
  in.SetMode(false);
  int kept = 42;
  // After a failed Start the Set and End calls may still be made: Set logs an error and leaves its
  // variable alone, so kept stays 42. The groups that do exist can be opened afterwards.
  EXPECT_FALSE(in.Start("BBB", 2));
  in.Set(kept, "kept");
  in.End();
  EXPECT_EQ(kept, 42);
  EXPECT_TRUE(log.Contains("Err. ZSerialize::Start(...) "_sj + std::string("データ群(BBB:2)がありません."_sj)));
  EXPECT_TRUE(log.Contains("Err. ZSerialize::Set(int &)"));
  int got = 0;
  ASSERT_TRUE(in.Start("AAA"));
  in.Set(got, "a");
  in.End();
  EXPECT_EQ(got, 11);
  // A group opens once per load.
  EXPECT_FALSE(in.Start("AAA"));
}

// One block of two ints is read twice, first with one Set call and then with four. Both mismatches
// end in warnings in the log.
TEST(Serialize, ReadingFewerOrMoreValuesThanSavedIsReported) {
  ScopedRecordingLogger log;
  ZSerialize s;
  s.SetMode(true);
  int a = 1, b = 2;
  s.Start("CNT");
  s.Set(a, "a");
  s.Set(b, "b");
  s.End();
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(s.Encode(bytes));

  ZSerialize fewer;
  fewer.Decode(bytes.data(), bytes.size(), 0);
  fewer.SetMode(false);
  fewer.Start("CNT");
  int x = 0;
  fewer.Set(x, "a");
  fewer.End();
  EXPECT_TRUE(log.Contains("Warning. シリアライズでセーブしたデータと同数のロードが行われていない."_sj));

  ZSerialize more;
  more.Decode(bytes.data(), bytes.size(), 0);
  more.SetMode(false);
  more.Start("CNT");
  int y = 0, z = 7;
  std::string t = "keep";
  more.Set(x, "a");
  more.Set(y, "b");
  more.Set(z, "c");
  more.Set(t, "t");
  more.End();
  // Past the end of an open group a value is reset: the int drops from 7 to 0 and the string
  // becomes empty. This differs from a group that is missing, where variables keep what they held.
  EXPECT_EQ(z, 0);
  EXPECT_EQ(t, "");
  EXPECT_TRUE(log.Contains("Warning. シリアライズで無視された変数(int:c)"_sj));
  EXPECT_TRUE(log.Contains("Warning. シリアライズで無視された変数(string:t)"_sj));
}

TEST(Serialize, NegativeOneOffsetReadsTheBlockAtTheFirstWord) {
  ZSerialize s;
  s.SetMode(true);
  int v = 99;
  s.Start("OFF");
  s.Set(v, "v");
  s.End();
  std::vector<std::uint8_t> block;
  ASSERT_TRUE(s.Encode(block));
  // The filler makes a load that ignores the offset meet bytes that form no block. The first four
  // bytes then hold the block's position, 0x0800 with the low byte first.
  std::vector<std::uint8_t> file(2048 + block.size(), 0xCC);
  file[0] = 0x00;
  file[1] = 0x08;  // 2048
  file[2] = file[3] = 0;
  for (std::size_t i = 0; i < block.size(); ++i) file[2048 + i] = block[i];

  ZSerialize in;
  ASSERT_TRUE(in.Decode(file.data(), file.size(), -1));
  in.SetMode(false);
  int got = 0;
  ASSERT_TRUE(in.Start("OFF"));
  in.Set(got, "v");
  EXPECT_EQ(got, 99);
  // An offset that is not negative is taken as the byte position itself, so 2048 finds the same
  // block without the first word.
  ZSerialize atByte;
  EXPECT_TRUE(atByte.Decode(file.data(), file.size(), 2048));
}

TEST(Serialize, BlocksThatDoNotFitTheirFileAreRefused) {
  ZSerialize s;
  s.SetMode(true);
  std::string t = "abcdefgh";
  s.Start("FIT");
  s.Set(t, "t");
  s.End();
  std::vector<std::uint8_t> good;
  ASSERT_TRUE(s.Encode(good));
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    int offset;
  };
  // The good block is 32 bytes long: a count, a length of 6, then tag, index, the string's count
  // of 3 and its three words. Here the last byte is cut off.
  std::vector<std::uint8_t> truncated(good.begin(), good.end() - 1);
  std::vector<std::uint8_t> shortGroup = good;
  shortGroup[4] = 1;  // a group smaller than its two header words
  std::vector<std::uint8_t> hugeCount = good;
  // Sets the top byte of the group count, which becomes 0x7F000001.
  hugeCount[3] = 0x7F;
  std::vector<std::uint8_t> hugeSize = good;
  // The length becomes 0x40000006 words. Multiplied by four in 32 bits this would wrap to 24,
  // exactly the bytes the group really has, so the size check must not overflow.
  hugeSize[7] = 0x40;
  std::vector<std::uint8_t> badOffset = good;
  // Read with offset -1, the first word now points to byte 240 of a 32-byte block.
  badOffset[0] = 0xF0;
  const Case cases[] = {
      {"empty", {}, 0},          {"three bytes", {1, 0, 0}, 0}, {"truncated", truncated, 0},
      {"short group", shortGroup, 0}, {"huge count", hugeCount, 0}, {"huge size", hugeSize, 0},
      {"offset past the end", badOffset, -1}, {"positive offset past the end", good, 64},
  };
  for (const Case& c : cases) {
    ZSerialize in;
    EXPECT_FALSE(in.Decode(c.bytes.data(), c.bytes.size(), c.offset)) << c.what;
    // A refused block leaves no group behind that a later Start could open.
    EXPECT_EQ(in.GetGroupCount(), 0) << c.what;
  }
}

TEST(Serialize, CountsBeyondTheGroupAreRefusedValueByValue) {
  // A group whose string claims more words than it has, then a list claiming more elements.
  const std::vector<std::uint32_t> words{1, 6, ZSerialize::TagWord("BAD"), 0, 9, 0x41, 1000, 5};
  std::vector<std::uint8_t> bytes;
  for (std::uint32_t w : words)
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
  ZSerialize in;
  // Decoding succeeds because the group's own length of 6 is right; the false counts inside come
  // to light only when a value is read.
  ASSERT_TRUE(in.Decode(bytes.data(), bytes.size(), 0));
  in.SetMode(false);
  in.Start("BAD");
  std::string t = "x";
  // The string claims 9 words but only three are left in the group, so it is emptied and a fault
  // is counted.
  in.Set(t, "t");
  EXPECT_EQ(t, "");
  EXPECT_GT(in.GetFaults(), 0);
  std::vector<int> list{1};
  ZSerialize again;
  again.Decode(bytes.data(), bytes.size(), 0);
  again.SetMode(false);
  again.Start("BAD");
  std::uint32_t skip = 0;
  // Two plain reads step over the 9 and the 0x41, so the list takes 1000 as its element count with
  // a single word left.
  again.Set(skip, "n");
  again.Set(skip, "w");
  again.Set(&list, "list");
  EXPECT_TRUE(list.empty());
  EXPECT_GT(again.GetFaults(), 0);
}

TEST(Serialize, DumpIsEmptiedByTheFirstDumpOfARun) {
  TempFolder folder;
  SetBaseFolder(folder.Path().string() + "/");
  // Makes the next dump count as the first of a run, whatever ran earlier in this process.
  zvn::ResetSerializeDump();
  {
    std::ofstream old(folder.Path() / "SaveData.txt");
    old << "old run\n";
  }
  ZSerialize s;
  s.SetDebug(true);
  s.SetMode(true);
  // The index is printed unsigned, so -2 appears in the dump as 4294967294.
  s.Start("DBG", -2);
  int v = -5;
  bool b = true;
  s.Set(v, "v");
  s.Set(b, "b");
  s.End();
  s.Start("DBH");
  std::vector<ZFixed> f{zvn::kFixedOne * 3 / 2, -zvn::kFixedOne / 2, 2 * zvn::kFixedOne};
  s.Set(&f, "f");
  s.End();
  // Neither Save nor Encode has been called: the dump is written while the groups are filled. The
  // old line is gone, yet DBG is still there after DBH, so only the first dump empties the file.
  const std::string text = folder.ReadAll("SaveData.txt");
  EXPECT_EQ(text.find("old run"), std::string::npos);
  EXPECT_NE(text.find("→→ DBG[4294967294]\n"_sj), std::string::npos);
  EXPECT_NE(text.find(" Int:v -5\n"), std::string::npos);
  EXPECT_NE(text.find(" Bol:b true\n"), std::string::npos);
  EXPECT_NE(text.find("vI64:f[3] 1.5, -0.5, 2, \n"), std::string::npos);
}

}  // namespace
