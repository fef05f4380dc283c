#pragma once
// The toolkit's own modal boxes, for a program that closes on a stop signal.
// A message box of the GUI library (wxMessageBox, a question) runs a loop of
// the toolkit's (gtk_dialog_run) in which the library's queued calls
// (CallAfter) wait until someone answers the box: a program told to close by
// a session that ends would wait for ever. These reach the window thread
// through the toolkit's main context, which every such loop serves, and answer
// a box as its window's close button does. The toolkit's functions are looked
// up in the running program (no build-time dependency on its headers).

#include <functional>

// Runs `call` on the window thread at the next turn of whatever loop runs
// there, a modal box's too. Callable from any thread; false when the
// toolkit's main context cannot be reached (`call` is then not run).
bool CallOnWindowThread(std::function<void()> call);

// Calls `step` on the window thread every `milliseconds` (within any loop
// that runs there, a modal box's too) for as long as it returns true. False
// when the toolkit's main context cannot be reached. Any thread.
bool RepeatOnWindowThread(unsigned milliseconds, bool (*step)());

// Answers every modal box the toolkit shows now as its close button would
// (the library reads Cancel, or No where there is no Cancel); the loop that
// shows it ends at its next turn. Window thread only. Returns how many boxes
// were answered; leaves the library's own dialogs (wxDialog) alone.
int AnswerNativeModalBoxes();
