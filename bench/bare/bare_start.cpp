// The bare baseline of a start: SDL2 opens a window with a renderer, SDL2_ttf draws one line of text,
// one frame is presented and said so on stdout, and the program ends (the software renderer where there is no display). What any SDL2 game pays before its first picture.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstdio>

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    // Without a display there is no GPU: draw in software, as any sensible program there does.
    const char* driver = SDL_GetCurrentVideoDriver();
    bool noDisplay = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (noDisplay) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, noDisplay ? SDL_RENDERER_SOFTWARE : 0) : nullptr;
    if (!renderer || TTF_Init() != 0) return 1;
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 64);
    if (!font) return 1;
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "NUBRA", SDL_Color{255, 255, 255, 255});
    SDL_Texture* tex = text ? SDL_CreateTextureFromSurface(renderer, text) : nullptr;
    SDL_SetRenderDrawColor(renderer, 14, 21, 54, 255);
    SDL_RenderClear(renderer);
    if (tex) {
        SDL_Rect dst{100, 400, text->w, text->h};
        SDL_RenderCopy(renderer, tex, nullptr, &dst);
    }
    SDL_RenderPresent(renderer);
    std::puts("first frame presented");
    std::fflush(stdout);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    if (tex) SDL_DestroyTexture(tex);
    if (text) SDL_FreeSurface(text);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
