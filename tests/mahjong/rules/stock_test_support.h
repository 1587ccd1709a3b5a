// Helpers of the wall builder's tests: a scripted random source, a logger
// and a debug monitor that record what they get, and the set-up every test
// of the wall starts from.
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "mahjong/rules/mj_records.h"
#include "mahjong/rules/mj_services.h"
#include "mahjong/rules/stock.h"
#include "platform/error_logger.h"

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

class RecordingLogger : public CErrorLogger {
 public:
  int Out(const char* format, ...) override {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    messages.push_back(buffer);
    return 0;
  }
  int WriteLines(const std::vector<std::string>& lines, const std::string& fileName) override {
    written = lines;
    writtenName = fileName;
    return 0;
  }
  int Count(const std::string& message) const {
    int n = 0;
    for (const std::string& m : messages) n += m == message;
    return n;
  }

  std::vector<std::string> messages;
  std::vector<std::string> written;
  std::string writtenName;
};

class RecordingMonitor : public ZDebugMonitorSink {
 public:
  void WriteLine(const char* key, const char* text) override { lines.push_back(std::string(key) + ":" + text); }
  std::vector<std::string> lines;
};

class FakeMeta : public ZMJMetaFlags {
 public:
  bool IsFreePlay() const override { return freePlay; }
  bool IsNoStack() const override { return noStack; }
  bool freePlay = false;
  bool noStack = false;
};

// A fresh wall with a scripted source, the loggers installed and the rule,
// round and seats at known values.
class StockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetErrorLogger(&log);
    SetDebugMonitor(&monitor);
    SetMJMeta(&meta);
    stock = std::make_unique<ZMJStock>();
    UseScript();
    MJRule().SetStartValues();
    MJRound().Init();
    MJPlayer(0).m_Status.m_Kaze = 0;
    MJPlayer(1).m_Status.m_Kaze = 2;
  }
  void TearDown() override {
    SetErrorLogger(nullptr);
    SetDebugMonitor(nullptr);
    SetMJMeta(nullptr);
    MJRule().SetStartValues();
  }
  void UseScript() {
    stock->SetRandom([this] { return random.Get(); });
  }
  void Script(std::initializer_list<uint32_t> values) { random.values.assign(values.begin(), values.end()); }

  ScriptedRandom random;
  RecordingLogger log;
  RecordingMonitor monitor;
  FakeMeta meta;
  std::unique_ptr<ZMJStock> stock;
};

// Tile ids of a kind list, all plain.
inline std::vector<HaiID> Tiles(std::initializer_list<int> kinds) {
  std::vector<HaiID> tiles;
  for (int k : kinds) tiles.push_back(k * 10);
  return tiles;
}

inline std::vector<HaiID> Repeat(HaiID tile, int n) { return std::vector<HaiID>(n, tile); }

}  // namespace zvn::testing
