/*
 * Plays the real main scene inside a test by queuing input on a headless backend and running
 * frames, so moves take the same path as a player's. Start sets up statics, random seed, stored
 * settings and services before it builds the scene, and Restart and the destructor take the scene
 * down before the things it was built on. The accessors look the play objects up through the
 * game's singletons on each call. SetBoard and SetTray bypass input and write a position straight
 * into those objects.
 */
#include "TestGame.h"

#include <filesystem>
#include <unistd.h>

#include "content/MainScene.h"
#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_MainObjControl.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_NextViewerControl.h"
#include "core/Quelm_PattemCreater.h"
#include "core/Quelm_PlaneView.h"
#include "platform/AdNetworks.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Graphics.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Statics.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/sdk/SdkServices.h"
#include "presentation/Quelm_ColorControl.h"
#include "services/Quelm_AdsManager.h"
#include "services/Quelm_FBController.h"
#include "services/Quelm_GoogleAdsManager.h"
#include "services/Quelm_GoogleAdsModel.h"
#include "shell/DailyPuzzle.h"
#include "shell/MainAudio.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/Quelm_LostScript.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_TimeCtr.h"
#include "state/Quelm_MainState.h"
#include "state/Quelm_Settings.h"
#include "support/TestFiles.h"

void TestGame::ResetStatics() {
    Statics::ResetAll();
    // Without a remote-configuration server the start-of-run pop-up switch takes its offered default
    // (false) when the first fetch fails; a test that starts straight into play sees that value at once.
    Quelm_FBController::display_home_ads_value = false;
}

TestGame::TestGame() : TestGame(Options{}) {}

TestGame::TestGame(const Options& options) : opt_(options) {
    Log::SetEcho(false);
    // Only a directory made here is owned and deleted at the end; one named by the caller stays on
    // disk for it to inspect or reuse.
    if (opt_.dataDir.empty()) {
        dir_ = FreshDir("game");
        ownsDir_ = true;
    } else {
        dir_ = opt_.dataDir;
    }
    // With start false, scene_ and backend_ stay null until Start is called, so Step, scene() and
    // the pointer calls must wait for it.
    if (opt_.start) Start();
}

TestGame::~TestGame() {
    // The scene goes first, while services and preferences still exist for anything its objects do
    // on the way out. The directory goes last, once Prefs has closed.
    scene_.reset();
    Services::Uninstall();
    Prefs::Close();
    ResetStatics();
    AdNetworks::Reset();  // kept by Restart, like the settings a process starts with
    if (ownsDir_) {
        std::error_code ec;
        // The error_code form reports a failed delete instead of throwing; an exception leaving a
        // destructor would end the whole test run.
        std::filesystem::remove_all(dir_, ec);
    }
}

void TestGame::Start() {
    ResetStatics();
    // Seeded after the reset, so the reset cannot undo it, and before the scene is built, so the
    // first deal already draws from this seed.
    Random::InitState(opt_.seed);
    Application::SetPersistentDataPath(dir_);
    Prefs::SetRules(Quelm_Settings::StoredRules());
    Prefs::Open(dir_);
    // Tests whether a value is present, not whether it is nonzero, so 0 is stored too. It needs
    // the open store and must precede the scene build.
    if (opt_.timePlay) Quelm_Settings::SetTimePlay(*opt_.timePlay);
    if (opt_.daily) DailyPuzzle::PlayEveryGame(*opt_.daily);
    DailyPuzzle::SetTodayForTests(opt_.today);
    if (opt_.installServices) {
        SdkConfig services;
        services.dataDir = dir_;
        services.remoteConfigUrl = opt_.remoteConfigUrl;
        services.analyticsEndpoint = opt_.analyticsEndpoint;
        services.socialAppId = "nubra";
        services.noAnalytics = opt_.noAnalytics;
        services.failHttpInits = opt_.failHttpInits;
        services.fetchTimeoutMs = opt_.fetchTimeoutMs;
        services.desktopReminders = opt_.desktopReminders;
        InstallSdkServices(services);
    }
    // Each start returns to this size, so a test that wants another must call Resize again after
    // Restart.
    backend_ = std::make_unique<HeadlessBackend>(1080, 1920);
    BindBackend(backend_.get());
    scene_ = std::make_unique<Scene>();
    scene_->Build(BuildMainScene);
    if (opt_.waitForDeal && Quelm_MainState::typePlay == Quelm_MainState::TypePlay::Normal) {
        // The tray check matters because slots that hold nothing yet could also count as not
        // moving, which would end the wait before the deal.
        StepUntil([&] {
            return Quelm_MainState::state == Quelm_MainState::State::Ingame && !tray()->IsEmptyAll() &&
                   !slot(0)->isMoving && !slot(1)->isMoving && !slot(2)->isMoving;
        });
    }
}

