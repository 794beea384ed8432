#include "content/PattemCatalogue.h"

#include <utility>
#include <vector>

namespace {
using T = Types;
using Cells = std::vector<std::pair<int, int>>;  // (column, row), row 0 at the bottom

Quelm_PattemTableObj::PattemInfor Entry(T type, const Cells& cells) {
    Quelm_PattemTableObj::PattemInfor e;
    e.type = type;
    e.grid.assign(25, false);
    for (auto [c, r] : cells) e.grid[(size_t)(r * 5 + c)] = true;
    return e;
}

// Shapes in catalogue (= weight column) order. The thirteen basic shapes are the offset lists around a
// centre cell, shifted to the grid's corner; the others are the familiar shapes of the genre. The tray
// turns every piece but O0, O1 and I3 at random, so one orientation stands for all four; straight lines
// have their own upright types because I3 is never turned.
std::vector<Quelm_PattemTableObj::PattemInfor> Catalogue() {
    return {
        Entry(T::O0, {{0, 0}}),                                                          // single
        Entry(T::O1, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}),                                  // 2 x 2
        Entry(T::O2, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}),  // 3 x 3
        Entry(T::I0, {{0, 0}, {1, 0}}),                                                  // line of 2
        Entry(T::I1, {{0, 0}, {1, 0}, {2, 0}}),                                          // line of 3
        Entry(T::I2, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}),                                  // line of 4
        Entry(T::I3, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}),                          // line of 5
        Entry(T::L0, {{1, 0}, {0, 1}, {1, 1}}),                                          // corner of 3
        Entry(T::L1, {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}),                          // corner of 5
        Entry(T::T0, {{1, 0}, {0, 1}, {1, 1}, {1, 2}}),                                  // T of 4
        Entry(T::T1, {{2, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 2}}),                          // T of 5
        Entry(T::LB0, {{0, 0}, {1, 0}, {0, 1}, {0, 2}}),                                 // L of 4
        Entry(T::Z0, {{0, 0}, {0, 1}, {1, 1}, {1, 2}}),                                  // S of 4
        Entry(T::U0, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}}),                          // U
        Entry(T::Plus, {{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}}),                        // plus
        Entry(T::W, {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}}),                           // stairs
        Entry(T::New1, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}),                // 2 x 3
        Entry(T::New2, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}),                        // upright line of 5
        Entry(T::New3, {{0, 0}, {1, 0}, {1, 1}, {1, 2}}),                                // J of 4
        Entry(T::New4, {{1, 0}, {0, 1}, {1, 1}, {0, 2}}),                                // Z of 4
        Entry(T::New5, {{0, 0}, {1, 0}, {0, 1}, {0, 2}, {0, 3}}),                        // long L
        Entry(T::New6, {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {1, 3}}),                        // long J
        Entry(T::New7, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}),                        // P
        Entry(T::New8, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {1, 2}}),                        // mirrored P
        Entry(T::New9, {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 2}}),                        // S of 5
        Entry(T::New10, {{1, 0}, {2, 0}, {1, 1}, {0, 2}, {1, 2}}),                       // Z of 5
        Entry(T::New11, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 1}}),                       // N
        Entry(T::New12, {{2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}}),                       // mirrored N
        Entry(T::New13, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1, 1}}),                       // Y
        Entry(T::New14, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {2, 1}}),                       // mirrored Y
        Entry(T::New15, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}),                               // upright line of 4
        Entry(T::New16, {{0, 0}, {0, 1}, {0, 2}}),                                       // upright line of 3
    };
}

// Weights per catalogue entry and band. Early bands favour small, flat shapes; later ones bring in the
// 3 x 3, the long lines and the five-cell shapes. The single cell stays drawable in every band, so a
// deal can always find a piece for a board that is not full.
std::vector<Quelm_PattemTableObj::LevelData> DrawTable() {
    using L = Quelm_PattemTableObj::Level;
    //            O0 O1 O2 I0 I1 I2 I3 L0 L1 T0 T1 LB Z0 U0 Pl W  N1 N2 N3 N4 N5 N6 N7 N8 N9 10 11 12 13 14 15 16
    return {
        {L::Level_1, 300, {8, 10, 2, 10, 10, 8, 3, 10, 3, 8, 0, 6, 2, 0, 0, 0, 1, 3, 6, 2, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 4, 6}},
        {L::Level_2, 800, {6, 10, 4, 8, 10, 9, 5, 9, 6, 8, 2, 7, 5, 1, 0, 0, 2, 5, 7, 5, 1, 1, 2, 2, 0, 0, 0, 0, 0, 0, 5, 6}},
        {L::Level_3, 1600, {5, 9, 6, 7, 9, 9, 7, 8, 8, 8, 4, 7, 7, 3, 1, 1, 4, 7, 7, 7, 3, 3, 3, 3, 1, 1, 1, 1, 1, 1, 6, 6}},
        {L::Level_4, 3000, {4, 8, 7, 6, 8, 9, 8, 7, 9, 7, 5, 7, 8, 4, 2, 2, 5, 8, 7, 8, 4, 4, 4, 4, 2, 2, 2, 2, 2, 2, 6, 6}},
        {L::Level_5, 6000, {3, 8, 8, 5, 7, 9, 9, 6, 10, 7, 6, 7, 9, 5, 3, 3, 6, 9, 7, 9, 5, 5, 5, 5, 3, 3, 3, 3, 3, 3, 6, 6}},
        {L::Level_6, 1000000000, {3, 7, 9, 5, 7, 9, 10, 6, 10, 7, 7, 7, 10, 6, 4, 4, 7, 10, 7, 10, 6, 6, 5, 5, 4, 4, 3, 3, 3, 3, 6, 6}},
    };
}
}  // namespace

Quelm_PattemTableObj MakePattemTable() {
    Quelm_PattemTableObj t;
    t.listPattemsInfor = Catalogue();
    t.levelData = DrawTable();
    return t;
}

Quelm_PattemTableObj* MainPattemTable() {
    static Quelm_PattemTableObj table = MakePattemTable();
    return &table;
}
