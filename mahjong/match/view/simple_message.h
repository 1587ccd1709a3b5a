// The message banner. For now it shows nothing and has no frames to run.
#pragma once

class ZMJSimpleMessage {
 public:
  // image -1 takes the banner away.
  void Show(int image, int y) {}
  // Slides in, holds 4000 ms or until a click, fades out.
  void ShowTimed(int image, int y) {}
  void ExecuteLoop() {}
  // Back to the state before any match: no banner, no layer.
  void Reset() { m_Layer = -1; }
  void SetLayer(int layer) { m_Layer = layer; }
  int GetLayer() const { return m_Layer; }

 private:
  int m_Layer = 14;
};

ZMJSimpleMessage& MJSimpleMessage();
