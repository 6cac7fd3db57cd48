// Another program on the same desktop, played by a second process of the test program: it sends
// and posts to the window under test what the test tells it, as any program may, and exits.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace ui_testing {

// Runs the other program with `actions` while this thread keeps taking its messages, and returns
// its exit code (-1 if it did not start or end within `ms`). Actions, one after another:
//   post HWND MESSAGE WPARAM LPARAM        PostMessageW
//   postthread THREAD MESSAGE WPARAM LPARAM  PostThreadMessageW
//   send HWND MESSAGE WPARAM LPARAM        SendMessageTimeoutW, 3 s
//   copydata HWND BYTES                    WM_COPYDATA of that many bytes, sent
//   readcell LIST ROW COLUMN TEXT          reads a cell as screen readers do (memory allocated in
//                                          the window's process, LVM_GETITEMTEXTW sent, the
//                                          text read back); exit code 2 unless it is TEXT
//   saveclipboard DIR                      writes the whole block (all of GlobalSize) of
//                                          CF_TEXT to DIR\text.bin and of CF_UNICODETEXT to
//                                          DIR\unicode.bin; exit code 3 if the clipboard is held
// Numbers are decimal or 0x-hex; the word ExitProcess stands for that routine's address.
int RunOtherProgram(const std::wstring& actions, int ms = 15000);

std::wstring Arg(uintptr_t value);  // a number as the other program reads it

// The action that posts `message` to `window`, with `lParam` as the other program reads it.
std::wstring Post(HWND window, UINT message, uintptr_t wParam, const std::wstring& lParam);

// WM_SYSTIMER: dispatched like WM_TIMER, routine and all.
constexpr UINT kSystemTimer = 0x0118;

// A pointer to nowhere, as another program hands one over.
constexpr uintptr_t kGarbage = 0x4141414141414141;

}  // namespace ui_testing
