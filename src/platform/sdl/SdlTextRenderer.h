#pragma once
// Text runs of the draw list, drawn with SDL2_ttf and the DejaVu fonts.
// Lines are rendered once in white and kept as textures (least recently used dropped past a bound);
// the run's colour is applied at draw time, so a fading text costs no new rendering.
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "platform/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

class SdlTextRenderer {
public:
    explicit SdlTextRenderer(SDL_Renderer* renderer);
    ~SdlTextRenderer();
    SdlTextRenderer(const SdlTextRenderer&) = delete;
    SdlTextRenderer& operator=(const SdlTextRenderer&) = delete;

    // pixelSize is the font's em size in pixels; lines are laid out by the font's line skip.
    void Draw(const DrawText& text);
    // The pixels a run takes when drawn: its widest line and its lines' height; {0, 0} without a font.
    Vector2 Measure(const DrawText& text);
    bool ok() const { return ok_; }  // TTF up and the regular font found
    size_t cachedLines() const { return lines_.size(); }


private:
    struct Line {
        SDL_Texture* tex = nullptr;  // null for an empty line
        int w = 0, h = 0;
        std::list<std::string>::iterator lru;
    };
    TTF_Font* Font(int size, bool bold);
    const Line* GetLine(const std::string& text, int size, bool bold);

    SDL_Renderer* renderer_;
    bool ok_ = false;
    bool ttfInit_ = false;
    bool warnedBold_ = false;
    bool warnedMissing_ = false;
    std::unordered_map<int, TTF_Font*> fonts_;  // key: size * 2 + bold
    std::list<int> fontLru_;                    // most recent first
    std::unordered_map<std::string, Line> lines_;
    std::list<std::string> lineLru_;            // most recent first
    static constexpr size_t kMaxFonts = 24;
    static constexpr size_t kMaxLines = 600;
};
