// The options screen (native mode 990): the four match options of "#opt"
// and the three volumes; and the maker logo (999), a fixed animation of
// about three seconds. The host calls Open once, then ExecuteLoop once a
// frame while the layer manager is idle.
#pragma once

class ZMJOptionScreen {
 public:
  // The bar (0 to 200) that shows a volume in hundredths of a decibel
  // (0 full, -10000 silent), and back.
  static int VolumeToBar(int volume);
  static int BarToVolume(int bar);
  // The bar a drag at (x, y) moves, -1 none; bars 0 BGM, 1 voice, 2 sound
  // effects.
  static int BarAt(int x, int y);

  void Open();
  // 0 while the screen runs; 1 once it closes.
  int ExecuteLoop();

  // 0 opened, 1 running, -1 closed.
  int m_State = -1;
  int m_Bars[3] = {0, 0, 0};

 private:
  void Save();
};

class ZMJLogoScreen {
 public:
  void Open();
  // 0 while the animation runs; 1 once it has ended.
  int ExecuteLoop();

  int m_State = 0;
  // Frames or milliseconds, by state.
  int m_Counter = 0;
};
