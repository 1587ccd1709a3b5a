/*
 * Asks before quitting; any result but IDYES counts as No.
 */
#include "engine/confirm_quit.h"

#include "platform/os/message_box.h"
#include "platform/sj.h"

bool ConfirmQuit() {
  return ShowMessageBox("終了確認"_sj, "ゲームを終了しますか？"_sj, ZMessageBoxButtons::YesNo,
                        ZMessageBoxDefault::Second) == IDYES;
}
