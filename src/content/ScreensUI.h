#pragma once
// The screens of the main scene, made in code in one style: a dark navy ground, rounded cards, pill
// buttons a thumb can hit (at least 130 canvas units tall), DejaVu text in white and soft blue on navy,
// dark ink on the bright buttons. The canvas keeps the whole 1080 x 1920 reference on screen
// (CanvasExpand), so the same layout serves 9:16 to 9:21 phones, 3:4 tablets and resized windows:
// cards sit in the middle, bars cling to the top or bottom edge.
//   Order on the canvas, back to front: in-game panel, game over, home, pause, settings, statistics, daily puzzle, rating prompt,
//   tap-to-start, dimming object, fade overlay.
#include <vector>

class Scene;
class GameObject;
class TextMesh;
class Quelm_MainCanvasUI;
class Quelm_InGameScript;
class Quelm_LostScript;
class Quelm_PauseScript;
class Quelm_HomeController;
class Quelm_PopupRate;
class Quelm_FaderHandler;
class Quelm_TimeCtr;
class StartGameScript;
class Quelm_SettingsScript;
class StatsPanel;
class DailyPanel;
class PlayColumn;

namespace ScreensUI {

struct Screens {
    GameObject* canvas = nullptr;
    Quelm_MainCanvasUI* root = nullptr;  // on the canvas, every reference filled in
    Quelm_InGameScript* inGame = nullptr;  // its world texts and new-best star are the caller's to set
    Quelm_LostScript* lost = nullptr;
    Quelm_PauseScript* pause = nullptr;
    Quelm_HomeController* home = nullptr;
    Quelm_PopupRate* rate = nullptr;
    Quelm_SettingsScript* settings = nullptr;
    StatsPanel* stats = nullptr;
    DailyPanel* daily = nullptr;
    Quelm_FaderHandler* fader = nullptr;
    Quelm_TimeCtr* timeCtr = nullptr;
    StartGameScript* start = nullptr;
    std::vector<PlayColumn*> columns;  // the columns of controls that follow the board's arrangement
};

// Builds the canvas with every screen and its controller. The registry of play objects must be made in
// the same build (the screens reach it when they wake).
Screens Build(Scene& s);

// The pop-up frame of the cross-promotion handler: a canvas of its own (above the screens) whose root
// holds the handler; hidden until shown.
GameObject* BuildMoreAppPopup(Scene& s);

}  // namespace ScreensUI
