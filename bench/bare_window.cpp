// The least an SDL 1.2 program does to show the viewer's window: the same
// video mode, a caption, then a flip on every pass. What the viewer's start
// is measured against.
#include <SDL.h>

int main(int, char**) {
    SDL_Surface* surface = SDL_SetVideoMode(768, 768, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
    SDL_WM_SetCaption("bare window", "");
    if (surface == nullptr) {
        return 2;
    }
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_QUIT) {
                return 1;
            }
        }
        SDL_Flip(surface);
    }
}