void TestGame::Restart(std::optional<uint32_t> seed) {
    scene_.reset();
    Services::Uninstall();
    Prefs::Close();
    // The new seed replaces the stored one for later restarts too; without an argument the same
    // random sequence begins again.
    if (seed) opt_.seed = *seed;
    // Otherwise the default of 1 would overwrite a count the test has just stored, such as
    // SetTimePlay(0) followed by Restart to reach the tutorial.
    opt_.timePlay.reset();  // a restart keeps what the last run stored
    Start();
}

void TestGame::Step(int frames) {
    for (int i = 0; i < frames; ++i) RunFrame(*backend_, *scene_);
}

// Rounds to the nearest frame at 60 per second: 0.5 s gives 30 frames, 0.01 s gives 1 (0.6 + 0.5,
// cut down), and 0.008 s gives none.
void TestGame::StepSeconds(float seconds) { Step((int)(seconds * 60.f + 0.5f)); }

Vector2 TestGame::WorldToScreen(Vector2 world) const { return Camera::main()->WorldToScreenPoint(world).xy(); }
Vector2 TestGame::ScreenToWorld(Vector2 screen) const { return Camera::main()->ScreenToWorldPoint(screen).xy(); }

void TestGame::PressAt(Vector2 world) { PressAtScreen(WorldToScreen(world)); }
void TestGame::MoveTo(Vector2 world) { MoveToScreen(WorldToScreen(world)); }
void TestGame::Release() {
    backend_->Release();
    Step();
}
void TestGame::PressAtScreen(Vector2 screen) {
    backend_->Press(screen);
    Step();
}
void TestGame::MoveToScreen(Vector2 screen) {
    backend_->MoveTo(screen);
    Step();
}
void TestGame::ReleaseAtScreen(Vector2 screen) {
    backend_->Release(screen);
    Step();
}
void TestGame::PressKey(Key k) {
    backend_->PressKey(k);
    Step();
}
void TestGame::Background() {
    backend_->GoBackground();
    Step();
}
void TestGame::Foreground() {
    backend_->GoForeground();
    Step();
}

// Works back from the anchor: the held piece floats distanceTouch above the finger, and its first
// block sits at its own offset within the piece. For row 3, column 4, an offset of (-1, 0) and a
// distance of 2, the finger goes to (4, 3) - (-1, 0) - (0, 2) = (5, 1). It reads the piece in
// hand, so press first.
Vector2 TestGame::FingerFor(int row, int col) const {
    const Quelm_PlaneView* d = drag();
    Vector2 local = d->listBlockLocalPos.empty() ? Vector2{} : d->listBlockLocalPos[0];
    return Vector2{(float)col, (float)row} - local - Vector2{0, d->distanceTouch};
}

void TestGame::DragSlotTo(int k, int row, int col) {
    PressAt(slot(k)->normalPos);
    // The grow has to end before FingerFor reads the piece's offsets and the finger moves to the
    // target.
    StepUntil([&] { return !drag()->isScaling; }, 2);
    MoveTo(FingerFor(row, col));
    Step();
    Release();
}

