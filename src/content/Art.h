#pragma once
// Procedural sprites: blocks, board places, panels, discs, icons, glows and gradients, all painted into
// CPU textures with analytic (signed-distance) anti-aliasing. Every sprite is made on first use and kept
// for the process in the kit's own store (Cache), so the returned pointers never dangle and repeated
// calls are cheap; the store holds one texture per distinct request, however many scenes ask. Panels are
// painted only when first drawn or read (their pixels stay empty until then).
//   Blocks       Block, BlockWhite, BlockPalette    64 x 64 px, 1 world unit
//                PlayBlock, BlockShadow, BlockPreview (marked while SetBlockMarks is on)
//   Board        BoardPlace, BoardBackground        64 px per unit
//   UI           Panel, Ring, Circle, GetIcon, Pixel, Gradient (ppu 100 unless told)
//   Effects      Glow
// Transparent texels keep the colour of the shape next to them, so linear filtering shows no dark fringe.
#include <vector>

#include "platform/Graphics.h"
#include "platform/Math.h"

namespace Art {

// Saturated block colours, distinct from each other and readable on the dark navy board.
const std::vector<Color>& BlockPalette();

// A bevelled, lit square in one palette colour; the index wraps around the palette.
// 64 x 64 px with a 2 px transparent margin, pixels per unit 64, pivot centre.
Sprite* Block(int colorIndex);
// The same shape in greyscale for tinting (shadow, preview, hint); the face is near white.
Sprite* BlockWhite();

// The blocks of board and tray cells: Block(i), and while block marks are on, with the colour's own mark
// (dot, ring, bar, plus, two bars, triangle, cross, square frame) pressed into the face.
Sprite* PlayBlock(int colorIndex);
// Where a dragged piece would land: a pale, flat ghost of the colour with a light rim (carries its own
// alpha; draw it untinted). Marked like PlayBlock.
Sprite* BlockShadow(int colorIndex);
// A board cell in a line the dragged piece would clear: the block lit up. Marked like PlayBlock.
Sprite* BlockPreview(int colorIndex);
// Block marks on or off: repaints every play, shadow and preview block made so far, in place (the
// same sprites and textures, new pixels). Off at start.
void SetBlockMarks(bool on);
bool BlockMarks();

// An empty board place: a dark, slightly recessed rounded square, same size and margin as a block.
Sprite* BoardPlace();
// The colour of an empty place (Theme::Place at start): repaints BoardPlace in place.
void SetPlaceColour(Color c);
Color PlaceColour();
// The rounded panel behind the board, white with a faint downward shade; tint it. 256 x 256, ppu 64.
Sprite* BoardBackground();

// Rounded rectangle of exactly w x h pixels with a vertical gradient from top to bottom (alphas included).
// Sizes are clamped to 1..4096 and the radius to half the shorter side. Cached by arguments, ppu 100.
Sprite* Panel(int w, int h, int radius, Color top, Color bottom);
// Outline of a rounded rectangle, w x h pixels: a band of the given thickness in colour, edged inside and
// out by a thin dark rim so it reads on light and dark faces alike. Cached by arguments, ppu 100.
Sprite* Ring(int w, int h, int radius, int thickness, Color c);
// Anti-aliased disc of the given diameter (1..2048 px) in one colour. Cached by arguments, ppu 100.
Sprite* Circle(int diameter, Color c);

enum class Icon { Pause, Play, Home, Replay, SoundOn, SoundOff, Close, Star, StarEmpty, Trophy, Hand, Crown, Check, Back, Info, Gear, Bell, BellOff, Chart, Calendar, Share };
// A white icon on a transparent background, 128 x 128, ppu 100; tint it. The pointing Hand alone has a
// dark outline so its fingers read on any background.
Sprite* GetIcon(Icon icon);

// Soft radial white glow, 128 x 128, alpha 1 at the centre falling to 0 at the rim, ppu 100.
Sprite* Glow();
// 4 x 4 opaque white, for plain rectangles and overlays (nearest filtering), ppu 100.
Sprite* Pixel();
// 4 x h vertical gradient (h clamped to 1..4096), top row = top, bottom row = bottom. Cached, ppu 100.
Sprite* Gradient(Color top, Color bottom, int h);

// The store of everything the kit has made so far.
const Assets& Cache();

// Colours the kit is drawn to go with, for screens that want the same look.
namespace Theme {
inline constexpr Color BackgroundTop = Color::Hex(0x1D2B5E);     // screen gradient, top
inline constexpr Color BackgroundBottom = Color::Hex(0x0E1536);  // screen gradient, bottom
inline constexpr Color Board = Color::Hex(0x15204A);             // tint for BoardBackground
inline constexpr Color Place = Color::Hex(0x1F2B5C);             // what BoardPlace shows
inline constexpr Color Accent = Color::Hex(0xFFC83D);            // gold for stars, crowns, highlights
}  // namespace Theme

}  // namespace Art
