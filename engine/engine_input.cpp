/*
 * Plays back input by frame number. LoadScript files each event under its frame, Update moves the
 * frame counter and the virtual cursor on, and the queries then look up the current frame, so
 * Update has to run before they are read.
 */
#include "engine/engine_input.h"

#include <fstream>
#include <sstream>

#include "platform/reporter.h"

void ZScriptedInput::Update() {
  ++frame;
  int x = 0, y = 0;
  if (m_Glide.Step(x, y)) SetMousePos(x, y);
  // A scripted move beats a glide: the queue is cleared, or its next step would pull the pointer
  // away again.
  if (auto it = moveFrames.find(frame); it != moveFrames.end()) {
    m_Glide.Clear();
    SetMousePos(it->second.first, it->second.second);
  }
  // Compared before the copy below, so a SetMousePos made since the last Update counts as movement
  // too.
  m_Moved = m_X != m_CurX || m_Y != m_CurY;
  m_CurX = m_X;
  m_CurY = m_Y;
}

namespace {

// One event of a line after its frame number; false when it is not one.
bool ParseEvent(std::istringstream& in, int frame, ZScriptedInput& input) {
  std::string word;
  if (!(in >> word)) return false;
  int a = 0, b = 0;
  if (word == "move") {
    if (!(in >> a >> b)) return false;
    input.moveFrames[frame] = {a, b};
  } else if (word == "left") {
    input.leftFrames.insert(frame);
  } else if (word == "right") {
    input.rightFrames.insert(frame);
  } else if (word == "hold") {
    std::string side;
    if (!(in >> side) || (side != "left" && side != "right")) return false;
    (side == "left" ? input.leftHoldFrames : input.rightHoldFrames).insert(frame);
  } else if (word == "dir") {
    // 5 is the middle of the keypad and gives no direction.
    if (!(in >> a) || a < 1 || a > 9 || a == 5) return false;
    input.dirFrames[frame] = a;
  } else if (word == "key") {
    if (!(in >> a) || a < 1 || a > 12) return false;
    input.functionKeyFrames[frame] = a;
  } else if (word == "skip") {
    input.skipFrames.insert(frame);
  } else if (word == "escape") {
    input.escapeFrames.insert(frame);
  } else {
    return false;
  }
  std::string rest;
  return !(in >> rest);
}

}  // namespace

bool ZScriptedInput::LoadScript(const std::string& fileName) {
  std::ifstream file(fileName, std::ios::binary);
  if (!file) return false;
  std::string line;
  int number = 0;
  while (std::getline(file, line)) {
    ++number;
    // Binary mode keeps the carriage return of a CRLF line end.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos || line[line.find_first_not_of(" \t")] == '#') continue;
    std::istringstream in(line);
    int at = 0;
    // Update makes the first frame 1, so an event at frame 0 would never be seen.
    if (!(in >> at) || at < 1 || !ParseEvent(in, at, *this))
      ReportErrorF("%s(%d): bad input line \"%s\"; it is skipped.", fileName.c_str(), number, line.c_str());
  }
  return true;
}
