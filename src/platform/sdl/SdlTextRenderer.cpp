/*
 * Turns text into cached white line textures and draws them tinted, scaled and optionally rotated.
 * Draw splits a text into lines, gets a texture for each from GetLine, which opens fonts through
 * Font, and lets TextLines::Place position them. Measure uses the same split, render size and
 * fonts but makes no textures. Fonts and lines sit in separate maps, each with a list ordered by
 * last use that decides what is dropped beyond its limit.
 */
#include "platform/sdl/SdlTextRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Log.h"
#include "platform/TextLines.h"
#include "platform/sdl/FontFinder.h"

namespace {
// Clamps before scaling, so out-of-range colours saturate instead of wrapping: 1.2 gives 255, and
// 0.5 gives 127.5, rounded to 128.
Uint8 ToByte(float v) { return (Uint8)std::lround(std::clamp(v, 0.f, 1.f) * 255.f); }
}  // namespace

SdlTextRenderer::SdlTextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    if (TTF_Init() != 0) {
        Log::Error(std::string("text: SDL2_ttf could not start (") + TTF_GetError() + "); texts are not drawn");
        return;
    }
    ttfInit_ = true;
    // Opening one regular font now shows at startup whether text can be drawn; a bold file
    // standing in for it counts as success.
    ok_ = Font(16, false) != nullptr;
}

// Must run while the renderer still exists, because destroying an SDL renderer also frees its
// textures. Fonts are closed before TTF_Quit, which must not come first.
SdlTextRenderer::~SdlTextRenderer() {
    for (auto& [key, line] : lines_)
        if (line.tex) SDL_DestroyTexture(line.tex);
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ttfInit_) TTF_Quit();
}

TTF_Font* SdlTextRenderer::Font(int size, bool bold) {
    // Size and weight share one integer: 16 regular is 32, 16 bold is 33.
    int key = size * 2 + (bold ? 1 : 0);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        fontLru_.remove(key);
        fontLru_.push_front(key);
        return it->second;
    }
    const FontFiles& files = FindFonts();
    const std::string& want = bold ? files.bold : files.regular;
    const std::string& other = bold ? files.regular : files.bold;
    TTF_Font* f = want.empty() ? nullptr : TTF_OpenFont(want.c_str(), size);
    // The other weight steps in both when the wanted file was not found and when it would not
    // open.
    if (!f && !other.empty()) {
        if (!warnedBold_) Log::Warn(std::string("text: no ") + (bold ? "bold" : "regular") + " font, using " + other);
        warnedBold_ = true;
        f = TTF_OpenFont(other.c_str(), size);
    }
    if (!f) {
        // Remember the failure (null entry) so a missing font logs once, not once per frame.
        if (!warnedMissing_)
            Log::Error(std::string("text: ") + (files.any() ? std::string("cannot open ") + (want.empty() ? other : want) + ": " + TTF_GetError()
                                                             : std::string(NoFontMessage())));
        warnedMissing_ = true;
        ok_ = false;
        fonts_[key] = nullptr;
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_[key] = f;
    fontLru_.push_front(key);
    while (fontLru_.size() > kMaxFonts) {
        int old = fontLru_.back();
        fontLru_.pop_back();
        // Lines made with the dropped font stay valid: they are textures already.
        if (fonts_[old]) TTF_CloseFont(fonts_[old]);
        fonts_.erase(old);
    }
    return f;
}

const SdlTextRenderer::Line* SdlTextRenderer::GetLine(const std::string& text, int size, bool bold) {
    std::string key = TextLines::Key(text, size, bold);
    auto it = lines_.find(key);
    if (it != lines_.end()) {
        // Splicing moves the list node itself, so the iterator stored in the line stays valid.
        lineLru_.splice(lineLru_.begin(), lineLru_, it->second.lru);
        return &it->second;
    }
    TTF_Font* font = Font(size, bold);
    if (!font) return nullptr;
    Line line;
    // Set before the empty check, so a blank line still has a height.
    line.h = TTF_FontLineSkip(font);
    if (!text.empty()) {
        // Rendered white because Draw tints by multiplication; one texture then serves every
        // colour, and colour need not be in the key.
        SDL_Surface* surf = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surf) {
            Log::Warn(std::string("text: cannot render a line: ") + TTF_GetError());
            return nullptr;
        }
        line.tex = SDL_CreateTextureFromSurface(renderer_, surf);
        line.w = surf->w;
        SDL_FreeSurface(surf);
        if (line.tex) {
            SDL_SetTextureBlendMode(line.tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(line.tex, SDL_ScaleModeLinear);
        }
    }
    lineLru_.push_front(key);
    line.lru = lineLru_.begin();
    auto [pos, inserted] = lines_.emplace(key, line);
    while (lines_.size() > kMaxLines) {
        auto old = lines_.find(lineLru_.back());
        if (old->second.tex) SDL_DestroyTexture(old->second.tex);
        lines_.erase(old);
        lineLru_.pop_back();
    }
    return &pos->second;
}

Vector2 SdlTextRenderer::Measure(const DrawText& t) {
    if (t.text.empty() || t.pixelSize <= 0.5f) return {0, 0};
    const auto [size, scale] = TextLines::RenderSizeOf(t.pixelSize);
    TTF_Font* font = Font(size, t.bold);
    if (!font) return {0, 0};
    float w = 0, h = 0;
    for (const std::string& line : TextLines::Split(t.text)) {
        int lw = 0, lh = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &lw, &lh) != 0) lw = 0;
        // The block is as wide as its widest line and as high as all line skips together. Widths
        // 80 and 120 with skip 20 and scale 0.5 give {60, 20}.
        w = std::max(w, lw * scale);
        h += TTF_FontLineSkip(font) * scale;
    }
    return {w, h};
}

void SdlTextRenderer::Draw(const DrawText& t) {
    if (t.text.empty() || t.color.a <= 0 || t.pixelSize <= 0.5f) return;
    const auto [size, scale] = TextLines::RenderSizeOf(t.pixelSize);

    std::vector<std::string> lines = TextLines::Split(t.text);
    std::vector<const Line*> made;
    std::vector<Vector2> sizes;
    made.reserve(lines.size());
    sizes.reserve(lines.size());
    for (auto& s : lines) {
        const Line* l = GetLine(s, size, t.bold);
        // Nothing has been drawn yet, so a line that fails drops the whole text rather than
        // leaving part of it.
        if (!l) return;
        made.push_back(l);
        sizes.push_back({l->w * scale, l->h * scale});
    }
    const std::vector<Rect> at = TextLines::Place(t, sizes);
    SDL_FPoint centre{t.box.x + t.box.width * 0.5f, t.box.y + t.box.height * 0.5f};

    for (size_t i = 0; i < made.size(); ++i) {
        SDL_Texture* tex = made[i]->tex;
        if (!tex) continue;  // an empty line only takes its height
        const Rect& r = at[i];
        SDL_FRect dst{r.x, r.y, r.width, r.height};
        SDL_SetTextureColorMod(tex, ToByte(t.color.r), ToByte(t.color.g), ToByte(t.color.b));
        SDL_SetTextureAlphaMod(tex, ToByte(t.color.a));
        if (t.rotation == 0) {
            SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
        } else {
            // SDL takes the pivot relative to the destination rectangle. Offsetting from the box
            // centre makes all lines turn as one block: centre (100, 50) and a line at (80, 20)
            // give (20, 30).
            SDL_FPoint pivot{centre.x - r.x, centre.y - r.y};  // relative to the line's rectangle
            SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, t.rotation, &pivot, SDL_FLIP_NONE);
        }
    }
}
