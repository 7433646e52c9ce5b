/*
 * Empties SDL's queue on each call, so events queued behind a quit are still handled before it is
 * reported.
 */
#include "app/WindowEvents.h"

#include <SDL.h>

#include "app/Game.h"

namespace app {

bool pumpWindowEvents(Game& game) {
    bool open = true;
    for (SDL_Event ev; SDL_PollEvent(&ev);) {
        if (ev.type == SDL_QUIT) open = false;
        if (ev.type == SDL_DROPFILE) {
            if (ev.drop.file) game.inbox().deliverFile(ev.drop.file);
            // SDL leaves freeing the dropped path to the receiver.
            SDL_free(ev.drop.file);
            continue;
        }
        if (game.renderer()) game.renderer()->handle(ev);
        if (game.sdlInput()) game.sdlInput()->handle(ev);
    }
    return open;
}

}  // namespace app
