#pragma once
// The tray of three slots: deals three pieces when it is empty (always at least one that fits), dims
// pieces that fit nowhere, and ends the game when no held piece fits.
#include <cstdint>
#include <vector>

#include "core/Quelm_PattemTableObj.h"
#include "platform/Object.h"

class Quelm_NextViewer;
class Quelm_BrickCubeUnit;

class Quelm_NextViewerControl : public Component {
public:
    Quelm_PattemTableObj* pattemTableObj = nullptr;  // scene: the draw table
    std::vector<Quelm_NextViewer*> listView;          // scene: the three slots, left to right
    Types type0 = Types::O0, type1 = Types::O0, type2 = Types::O0;
    std::vector<Quelm_BrickCubeUnit*> listUnit0, listUnit1, listUnit2;  // the deal attempt under way

    // Attempts of one deal before the last drawn set is kept even though nothing in it fits.
    static constexpr int MaxDealAttempts = 100;

    void Preload();
    void GetNewPattems();
    void UpdatePattems();
    void CheckImpossiblePattem();
    bool IsEmptyAll() const;
    void CheckGameOver();
    bool IsGameOver() const;
    void GreyWhenGameOver();
    bool InvalidAllPattem() const;
    static int32_t NumberPattemO2(Types t0, Types t1, Types t2);
    void SetAllBlockFromList(const std::vector<Quelm_BrickCubeUnit*>& list);
    void SetAllBlock();
    void ReSetNewPattems();
    void CheckUpdateNewPattem();
    void CheckHelp();

    int lastDealAttempts = 0;  // attempts the last deal took (diagnostics, tests)
};
