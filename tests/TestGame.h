#pragma once
// TestGame: the main scene on the headless backend (1080 x 1920), a fixed seed and a temporary data
// directory, driven by real pointer events.
//   Frames     Step(frames), StepSeconds(s): RunFrame as every host runs it (no draw list unless
//              backend().keepDrawList); each pointer call below queues one event and runs one frame.
//   Pointer    PressAt / MoveTo / Release in world coordinates (through the camera) or screen pixels.
//   Keys       PressKey(key), as the backend reports a key going down.
//   Moves      DragSlotTo(slot, row, col): touch a slot, wait for the grow, hold the piece so that its
//              anchor lies on (row, col), release.
//   Board      Board() as text, SetBoard(rows), SetTray(...), accessors of the play objects.
//   Process    Background()/Foreground(), Restart(): the scene torn down and built anew on the same data
//              directory with every static of engine and game reset, as a new process would start.
//   Ads        networks installed (AdNetworks::Install) before Start() stay until the fixture ends.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Quelm_PattemTableObj.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessBackend.h"

class Quelm_Grid;
class Quelm_NextViewerControl;
class Quelm_NextViewer;
class Quelm_PlaneView;
class Quelm_PattemCreater;
class Quelm_InGameScript;
class Quelm_LostScript;
class Quelm_BrickCubeUnit;

class TestGame {
public:
    struct Options {
        uint32_t seed = 7;
        // Stored play count before the first start; 1 or more plays a normal game, 0 the tutorial,
        // nullopt leaves the stored value alone.
        std::optional<int> timePlay = 1;
        bool start = true;           // build the scene in the constructor
        bool waitForDeal = true;     // step until the first deal has landed and the state is Ingame
        std::string dataDir;         // empty: a fresh temporary directory
        // Platform services, installed at every start as a new process would: the remote-configuration
        // address ("" = none, so the first fetch fails at once), the analytics endpoint ("" = file only).
        std::string remoteConfigUrl;
        std::string analyticsEndpoint;
        bool noAnalytics = false;
        int failHttpInits = 0;    // fault switch of the web client
        long fetchTimeoutMs = 0;  // whole-fetch bound; 0 = the shipped one
        bool installServices = true;
        // Reminders handed to the desktop's timers found through the environment, as on the player's
        // own data folder.
        bool desktopReminders = false;
        std::optional<int64_t> daily;  // every game is that date's puzzle (as --daily)
        std::optional<int64_t> today;  // the date the daily puzzle takes for today (default: the clock's)
    };

    TestGame();
    explicit TestGame(const Options& options);
    ~TestGame();
    TestGame(const TestGame&) = delete;

    void Start();                    // builds the scene (once per process start)
    void Restart(std::optional<uint32_t> seed = std::nullopt);

    void Step(int frames = 1);
    void StepSeconds(float seconds);
    // Steps until pred holds or maxSeconds have passed; returns whether it held.
    template <class Pred> bool StepUntil(Pred pred, float maxSeconds = 10) {
        for (int i = 0; i < (int)(maxSeconds * 60); ++i) {
            if (pred()) return true;
            Step();
        }
        return pred();
    }

    Vector2 WorldToScreen(Vector2 world) const;
    Vector2 ScreenToWorld(Vector2 screen) const;
    void PressAt(Vector2 world);
    void MoveTo(Vector2 world);
    void Release();
    void PressAtScreen(Vector2 screen);
    void MoveToScreen(Vector2 screen);
    void ReleaseAtScreen(Vector2 screen);
    void PressKey(Key k);  // one key press (one frame)
    void Background();  // the application goes to the background (one frame)
    void Foreground();

    // Touch slot, hold its piece with the anchor over (row, col) and release; frames run throughout.
    void DragSlotTo(int slot, int row, int col);
    // Drags the first piece that fits to its first place, again and again until the game is over (or
    // 500 moves); returns the number of moves.
    int PlayToGameOver();
    // The finger point that puts the dragged piece's anchor on the raw point (col, row).
    Vector2 FingerFor(int row, int col) const;

    // Rows from the top (row 8) to the bottom, '#' occupied, '.' empty.
    std::string Board() const;
    // rows[0] is the top row; '#' (or any other non-'.' character) puts a cell of colour 0 there.
    void SetBoard(const std::vector<std::string>& rows);
    // Puts pieces of the given types into the slots unturned (nullopt leaves a slot empty).
    void SetTray(std::optional<Types> t0, std::optional<Types> t1, std::optional<Types> t2);
    int CellCount() const;

    Scene& scene() { return *scene_; }
    HeadlessBackend& backend() { return *backend_; }
    const std::string& dataDir() const { return dir_; }
    Options& options() { return opt_; }  // changes apply at the next Restart
    Quelm_Grid* grid() const;
    Quelm_NextViewerControl* tray() const;
    Quelm_NextViewer* slot(int k) const;
    Quelm_PlaneView* drag() const;
    Quelm_PattemCreater* factory() const;
    Quelm_InGameScript* hud() const;
    Quelm_LostScript* lost() const;

    // Every static the engine and the game keep, back to its process-start value.
    static void ResetStatics();

private:
    Options opt_;
    std::string dir_;
    bool ownsDir_ = false;
    std::unique_ptr<HeadlessBackend> backend_;
    std::unique_ptr<Scene> scene_;
};
