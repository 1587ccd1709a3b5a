// The quit question of the close box and the quit menu command.
#pragma once

// "ゲームを終了しますか？" with Yes and No, No the default; true for Yes.
bool ConfirmQuit();
