// Build-time tool: writes the game's icon as PNG files into a hicolor icon tree.
//   nubra_icons OUTDIR NAME  ->  OUTDIR/hicolor/SxS/apps/NAME.png for each installed size
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "content/AppIcon.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTDIR NAME\n", argv[0]);
        return 2;
    }
    for (int size : {48, 128, 256, 512}) {
        std::string s = std::to_string(size);
        std::filesystem::path dir = std::filesystem::path(argv[1]) / "hicolor" / (s + "x" + s) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        Texture icon = Art::AppIcon(size);
        SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32,
                                                               icon.width * 4, SDL_PIXELFORMAT_RGBA32);
        std::string file = (dir / (std::string(argv[2]) + ".png")).string();
        if (!surf || IMG_SavePNG(surf, file.c_str()) != 0) {
            std::fprintf(stderr, "nubra_icons: cannot write %s: %s\n", file.c_str(), SDL_GetError());
            if (surf) SDL_FreeSurface(surf);
            return 1;
        }
        SDL_FreeSurface(surf);
    }
    return 0;
}
