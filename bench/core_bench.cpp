// Core play figures: the fit query against a bitboard reference, one whole placement on a crowded board, and a deal
// with retries on a board where few shapes fit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

#include "../tests/TestGame.h"
#include "core/BoardRules.h"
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

// ---- Fit query against a bitboard reference
// The reference: the 9 x 9 board as 81 bits (bit r * 9 + c), each piece as its own 81-bit mask from its
// bottom-left corner, made once; a query shifts the mask across the board until it meets no filled place.
namespace {
__extension__ typedef unsigned __int128 Bits81;

struct ReferencePiece {
    Bits81 mask = 0;
    int h = 0, w = 0;
};

ReferencePiece ReferenceOf(const std::vector<Quelm_BrickCubeUnit*>& piece) {
    int minR = 99, minC = 99, maxR = -99, maxC = -99;
    for (auto* cell : piece) {
        minR = std::min(minR, cell->indexRow), maxR = std::max(maxR, cell->indexRow);
        minC = std::min(minC, cell->indexCol), maxC = std::max(maxC, cell->indexCol);
    }
    ReferencePiece out{0, maxR - minR + 1, maxC - minC + 1};
    for (auto* cell : piece) out.mask |= (Bits81)1 << ((cell->indexRow - minR) * 9 + (cell->indexCol - minC));
    return out;
}

bool ReferenceFitsNowhere(Bits81 board, const ReferencePiece& p) {
    for (int r = 0; r + p.h <= 9; ++r)
        for (int c = 0; c + p.w <= 9; ++c)
            if (!((p.mask << (r * 9 + c)) & board)) return false;
    return true;
}

// This thread's CPU time: on a loaded machine the wall clock would count other programs' turns.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}
}  // namespace

// Goal: the fit query at most 2x the reference at every fill. Timed by thread CPU time over the same 16
// seeded boards. Two sets of pieces: "tray", three pieces per board as the game asks after a move (their
// cells stay in cache), and "catalogue", every shape in four turns round-robin (128 pieces whose cells
// lie apart in memory). Counters: board_ns, the board's InvalidPlacePattem on the shape a tray piece
// keeps (made when it is dealt, as the reference's masks are made once); cells_ns, the same query
// reading the piece's cells each time (what a piece without a kept shape pays); rules_ns,
// BoardRules::FindFits alone; bitboard_ns, the reference. The benchmark's own time is the board's query.
static void BM_FitQueryAgainstBitboard(benchmark::State& state) {
    TestGame game;
    game.SetTray(std::nullopt, std::nullopt, std::nullopt);
    std::vector<std::vector<Quelm_BrickCubeUnit*>> pieces;
    for (int t = 0; t < Quelm_PattemTableObj::TypeCount; ++t)
        for (int turns = 0; turns < 4; ++turns) {
            pieces.push_back(game.factory()->Create((Types)t, 20, 20, 1));
            for (int k = 0; k < turns; ++k)
                for (auto* cell : pieces.back()) cell->RotateUnit();
        }
    std::vector<ReferencePiece> reference;
    for (const auto& p : pieces) reference.push_back(ReferenceOf(p));
    std::vector<std::vector<BoardRules::Offset>> offsets;  // the rules alone, shapes made once
    for (const auto& p : pieces) {
        offsets.emplace_back();
        for (auto* cell : p) offsets.back().push_back({cell->indexRow - p[0]->indexRow, cell->indexCol - p[0]->indexCol});
    }
    std::vector<BoardRules::Shape> shapes;
    for (const auto& o : offsets) shapes.push_back(BoardRules::Shape::Of(o));
    std::vector<BoardRules::PreparedShape> prepared;  // as each tray piece keeps its own
    for (const auto& p : pieces) prepared.push_back(Quelm_Grid::PrepareShape(p));
    const bool tray = state.range(1) == 3;
    const int repeats = tray ? 256 : 8;
    size_t next = 0;  // first piece of this board's tray
    std::vector<std::vector<std::string>> boards;
    for (uint32_t k = 0; k < 16; ++k) boards.push_back(RandomBoard((float)state.range(0) / 100.f, 11 + k));
    Quelm_Grid* grid = game.grid();
    double board = 0, ref = 0, rules = 0, fromCells = 0;
    long queries = 0, nowhere = 0;
    for (auto _ : state) {
        double boardThis = 0;
        for (const auto& rows : boards) {
            game.SetBoard(rows);
            Bits81 bits = 0;
            for (int i = 0; i < 9; ++i)
                for (int c = 0; c < 9; ++c)
                    if (rows[(size_t)i][(size_t)c] != '.') bits |= (Bits81)1 << ((8 - i) * 9 + c);
            std::vector<size_t> set;
            for (size_t k = 0; k < (tray ? 3 : pieces.size()); ++k) set.push_back((next + k) % pieces.size());
            next = (next + 3) % pieces.size();
            int a = 0, b = 0, c = 0, d = 0;
            double t0 = ThreadSeconds();
            for (int rep = 0; rep < repeats; ++rep)
                for (size_t k : set) a += grid->InvalidPlacePattem(prepared[k]);
            boardThis += (ThreadSeconds() - t0);
            t0 = ThreadSeconds();
            for (int rep = 0; rep < repeats; ++rep)
                for (size_t k : set) d += grid->InvalidPlacePattem(pieces[k]);
            fromCells += (ThreadSeconds() - t0);
            t0 = ThreadSeconds();
            for (int rep = 0; rep < repeats; ++rep)
                for (size_t k : set) b += ReferenceFitsNowhere(bits, reference[k]);
            ref += (ThreadSeconds() - t0);
            t0 = ThreadSeconds();
            for (int rep = 0; rep < repeats; ++rep)
                for (size_t k : set) c += BoardRules::FindFits(grid->board(), shapes[k], 1).count == 0;
            rules += (ThreadSeconds() - t0);
            benchmark::DoNotOptimize(c);
            benchmark::DoNotOptimize(b);
            benchmark::DoNotOptimize(d);
            if (a != b || a != c || a != d) state.SkipWithError("the board and the reference disagree");
            queries += (long)(repeats * (int)set.size());
            nowhere += a;
        }
        board += boardThis;
        state.SetIterationTime(boardThis);
    }
    state.counters["board_ns"] = board * 1e9 / (double)queries;
    state.counters["bitboard_ns"] = ref * 1e9 / (double)queries;
    state.counters["rules_ns"] = rules * 1e9 / (double)queries;
    state.counters["cells_ns"] = fromCells * 1e9 / (double)queries;
    state.counters["ratio"] = board / ref;
    state.counters["fits_nowhere"] = (double)nowhere / (double)queries;
    state.counters["ratio_rules"] = rules / ref;
    state.SetLabel(std::string(tray ? "tray" : "catalogue") + ", board fill " + std::to_string(state.range(0)) +
                   "%, goal ratio <= 2");
}
BENCHMARK(BM_FitQueryAgainstBitboard)
    ->ArgsProduct({{30, 60, 85}, {3, 128}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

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
