#pragma once
// The player's reduced-motion switch, asked by every effect that moves, turns, scales or shakes
// something. With it on, an effect keeps its timing (a routine that waits still waits, so the game's
// rules and pace are the same) but shows a fade or its end state instead of the movement.
namespace Motion {
bool Reduced();
}
