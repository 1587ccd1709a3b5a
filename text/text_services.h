// What every text control reaches besides its own text: the one back log,
// the engine's variables for brace expressions, the game's antialias level
// and the letter measurer. The engine sets them at start-up; a slot left
// empty (or reset with nullptr) uses a built-in object of its own.
#pragma once

class ZBackLog;
class ZTextDrawInfo;
class ZVariableManager;

namespace zvn {

ZBackLog& TextBackLog();
void SetTextBackLog(ZBackLog* backLog);

ZVariableManager& TextVariables();
void SetTextVariables(ZVariableManager* variables);

// The level every laid-out letter carries, 0 to 2 (1 until set); other
// values are taken as the nearer of them.
int TextAntialias();
void SetTextAntialias(int level);

// Measures one letter's draw record, its ruby included.
class ZTextMeasurer {
 public:
  virtual ~ZTextMeasurer() = default;
  virtual void Measure(const ZTextDrawInfo& draw, int* width, int* height) = 0;
};

// The size for a double-byte character, half of it for a single-byte one,
// the size as height; a ruby line of half the size less one above it.
class ZFixedWidthMeasurer : public ZTextMeasurer {
 public:
  void Measure(const ZTextDrawInfo& draw, int* width, int* height) override;
};

// The built-in measurer asks the draw record itself.
ZTextMeasurer& TextMeasurer();
void SetTextMeasurer(ZTextMeasurer* measurer);

}  // namespace zvn
