#pragma once

// Gives every dialog and message box of the program the keyboard when it
// opens, and every other window that blocks the rest while it is open. A
// window manager does so for a new window; without one the keyboard stays
// with the window that had it, and the keys meant for the dialog (Return for
// its default button, Esc) go there. Call once the application exists.
void giveDialogsTheKeyboard();
