// Core play figures: fit scans over the catalogue, one whole placement on a crowded board, and a deal
// with retries on a board where few shapes fit.
#include <benchmark/benchmark.h>

#include "../tests/TestGame.h"
#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_NextViewerControl.h"
#include "core/Quelm_PattemCreater.h"
#include "core/Quelm_PlaneView.h"
#include "platform/Random.h"

namespace {
std::vector<std::string> RandomBoard(float fill, uint32_t seed) {
    std::mt19937 g(seed);
    std::uniform_real_distribution<float> u(0, 1);
    std::vector<std::string> rows(9, std::string(9, '.'));
    for (auto& r : rows)
        for (auto& ch : r) ch = u(g) < fill ? '#' : '.';
    return rows;
}
}  // namespace

// Target: at most 1 us per call.
static void BM_InvalidPlacePattem(benchmark::State& state) {
    TestGame game;
    game.SetTray(std::nullopt, std::nullopt, std::nullopt);
    std::vector<std::vector<Quelm_BrickCubeUnit*>> pieces;
    for (int t = 0; t < Quelm_PattemTableObj::TypeCount; ++t) pieces.push_back(game.factory()->Create((Types)t, 20, 20, 1));
    game.SetBoard(RandomBoard(state.range(0) / 100.f, 11));
    Quelm_Grid* grid = game.grid();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(grid->InvalidPlacePattem(pieces[i]));
        i = (i + 1) % pieces.size();
    }
    state.SetLabel("board fill " + std::to_string(state.range(0)) + "%");
}
BENCHMARK(BM_InvalidPlacePattem)->Arg(30)->Arg(60)->Arg(85);

// Target: at most 50 us per placement (PlacePattemGround through CheckGrid, UpdatePattems, CheckHelp).
static void BM_WholePlacement(benchmark::State& state) {
    TestGame game;
    const std::vector<std::string> crowded = {"##.######", "#.#####.#", "###.###.#", "#####.###", "##.######",
                                              "#.###.###", "####.####", "##.####.#", "########."};
    for (auto _ : state) {
        state.PauseTiming();
        game.SetBoard(crowded);
        game.tray()->SetAllBlock();
        Quelm_NextViewer* v = game.slot(0);
        Vector3 at = v->transform()->position();
        v->SetPattem(game.factory()->Create(Types::O0, at.x, at.y, v->scale), Types::O0, 0);
        v->state = Quelm_NextViewer::State::Show;
        for (int k = 1; k < 3; ++k) {
            Quelm_NextViewer* w = game.slot(k);
            Vector3 p = w->transform()->position();
            w->SetPattem(game.factory()->Create(Types::L0, p.x, p.y, w->scale), Types::L0, 0);
            w->state = Quelm_NextViewer::State::Show;
        }
        Quelm_PlaneView* d = game.drag();
        d->SetPattem(v->listBlock, at.x, at.y, v->listBlock[0]->myData, 0, v->scale);
        d->isScaling = false;
        d->cellAcepted = Vec2(0, 8);  // completes row 0 and column 8
        d->groundAcepted = true;
        state.ResumeTiming();
        d->PlacePattemGround();
        state.PauseTiming();
        game.Step();  // hand the dragged cells back
        game.StepSeconds(0.6f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WholePlacement)->Unit(benchmark::kMicrosecond)->Iterations(200);

// A deal on a board where only single cells fit: the retries run until a set holds one.
static void BM_DealOnCrowdedBoard(benchmark::State& state) {
    TestGame game;
    const std::vector<std::string> singles = {"#.#.#.#.#", ".#.#.#.#.", "#.#.#.#.#", ".#.#.#.#.", "#.#.#.#.#",
                                              ".#.#.#.#.", "#.#.#.#.#", ".#.#.#.#.", "#.#.#.#.#"};
    game.SetBoard(singles);
    long attempts = 0, deals = 0;
    for (auto _ : state) {
        game.tray()->SetAllBlock();
        game.tray()->GetNewPattems();
        attempts += game.tray()->lastDealAttempts;
        ++deals;
    }
    state.counters["attempts_per_deal"] = (double)attempts / (double)deals;
}
BENCHMARK(BM_DealOnCrowdedBoard)->Unit(benchmark::kMicrosecond);
