// The input-method switch: on in a window, off in full screen (SDL text
// input on the calling thread's application window).
#pragma once

void EnableIme();
void DisableIme();
// 0 not yet set, 1 enabled, 2 disabled.
int GetImeState();