int TestGame::PlayToGameOver() {
    int moves = 0;
    while (Quelm_MainState::state == Quelm_MainState::State::Ingame && moves < 500) {
        bool moved = false;
        // Stops after one drag per round, since a placed piece changes which of the others still
        // fit and where.
        for (int k = 0; k < 3 && !moved; ++k) {
            Quelm_NextViewer* v = slot(k);
            if (v->state != Quelm_NextViewer::State::Show) continue;
            Vec2 at = grid()->GetPlacePattem(v->shape());
            DragSlotTo(k, at.R, at.C);
            moved = true;
            ++moves;
        }
        // No slot is in the Show state, so there is nothing to drag; leaving here avoids looping
        // forever without running a frame.
        if (!moved) break;
        StepSeconds(0.4f);
    }
    return moves;
}

std::string TestGame::Board() const {
    const Quelm_Grid* g = grid();
    std::string out;
    for (int r = g->numberRow - 1; r >= 0; --r) {
        for (int c = 0; c < g->numberCol; ++c) out += g->Cell(r, c) ? '#' : '.';
        out += '\n';
    }
    return out;
}

void TestGame::SetBoard(const std::vector<std::string>& rows) {
    Quelm_Grid* g = grid();
    g->SetAllBlock();
    Quelm_ColorControl* colours = Quelm_MainObjControl::Instant()->colorControl;
    for (int i = 0; i < (int)rows.size() && i < g->numberRow; ++i) {
        int r = g->numberRow - 1 - i;
        for (int c = 0; c < (int)rows[(size_t)i].size() && c < g->numberCol; ++c) {
            if (rows[(size_t)i][(size_t)c] == '.') continue;
            Vector2 p = g->PlacePosition(r, c);
            Quelm_BrickCubeUnit* cell = factory()->CreateABlock(p.x, p.y, 1);
            cell->SetSprite(colours->GetSpriteData(0));
            // The cell keeps its own coordinates beside the grid's table, and the two must agree.
            cell->row = r;
            cell->col = c;
            g->SetCell(r, c, cell);
        }
    }
}

void TestGame::SetTray(std::optional<Types> t0, std::optional<Types> t1, std::optional<Types> t2) {
    tray()->SetAllBlock();
    const std::optional<Types> types[3] = {t0, t1, t2};
    for (int k = 0; k < 3; ++k) {
        if (!types[k]) continue;
        Quelm_NextViewer* v = slot(k);
        Vector3 at = v->transform()->position();
        auto piece = factory()->Create(*types[k], at.x, at.y, v->scale);
        v->SetPattem(piece, *types[k], 0);
        v->state = Quelm_NextViewer::State::Show;
    }
    // Judges the pieces against the board as it stands, so call SetBoard before SetTray.
    tray()->CheckImpossiblePattem();
    StepSeconds(0.5f);  // let the slide-ins and fades end
}

int TestGame::CellCount() const {
    int n = 0;
    for (const Quelm_BrickCubeUnit* c : grid()->Cells()) n += c != nullptr;
    return n;
}

// These pointers belong to the current scene; fetch them again after Restart instead of keeping
// them.
Quelm_Grid* TestGame::grid() const { return Quelm_MainObjControl::Instant()->grid; }
Quelm_NextViewerControl* TestGame::tray() const { return Quelm_MainObjControl::Instant()->nextViewerCtr; }
Quelm_NextViewer* TestGame::slot(int k) const { return tray()->listView[(size_t)k]; }
Quelm_PlaneView* TestGame::drag() const { return Quelm_MainObjControl::Instant()->planeViewCrt; }
Quelm_PattemCreater* TestGame::factory() const { return Quelm_MainObjControl::Instant()->pattemCreater; }
Quelm_InGameScript* TestGame::hud() const { return Quelm_MainCanvasUI::Main()->inGameScript; }
Quelm_LostScript* TestGame::lost() const { return Quelm_MainCanvasUI::Main()->lostScript; }
