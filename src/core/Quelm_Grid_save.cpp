// Saved game: the board writes its running game through SavedGameCodec when the application goes to
// the background, and the next start in normal play restores it. Reading never trusts the text: what
// parses is restored, the rest is dropped with one log line.
#include "core/DailyDeals.h"
#include "core/PlayEvents.h"
#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_MainObjControl.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_NextViewerControl.h"
#include "core/Quelm_PattemCreater.h"
#include "core/SavedGameCodec.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "presentation/Quelm_ColorControl.h"
#include "state/Quelm_MainState.h"
#include "state/Quelm_Settings.h"

void Quelm_Grid::OnApplicationPause(bool paused) {
    // Every state from which the running game can still be continued: home and the cross-promotion
    // pop-up lie over a game that Play or closing the pop-up goes back to, and the start-up load has
    // already used the stored copy up.
    // Before the board's Preload (sent away in the first frames) nothing of this run exists to save,
    // and a game stored by an earlier run must wait for the return untouched.
    if (grid.empty()) return;
    // The lesson's boards are no game: the next start (counted past the lesson) plays a fresh one.
    if (Quelm_MainState::typePlay == Quelm_MainState::TypePlay::Tutorial) return;
    using S = Quelm_MainState::State;
    const S s = Quelm_MainState::state;
    if (paused && (s == S::Ingame || s == S::Pause || s == S::Home || s == S::MoreApp)) SaveData();
}

SavedGame Quelm_Grid::SaveRecord() const {
    SavedGame game;
    game.rows = numberRow;
    game.cols = numberCol;
    game.cells.reserve((size_t)numberRow * (size_t)numberCol);
    for (int32_t r = 0; r < numberRow; ++r)
        for (int32_t c = 0; c < numberCol; ++c) {
            const Quelm_BrickCubeUnit* cell = Cell(r, c);
            game.cells.push_back(cell ? cell->myData.ID + 1 : 0);
        }
    game.score = PlayEvents::Current().Score();
    const auto& slots = Quelm_MainObjControl::Instant()->nextViewerCtr->listView;
    for (size_t k = 0; k < game.tray.size() && k < slots.size(); ++k)
        if (slots[k]->state != Quelm_NextViewer::State::Null) game.tray[k] = Quelm_PattemTableObj::TypeName(slots[k]->myType);
    return game;
}

void Quelm_Grid::SaveData() {
    // A daily puzzle is not kept as the game to continue: the ordinary game saved before it stays.
    if (DailyDeals::Active()) return;
    const SavedGame game = SaveRecord();
    bool allNull = true;
    for (const std::string& name : game.tray)
        if (!name.empty()) allNull = false;
    if (allNull) {
        Log::Info("dont save");
        return;
    }
    Quelm_Settings::SetContinueData(SavedGameCodec::Encode(game));
    Quelm_Settings::SetContinue(1);
}

void Quelm_Grid::LoadDataSave() {
    std::string text = Quelm_Settings::GetContinueData();
    // Consumed before parsing, so a text that does not parse is never read a second time.
    Quelm_Settings::SetContinue(0);
    auto& slots = Quelm_MainObjControl::Instant()->nextViewerCtr->listView;
    auto trayIsEmpty = [&] {
        for (const Quelm_NextViewer* v : slots)
            if (v->state != Quelm_NextViewer::State::Null) return false;
        return true;
    };
    if (text.empty()) {
        // Nothing to continue from: without pieces the game could not go on, so it starts fresh.
        Log::Warn("LoadDataSave: the saved game is empty; dealing new pieces");
        if (trayIsEmpty()) Quelm_MainObjControl::Instant()->nextViewerCtr->GetNewPattems();
        return;
    }
    Quelm_Settings::SetContinueData("");

    const SavedGameCodec::Decoded read =
        SavedGameCodec::Decode(text, numberRow, numberCol, (int32_t)colorCtr->sprites.size());
    for (int32_t r = 0; r < numberRow; ++r) {
        for (int32_t c = 0; c < numberCol; ++c) {
            const int32_t v = read.game.cells[(size_t)r * (size_t)numberCol + (size_t)c];
            if (v > 0 && !Cell(r, c)) {
                Vector2 p = PlacePosition(r, c);
                Quelm_BrickCubeUnit* cell = pattemCreater->CreateABlock(p.x, p.y, 1);
                SetCell(r, c, cell);
                cell->SetSprite(colorCtr->GetSpriteData(v - 1));
                cell->row = r;
                cell->col = c;
            }
        }
    }
    PlayEvents::Current().ScoreRestored(read.game.score);

    for (size_t k = 0; k < read.game.tray.size() && k < slots.size(); ++k) {
        const std::string& name = read.game.tray[k];
        if (name.empty()) continue;
        Types type = pattemCreater->GetTypeFromString(name);
        Quelm_NextViewer* slot = slots[k];
        Vector3 at = slot->transform()->position();
        std::vector<Quelm_BrickCubeUnit*> piece = pattemCreater->Create(type, at.x, at.y, slot->scale);
        slot->state = Quelm_NextViewer::State::Show;
        slot->SetPattem(piece, type, Random::Range(0, 4));
        slot->FixCenterPos();
        slot->CheckImpossible();
    }

    if (read.malformed) Log::Warn("LoadDataSave: the saved game is malformed; restored what could be read");
    // A tray left empty would hold the game still: only a malformed text can leave it so.
    if (trayIsEmpty()) {
        Quelm_MainObjControl::Instant()->nextViewerCtr->GetNewPattems();
        return;
    }
    // A stored game in which nothing fits ends as a placement that leaves nothing to fit would, once the
    // game is in play: over the home screen or the pop-up a game over would be undone by their closing.
    if (Quelm_MainObjControl::Instant()->nextViewerCtr->IsGameOver()) StartRoutine(GameOverWhenInPlay());
}

Routine Quelm_Grid::GameOverWhenInPlay() {
    while (Quelm_MainState::state != Quelm_MainState::State::Ingame) co_await NextFrame();
    Log::Info("LoadDataSave: no piece of the restored tray fits; the game is over");
    Quelm_MainObjControl::Instant()->nextViewerCtr->CheckGameOver();
}
