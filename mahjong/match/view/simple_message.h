// The message banner on handle 0 of its layer: an image slides in from the
// left, then stays until taken away or holds 4000 ms (a click cuts it
// short), and fades out.
#pragma once

class ZMJSimpleMessage {
 public:
  // image -1 takes the banner away (a running fade goes on as it is).
  void Show(int image, int y);
  // Slides in, holds 4000 ms or until a click, fades out.
  void ShowTimed(int image, int y);
  void ExecuteLoop();
  // Back to the state before any match: no banner, no layer.
  void Reset() {
    m_Layer = -1;
    m_State = -1;
  }
  // Below 0: none; the banner then does nothing.
  void SetLayer(int layer) { m_Layer = layer; }
  int GetLayer() const { return m_Layer; }
  int GetState() const { return m_State; }

 private:
  int m_Layer = 14;
  int m_State = -1;
  int m_Counter = 0;
  int m_Y = 463;
};

ZMJSimpleMessage& MJSimpleMessage();
