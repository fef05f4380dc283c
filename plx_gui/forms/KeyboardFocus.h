#pragma once
// Whether focus is being moved from the keyboard. The GUI library tells a
// scrolled window only that one of its children took the focus, not why;
// GTK, which it is built on, knows the event it is handling meanwhile. Its
// functions are looked up at run time: the library has loaded it already,
// and its headers are not needed for so little.

// True while the toolkit handles a key press (Tab, the arrow keys, a
// mnemonic). False during a click, while a notebook shows another page,
// when a window comes back to the front and outside any event; false also
// where the toolkit cannot be asked.
bool HandlingKeyPress();
