// Saved game: "cells+score+type0+type1+type2". cells holds one entry per place, rows from the bottom,
// columns from the left, each a decimal followed by "-": 0 for empty, colour ID + 1 for a cell.
// Reading never trusts the text: what parses is restored, the rest is dropped with one log line.
#include <optional>

#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_NextViewerControl.h"
#include "core/Quelm_PattemCreater.h"
#include "platform/Log.h"
#include "platform/ParseNumber.h"
#include "platform/Random.h"
#include "presentation/Quelm_ColorControl.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_MainObjControl.h"
#include "shell/Quelm_MainState.h"
#include "shell/Quelm_Settings.h"

namespace {
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t k = s.find(sep, start);
        if (k == std::string::npos) {
            out.push_back(s.substr(start));
            return out;
        }
        out.push_back(s.substr(start, k - start));
        start = k + 1;
    }
}

bool ParseInt(const std::string& s, int32_t& out) {
    std::optional<int32_t> v = ParseNumber<int32_t>(s);
    if (v) out = *v;
    return v.has_value();
}
}  // namespace

void Quelm_Grid::OnApplicationPause(bool paused) {
    // Every state from which the running game can still be continued: home and the cross-promotion
    // pop-up lie over a game that Play or closing the pop-up goes back to, and the start-up load has
    // already used the stored copy up.
    using S = Quelm_MainState::State;
    const S s = Quelm_MainState::state;
    if (paused && (s == S::Ingame || s == S::Pause || s == S::Home || s == S::MoreApp)) SaveData();
}

std::string Quelm_Grid::BuildSaveText() const {
    std::string text;
    text.reserve((size_t)(numberRow * numberCol * 2 + 32));
    for (int32_t r = 0; r < numberRow; ++r)
        for (int32_t c = 0; c < numberCol; ++c) {
            const Quelm_BrickCubeUnit* cell = Cell(r, c);
            text += std::to_string(cell ? cell->myData.ID + 1 : 0);
            text += '-';
        }
    text += '+';
    text += std::to_string(Quelm_MainCanvasUI::Main()->inGameScript->scoreInt);
    return text;
}

void Quelm_Grid::SaveData() {
    std::string text = BuildSaveText();
    auto& slots = Quelm_MainObjControl::Instant()->nextViewerCtr->listView;
    bool allNull = true;
    for (const Quelm_NextViewer* v : slots)
        if (v->state != Quelm_NextViewer::State::Null) allNull = false;
    if (allNull) {
        Log::Info("dont save");
        return;
    }
    for (const Quelm_NextViewer* v : slots) {
        text += '+';
        if (v->state != Quelm_NextViewer::State::Null) text += Quelm_PattemTableObj::TypeName(v->myType);
    }
    Quelm_Settings::SetContinueData(text);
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

    bool malformed = false;
    std::vector<std::string> fields = Split(text, '+');
    if (fields.size() != 5) malformed = true;
    std::vector<std::string> entries = Split(fields[0], '-');
    // A well-formed cells field ends with "-", leaving one empty piece after the last entry.
    const size_t places = (size_t)(numberRow * numberCol);
    if (entries.size() < places + 1 || !entries[places].empty()) malformed = true;
    const int32_t colours = (int32_t)colorCtr->sprites.size();

    for (int32_t r = 0; r < numberRow; ++r) {
        for (int32_t c = 0; c < numberCol; ++c) {
            size_t k = (size_t)(r * numberCol + c);
            if (k >= entries.size()) continue;
            int32_t v = 0;
            if (!ParseInt(entries[k], v) || v < 0 || v > colours) {
                malformed = true;
                continue;
            }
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

    int32_t score = 0;
    if (fields.size() > 1 && !ParseInt(fields[1], score)) {
        malformed = true;
        score = 0;
    }
    if (score < 0) {
        malformed = true;
        score = 0;
    }
    Quelm_MainCanvasUI::Main()->inGameScript->SetScoreContinue(score);

    for (size_t k = 0; k < 3 && k < slots.size(); ++k) {
        if (k + 2 >= fields.size() || fields[k + 2].empty()) continue;
        const std::string& field = fields[k + 2];
        std::string name = field.substr(0, field.find('-'));
        Types type = pattemCreater->GetTypeFromString(name);
        Quelm_NextViewer* slot = slots[k];
        Vector3 at = slot->transform()->position();
        std::vector<Quelm_BrickCubeUnit*> piece = pattemCreater->Create(type, at.x, at.y, slot->scale);
        slot->state = Quelm_NextViewer::State::Show;
        slot->SetPattem(piece, type, Random::Range(0, 4));
        slot->FixCenterPos();
        slot->CheckImpossible();
    }

    if (malformed) Log::Warn("LoadDataSave: the saved game is malformed; restored what could be read");
    // A tray left empty would hold the game still: only a malformed text can leave it so.
    if (trayIsEmpty()) Quelm_MainObjControl::Instant()->nextViewerCtr->GetNewPattems();
}
