#pragma once

namespace app {

class Game;

// Hands the window's waiting events to the game: a file dropped onto the window to its picture
// inbox, everything else to the renderer (window size) and the pointer and keyboard input.
// False once the player has closed the window. Main thread; a game started with a window.
bool pumpWindowEvents(Game& game);

}  // namespace app
