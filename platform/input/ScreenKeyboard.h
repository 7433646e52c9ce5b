#pragma once

namespace input {

// The platform's text entry while a field has the keyboard. Each build links its own: on the
// desktop it is SDL's text input (keys become text events); in the browser the page's own text
// box is focused as well, which opens a phone's on-screen keyboard, and what is typed into it
// reaches the game as SDL's text and key events (TextEvents.h). Main thread, with SDL's video
// running.
void openScreenKeyboard();
void closeScreenKeyboard();

}  // namespace input
