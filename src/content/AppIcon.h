#pragma once
// The game's icon (window, desktop, package) and the demo catalogue's pictures, put together from the
// game's own sprites: a corner of
// the board with a few blocks on the dark panel. Made at the asked size, so no size is a blurred copy
// of another.
#include "platform/Graphics.h"

namespace Art {
// size x size px (clamped to 16..1024), opaque inside its rounded outline, transparent outside.
// A new texture on each call; the caller keeps it.
Texture AppIcon(int size);
// The same for a launcher that cuts icons to its own shape: square and opaque to its edges, the board's
// corner within the centred circle every shape keeps.
Texture MaskableIcon(int size);
// A picture for the demo catalogue of other games: a coloured card with a few of the game's blocks in
// one of several arrangements; variant picks colours and arrangement. w, h clamped to 16..1024.
Texture GamePicture(int w, int h, int variant);
}  // namespace Art
