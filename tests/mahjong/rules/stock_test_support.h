// Helpers of the wall builder's tests: a scripted random source, a logger
// that also records the line writer, and the set-up every test of the wall
// starts from.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "mahjong/rules/mj_records.h"
#include "mahjong/rules/mj_services.h"
#include "mahjong/rules/stock.h"
#include "platform/cp932.h"
#include "platform/error_logger.h"
#include "platform/file_path.h"
#include "testing/mahjong_fakes.h"

namespace zvn::testing {

// Hands out the scripted values in order, then `after` for every further
// draw; counts every draw.
struct ScriptedRandom {
  std::deque<uint32_t> values;
  uint32_t after = 0;
  int draws = 0;

  uint32_t Get() {
    ++draws;
    if (values.empty()) return after;
    uint32_t v = values.front();
    values.pop_front();
    return v;
  }
};

// The recording logger, which also keeps what goes to the line writer.
class StockLogger : public RecordingErrorLogger {
 public:
  int WriteLines(const std::vector<std::string>& lines, const std::string& fileName) override {
    m_Written = lines;
    m_WrittenName = fileName;
    return 0;
  }
  int Count(const std::string& message) const {
    int n = 0;
    for (const std::string& m : m_Lines) n += m == message;
    return n;
  }

  std::vector<std::string> m_Written;
  std::string m_WrittenName;
};

// A fresh wall with a scripted source, the loggers installed and the rule,
// round and seats at known values.
class StockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stock = std::make_unique<ZMJStock>();
    UseScript();
    MJRule().SetStartValues();
    MJRound().Init();
    MJPlayer(0).m_Status.m_Kaze = 0;
    MJPlayer(1).m_Status.m_Kaze = 2;
  }
  void TearDown() override { MJRule().SetStartValues(); }
  void UseScript() {
    stock->SetRandom([this] { return random.Get(); });
  }
  void Script(std::initializer_list<uint32_t> values) { random.values.assign(values.begin(), values.end()); }

  ScriptedRandom random;
  StockLogger log;
  RecordingDebugMonitor monitor;
  FakeMetaFlags meta;
  std::unique_ptr<ZMJStock> stock;
};

// A game folder of its own for files the wall reads, made the base folder
// while it lives. Names are CP932 as the game gives them.
class GameFolder {
 public:
  GameFolder() : m_OldBase(GetBaseFolder()) {
    char pattern[] = "/tmp/zvn_stock_XXXXXX";
    m_Path = mkdtemp(pattern);
    SetBaseFolder(m_Path);
    zvn::ClearFileNameCache();
  }
  ~GameFolder() {
    SetBaseFolder(m_OldBase);
    std::filesystem::remove_all(m_Path);
    zvn::ClearFileNameCache();
  }
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  void Write(const std::string& cp932Name, const std::string& content) {
    std::filesystem::path path = std::filesystem::path(m_Path) / zvn::Cp932ToUtf8(cp932Name);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    zvn::ClearFileNameCache();
  }
  void Remove(const std::string& cp932Name) {
    std::filesystem::remove(std::filesystem::path(m_Path) / zvn::Cp932ToUtf8(cp932Name));
    zvn::ClearFileNameCache();
  }

 private:
  std::string m_OldBase;
  std::string m_Path;
};

// Tile ids of a kind list, all plain.
inline std::vector<HaiID> KindTiles(std::initializer_list<int> kinds) {
  std::vector<HaiID> tiles;
  for (int k : kinds) tiles.push_back(k * 10);
  return tiles;
}

}  // namespace zvn::testing
