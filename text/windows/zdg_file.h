// The dialog: a small window that shows its whole text at once and turns
// the "?" paragraphs of a text ending in "?" into choice buttons 100, 101,
// ...; the first button result ends it and becomes the engine's last
// selection.
#pragma once

#include <string>

#include "text/windows/text_page.h"

class ZZdgFile : public ZTextPageFile {
 public:
  void Load(const std::string& fileName) override;
  bool IsWaiting() override;
  void StartInput() override;
  void EndInput() override;
  void PutText(const char* text, int option) override;

 private:
  bool StepItem();
  void SelectStart();
};
