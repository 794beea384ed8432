#pragma once
// Rounded corners for a picture from outside (another game's icon or card): the corners of its
// rectangle turn transparent with an anti-aliased edge, as the game's own cards are drawn. A JPEG has
// no transparency of its own, so without this its corners would show square beside rounded PNGs.
struct Sprite;

// radiusShare: corner radius as a share of the rectangle's shorter side. Rounds a texture once; a
// second call on the same texture changes nothing.
void RoundPictureCorners(Sprite* sprite, float radiusShare = 0.16f);
