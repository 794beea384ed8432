// The bare baseline of a running frame loop: an SDL2 window that draws QUADS textured quads 60 times a
// second (pacing by SDL_Delay) for SECONDS, then prints the CPU it used as a share of one core.
//   nubra_bare_loop SECONDS QUADS
#include <SDL2/SDL.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
}  // namespace

int main(int argc, char** argv) {
    double seconds = argc > 1 ? std::atof(argv[1]) : 2;
    int quads = argc > 2 ? std::atoi(argv[2]) : 100;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) return 1;
    std::vector<uint32_t> px(64 * 64, 0xFF8040C0u);
    SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 64, 64);
    SDL_UpdateTexture(tex, nullptr, px.data(), 64 * 4);
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    for (int q = 0; q < quads; ++q) {
        float x = (float)(q % 10) * 49, y = (float)((q / 10) % 16) * 49;
        int base = (int)verts.size();
        SDL_FPoint c[4] = {{x, y}, {x + 49, y}, {x + 49, y + 49}, {x, y + 49}};
        SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) verts.push_back({c[i], {255, 255, 255, 255}, uv[i]});
        for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
    }
    // Settle the window first, as the game's figure is taken once its screen is up.
    const Uint64 freq = SDL_GetPerformanceFrequency();
    auto now = [&] { return (double)SDL_GetPerformanceCounter() / (double)freq; };
    double cpu0 = 0, t0 = 0, next = now();
    for (int frame = 0;; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(renderer, 14, 21, 54, 255);
        SDL_RenderClear(renderer);
        SDL_RenderGeometry(renderer, tex, verts.data(), (int)verts.size(), idx.data(), (int)idx.size());
        SDL_RenderPresent(renderer);
        if (frame == 30) {
            cpu0 = CpuSeconds();
            t0 = now();
        }
        if (frame > 30 && now() - t0 >= seconds) break;
        next += 1.0 / 60;
        double left = next - now();
        if (left > 0) SDL_Delay((Uint32)(left * 1000));
        else next = now();
    }
    std::printf("cpu_percent %.2f\n", (CpuSeconds() - cpu0) / (now() - t0) * 100);
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
