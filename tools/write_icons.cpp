// Build-time tool: writes the game's icon as PNG files into a hicolor icon tree.
//   nubra_icons OUTDIR NAME  ->  OUTDIR/hicolor/SxS/apps/NAME.png for each installed size
#include <cstdio>
#include <filesystem>
#include <string>

#include "content/AppIcon.h"
#include "platform/sdl/PngCodec.h"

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
        std::string file = (dir / (std::string(argv[2]) + ".png")).string();
        std::string error;
        if (!PngCodec::Write(file, icon.width, icon.height, reinterpret_cast<const uint8_t*>(icon.pixels.data()), error)) {
            std::fprintf(stderr, "nubra_icons: cannot write %s: %s\n", file.c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
