// The quit question of the close box and the quit menu command.
#pragma once

// "ゲームを終了しますか？" with Yes and No; true for Yes.
bool ConfirmQuit();
