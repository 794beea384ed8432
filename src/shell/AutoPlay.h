#pragma once
// Plays the game by itself, endlessly: picks a tray piece that fits, drags it along a straight line to a
// free place through the drag controller's virtual pointer, drops it, and presses try-again after a
// game over. All its waits count game time, so timeScale speeds the whole game up.
#include <cstdint>
#include <vector>

#include "platform/Object.h"

class Quelm_Grid;
class Quelm_NextViewerControl;
class Quelm_PlaneView;

class AutoPlay : public Component {
public:
    int32_t timeScale = 1;  // scene: the engine time scale applied at start

    // What the games so far came to (read by the command line's report).
    struct Finished {
        int32_t score = 0;
        int32_t moves = 0;
    };
    std::vector<Finished> finished;  // one entry per game over, in order
    int32_t moves = 0;               // pieces placed in the running game
    Finished Running() const;        // the running game so far (score and moves)

    void OnEnable() override;  // first time: set up and start StartAuto

private:
    Routine StartAuto();
    Quelm_Grid* grid = nullptr;
    Quelm_NextViewerControl* nextViewerCtr = nullptr;
    Quelm_PlaneView* planeView = nullptr;
    bool enabledOnce = false;
};
