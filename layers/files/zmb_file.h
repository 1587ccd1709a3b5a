// The trail layer file: a head animation followed by fading copies that
// repeat everything the head does a few frames later. The animation
// operations take a trail number where the interface has a handle: a
// command acts on the head at once and is kept for the copies, copy i
// replaying it i x step frames later. A trail's handles carry its number
// as their key.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <string>
#include <vector>

#include "layers/files/cell_file.h"

class ZZmbFile : public ZCellFile {
 public:
  enum CommandKind {
    kAnimSet = 1,
    kAnimRequest,
    kAnimPlay,
    kAnimSetPos,
    kDrawSetSize,
    kDrawResetSize,
    kAnimStart,
    kAnimStop,
    kAnimSuspend,
  };
  struct Command {
    int m_Kind = 0;
    int m_Value = 0;
    int m_X = 0;
    int m_Y = 0;
  };
  struct Trail {
    // First draw handle; -1 while the trail is not made.
    int m_Head = -1;
    // The head's handle id, to find it again when handles move down.
    int m_HeadId = -1;
    int m_Count = 0;
    int64_t m_Step = 1;
    bool m_Order = true;
    std::vector<int> m_Alpha;
    // The commands of the frames the last copy has yet to replay, oldest
    // first, each with the frame it was queued in. Kept as a list rather
    // than count x step slots: a long delay would otherwise allocate a
    // slot for every frame of it.
    std::deque<std::pair<int64_t, Command>> m_History;
    int64_t m_Frame = 0;

    // Handle i of the trail, 0 the head.
    int Handle(int i) const { return m_Order ? m_Head + i : m_Head + m_Count - 1 - i; }
  };

  void Load(const std::string& fileName) override;
  void Update() override;
  void DrawReserve(int count) override;
  void TrailSet(int trail, int copies, int alphaPercent, int delay, bool order) override;
  void AnimSet(int trail, int anime) override;
  void AnimRequest(int trail, int anime) override;
  void AnimPlay(int trail, int anime) override;
  void AnimSetPos(int trail, int x, int y) override;
  void DrawSetSize(int trail, int w, int h) override;
  void DrawResetSize(int trail) override;
  void AnimStart(int trail) override;
  void AnimStop(int trail) override;
  void AnimSuspend(int trail) override;
  bool AnimIsPlaying(int trail) override;

  const std::vector<Trail>& Trails() const { return m_Trails; }

 private:
  // The made trail of that number; nullptr for one never made, after the
  // handle rule's error line for a negative number.
  Trail* Find(int trail);
  void Queue(int trail, const Command& command);
  void Apply(const Command& command, int h, int alpha);

  std::vector<Trail> m_Trails;
};
