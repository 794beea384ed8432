#pragma once
// One colour theme; the first four members are named like the gradient quads' material colours.
// The members after `bottom` are the game's own: what its screens and board take from the theme.
#include "platform/Math.h"

struct UnitListColor {
    Color left0, left1, left23, left67;
    Color lineSide, lineCenter;
    Color player, playerCenter;
    Color star;
    Color left, front, top;
    Color center0, center23, bottom;

    const char* name = "";     // for the command line and the stored choice: "night"
    const char* label = "";    // for the settings panel: "Night"
    Color board, squareA, squareB, place;  // the board's panel, its two checker tiles, an empty place
    Color cardTop, cardBottom, cardRim;    // the panels' cards
    Color score;                           // the score over the board
    Color menuTop, menuBottom;             // behind the home and start screens (white text reads on it)
};
