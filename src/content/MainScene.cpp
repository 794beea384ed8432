// Main scene: values · world (camera, board, tray, play objects) · screens and services.
#include "content/MainScene.h"

#include <memory>
#include <string>

#include "content/Art.h"
#include "content/Backdrop.h"
#include "presentation/ColourTheme.h"
#include "content/PattemCatalogue.h"
#include "content/ScreensUI.h"
#include "content/ServiceObjects.h"
#include "content/Sounds.h"
#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_GroundView.h"
#include "core/Quelm_MainObjControl.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_NextViewerControl.h"
#include "core/Quelm_PattemCreater.h"
#include "core/Quelm_PlaneView.h"
#include "core/Quelm_ShowHelpCtr.h"
#include "platform/Graphics.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "presentation/FitToView.h"
#include "presentation/Motion.h"
#include "presentation/Quelm_ColorControl.h"
#include "presentation/Quelm_FaderHandler.h"
#include "presentation/Quelm_ScreenCtr.h"
#include "services/Quelm_FBController.h"
#include "services/Quelm_FacebookHandler.h"
#include "shell/MainAudio.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/Quelm_LostScript.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_ScoreCtr.h"
#include "shell/Quelm_Tutorial.h"

namespace {
// ---- Values
// Board centre in world units: the middle of place (4, 4) with the square gaps.
constexpr float kBoardCentre = 4.1f;
constexpr float kTrayY = -2.6f;
constexpr float kSlotSpacing = 3.1f;
constexpr float kCameraY = 3.5f;
// The smallest camera: 16.8 units of height, so a 3:4 screen keeps score, board and tray in view.
constexpr float kCameraSizeMin = 8.4f;
constexpr float kSlotScale = 0.5f;
// Beside the board, where the window leaves room, the tray's pieces grow up to this share of a board cell.
constexpr float kWideSlotScaleMax = 0.75f;
// Side by side, on a wide window: the board on the left, and on its right a column with the score at the
// top, the tray below and the corner controls; the camera then shows the frame around both. World
// rectangles from their lower-left corner; the moves take score and tray from their places above and
// below the board to the column's middle.
constexpr float kBoardRight = kBoardCentre + 4.85f;  // the board panel's right edge
constexpr float kWideColumnWidth = 10.4f;
constexpr Rect kWideColumn{kBoardRight, -1.35f, kWideColumnWidth, 10.9f};
constexpr Rect kWideFrame{-1.25f, -1.35f, kBoardRight + kWideColumnWidth + 1.25f, 10.9f};
constexpr float kWideColumnCentre = kBoardRight + kWideColumnWidth / 2;
constexpr Vector2 kWideTrayShift{kWideColumnCentre - kBoardCentre, 2.6f - kTrayY};
constexpr Vector2 kWideHudShift{kWideColumnCentre - kBoardCentre, 7.6f - 10.85f};
// The world backdrop's gradient runs over this many units; a 9:16 screen sees 2 x the reference size of it.
constexpr float kBackdropSpan = 40;
constexpr float kReferenceCameraSize = (1.2f + 9) / (2 * 0.5625f);

// Sorting orders of the world, back to front.
enum Layer : int {
    LayerBackdrop = -100, LayerBoardPanel = -30, LayerSquare = -20, LayerPlace = -10,
    LayerGroundShadow = 1, LayerHint = 2, LayerDragShadow = 4, LayerPopup = 10, LayerPraise = 11, LayerHand = 20
};

SpriteRenderer* AddSprite(Scene& s, const std::string& name, Sprite* sprite, Vector3 at, int order,
                          Color color = {1, 1, 1, 1}, Transform* parent = nullptr) {
    GameObject* go = s.CreateObject(name, parent);
    go->transform.localPosition = at;
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->sortingOrder = order;
    r->color = color;
    return r;
}

// A sprite stretched to size world units.
void SizeTo(SpriteRenderer* r, Vector2 size) {
    Vector2 ws = r->sprite->worldSize();
    r->transform()->localScale = {size.x / ws.x, size.y / ws.y, 1};
}

// ---- Templates
GameObject* MakeCube(Scene& s) {
    GameObject* go = s.CreateObject("Cube");
    go->transform.localPosition = {0, Quelm_PattemCreater::ParkY, 0};
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = Art::PlayBlock(0);
    // The lifted look of a dragged piece: a soft dark copy below and to the right.
    SpriteRenderer* shadow = AddSprite(s, "ShadowDrop", Art::BlockWhite(), {0.07f, -0.11f, 0}, LayerDragShadow,
                                       Color(0, 0, 0, 0.35f), &go->transform);
    auto* cell = go->AddComponent<Quelm_BrickCubeUnit>();
    cell->render = r;
    cell->shadowDropBlock = shadow->gameObject;
    cell->ac = AnimationCurve({{0, 0, 0, 0.4f}, {1, 1, 2.6f, 0}});
    cell->durationScaleEffect = 0.16f;
    cell->speedRotate = 240;
    shadow->gameObject->SetActive(false);
    return go;
}

GameObject* MakeGroundCell(Scene& s) {
    SpriteRenderer* r = AddSprite(s, "Ground", Art::BlockShadow(0), {0, -100, 0}, LayerGroundShadow);
    return r->gameObject;
}

GameObject* MakeHintCell(Scene& s) {
    SpriteRenderer* r = AddSprite(s, "Hint", Art::BlockWhite(), {0, -100, 0}, LayerHint, Art::Theme::Accent.WithAlpha(0.75f));
    return r->gameObject;
}

GameObject* MakeScoreText(Scene& s) {
    GameObject* go = s.CreateObject("ScoreText");
    auto* t = go->AddComponent<TextMesh>();
    t->characterSize = 0.8f;
    t->bold = true;
    t->sortingOrder = LayerPopup;
    return go;
}

GameObject* MakePraise(Scene& s) {
    SpriteRenderer* r = AddSprite(s, "Praise", Art::Panel(460, 130, 60, Color::white(), Color::white()), {4, 4, 0},
                                  LayerPraise);
    GameObject* caption = s.CreateObject("Caption", &r->gameObject->transform);
    auto* t = caption->AddComponent<TextMesh>();
    t->characterSize = 0.55f;  // "Excellent!" a quarter larger still clears the banner's rounded ends
    t->bold = true;
    t->color = Color::Hex(0x1D2B5E);
    t->sortingOrder = LayerPraise + 1;
    return r->gameObject;
}

// ---- World
Camera* BuildCamera(Scene& s) {
    GameObject* go = s.CreateObject("Main Camera");
    go->transform.localPosition = {kBoardCentre, kCameraY, -10};
    auto* cam = go->AddComponent<Camera>();
    cam->orthographicSize = 9;
    cam->backgroundColor = Art::Theme::BackgroundBottom;
    // Sized to the view, it shows the middle of the screen gradient that a 9:16 view always showed.
    const float shown = 2 * kReferenceCameraSize / kBackdropSpan, from = 0.5f - shown / 2;
    BuildBackdrop(s, LayerBackdrop, from, from + shown, -1)->transform.localPosition = {kBoardCentre, kCameraY, 0};
    go->AddComponent<Themed>()->apply = [cam](const UnitListColor& t) { cam->backgroundColor = t.left1; };
    return cam;
}

Quelm_Grid* BuildBoard(Scene& s) {
    GameObject* go = s.CreateObject("Grid");
    auto* grid = go->AddComponent<Quelm_Grid>();
    grid->numberRow = 9;
    grid->numberCol = 9;
    grid->waitDelete = 0.08f;
    grid->waitPerUnit = 0.035f;
    grid->durationGray = 0.35f;
    grid->nonGray = 0;
    grid->halfGray = 0.55f;
    grid->fullGray = 1;
    grid->waitUnit = 0.025f;
    grid->lineBorder = 0.1f;
    grid->numberInSquare = 3;

    const float span = 8.2f + 1.f;  // outer edges of the places
    SpriteRenderer* panel = AddSprite(s, "BoardPanel", Art::BoardBackground(), {kBoardCentre, kBoardCentre, 0},
                                      LayerBoardPanel, Art::Theme::Board);
    SizeTo(panel, {span + 0.5f, span + 0.5f});
    std::vector<SpriteRenderer*> tiles;
    // The 3 x 3 squares read through the gaps and a light checker of their backing tiles.
    for (int sr = 0; sr < 3; ++sr)
        for (int sc = 0; sc < 3; ++sc) {
            bool light = (sr + sc) % 2 == 0;
            Color tint = light ? Color::Hex(0x2A3A78) : Color::Hex(0x223068);
            Vector2 centre{sc * 3.1f + 1.f, sr * 3.1f + 1.f};
            SpriteRenderer* tile = AddSprite(s, "Square", Art::Panel(312, 312, 14, Color::white(), Color::white()),
                                             {centre.x, centre.y, 0}, LayerSquare, tint);
            SizeTo(tile, {3.08f, 3.08f});
            tiles.push_back(tile);
        }
    // The board takes the theme's panel, tiles and places.
    go->AddComponent<Themed>()->apply = [panel, tiles](const UnitListColor& t) {
        panel->color = t.board;
        for (size_t i = 0; i < tiles.size(); ++i) tiles[i]->color = (i / 3 + i % 3) % 2 == 0 ? t.squareA : t.squareB;
        Art::SetPlaceColour(t.place);
    };
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            Vector2 p{c + 0.1f * (c / 3), r + 0.1f * (r / 3)};
            AddSprite(s, "Place", Art::BoardPlace(), {p.x, p.y, 0}, LayerPlace);
        }
    return grid;
}

std::vector<Quelm_NextViewer*> BuildTray(Scene& s) {
    std::vector<Quelm_NextViewer*> slots;
    for (int k = 0; k < 3; ++k) {
        GameObject* go = s.CreateObject("Slot" + std::to_string(k));
        float x = kBoardCentre + (k - 1) * kSlotSpacing;
        go->transform.localPosition = {x, kTrayY, 0};
        auto* v = go->AddComponent<Quelm_NextViewer>();
        v->index = k;
        v->scale = kSlotScale;
        v->durationLight = 0.2f;
        // In from the right edge, a little past the slot, then back into place.
        v->durationIn = 0.22f;
        v->duration = 0.14f;
        v->startPos1 = {x + 8.f + k * 0.8f, kTrayY};
        v->startPos2 = {x - 0.22f, kTrayY};
        v->ac1 = AnimationCurve({{0, 0, 0, 2.2f}, {1, 1, 0, 0}});
        v->ac2 = AnimationCurve::EaseInOut(0, 0, 1, 1);
        v->touchSize = {kSlotSpacing, 3.2f};
        slots.push_back(v);
    }
    return slots;
}
}  // namespace

void BuildMainScene(Scene& s) {
    RegisterColorThemes();
    Camera* cam = BuildCamera(s);

    GameObject* colourGo = s.CreateObject("ColorControl");
    auto* colours = colourGo->AddComponent<Quelm_ColorControl>();
    for (size_t i = 0; i < Art::BlockPalette().size(); ++i) {
        colours->sprites.push_back({Art::PlayBlock((int)i), (int32_t)i});
        colours->shadowSprites.push_back(Art::BlockShadow((int)i));
        colours->previewSprites.push_back(Art::BlockPreview((int)i));
    }
    colours->preload = 10;

    Quelm_Grid* grid = BuildBoard(s);

    GameObject* factoryGo = s.CreateObject("PattemCreater");
    auto* factory = factoryGo->AddComponent<Quelm_PattemCreater>();
    factory->cubePrefab = MakeCube;
    factory->pattemDataSave = MainPattemTable();

    GameObject* trayGo = s.CreateObject("NextViewerControl");
    auto* tray = trayGo->AddComponent<Quelm_NextViewerControl>();
    tray->pattemTableObj = MainPattemTable();
    tray->listView = BuildTray(s);

    GameObject* dragGo = s.CreateObject("PlaneView");
    auto* drag = dragGo->AddComponent<Quelm_PlaneView>();
    drag->camera = cam;
    drag->scale = 1;
    drag->scaleSmall = kSlotScale;
    drag->distanceTouch = 2.2f;
    drag->duration = 0.12f;
    drag->speedMoveDrop = 24;

    GameObject* groundGo = s.CreateObject("GroundView");
    auto* ground = groundGo->AddComponent<Quelm_GroundView>();
    ground->groundPrefab = MakeGroundCell;

    GameObject* helpGo = s.CreateObject("ShowHelpCtr");
    auto* help = helpGo->AddComponent<Quelm_ShowHelpCtr>();
    help->groundPrefab = MakeHintCell;

    GameObject* scoreGo = s.CreateObject("ScoreCtr");
    auto* pops = scoreGo->AddComponent<Quelm_ScoreCtr>();
    pops->scorePrefab = MakeScoreText;
    pops->imagePrefab = MakePraise;
    pops->good = Art::Panel(460, 130, 60, Color::Hex(0x7BE07B), Color::Hex(0x3FB35A));
    pops->exellent = Art::Panel(460, 130, 60, Color::Hex(0x6FC8FF), Color::Hex(0x3C8CE6));
    pops->perfect = Art::Panel(460, 130, 60, Color::Hex(0xFFE27A), Color::Hex(0xFFB52E));
    pops->startColor = Color::white();
    pops->endColor = Color(1, 1, 1, 0);
    pops->delay = 0.15f;
    pops->speed0 = 2.4f;
    pops->G = -2.6f;
    pops->duration = 0.9f;

    GameObject* screenGo = s.CreateObject("ScreenCtr");
    auto* screen = screenGo->AddComponent<Quelm_ScreenCtr>();
    screen->cam = cam;
    screen->orthographicSizeMin = kCameraSizeMin;
    screen->distanceEdge = 1.2f;
    for (Quelm_NextViewer* slot : tray->listView) screen->listPattemTrans.push_back(slot->transform());
    screen->wideFrame = kWideFrame;
    screen->wideColumn = kWideColumn;
    screen->wideTrayShift = kWideTrayShift;
    screen->wideHudShift = kWideHudShift;
    screen->slotScale = kSlotScale;
    screen->slotSpacing = kSlotSpacing;
    screen->wideSlotScaleMax = kWideSlotScaleMax;
    screen->onSlotScale = [drag](float s) { drag->scaleSmall = s; };

    GameObject* tutGo = s.CreateObject("Tutorial");
    auto* tutorial = tutGo->AddComponent<Quelm_Tutorial>();
    SpriteRenderer* hand = AddSprite(s, "Finger", Art::GetIcon(Art::Icon::Hand), {0, -100, 0}, LayerHand);
    hand->transform()->localScale = {0.8f, 0.8f, 1};
    tutorial->finger = hand->gameObject;

    GameObject* audioGo = s.CreateObject("Audio");
    auto* audio = audioGo->AddComponent<MainAudio>();
    for (int i = 0; i < MainAudio::TypeAudioCount; ++i) {
        auto type = (MainAudio::TypeAudio)i;
        MainAudio::InputAudio in;
        in.type = type;
        in.audioClip = Sounds::Get(MainAudio::TypeName(type));
        in.loop = type == MainAudio::TypeAudio::SoundBG;
        in.volume = type == MainAudio::TypeAudio::SoundBG ? 0.5f : 0.9f;
        audio->listInputAudio.push_back(in);
    }

    // Score and best above the board, in the world.
    GameObject* scoreTxtGo = s.CreateObject("ScoreTxt");
    scoreTxtGo->transform.localPosition = {kBoardCentre, 10.85f, 0};
    auto* scoreTxt = scoreTxtGo->AddComponent<TextMesh>();
    scoreTxt->text = "0";
    scoreTxt->characterSize = 1.5f;
    scoreTxt->bold = true;
    GameObject* bestTxtGo = s.CreateObject("BestTxt");
    // The number grows to the right of the crown, so no count of digits runs into it.
    bestTxtGo->transform.localPosition = {kBoardCentre - 0.15f, 9.55f, 0};
    auto* bestTxt = bestTxtGo->AddComponent<TextMesh>();
    bestTxt->text = "0";
    bestTxt->characterSize = 0.6f;
    bestTxt->anchor = TextAlign::MiddleLeft;
    bestTxt->color = Art::Theme::Accent;
    SpriteRenderer* crown = AddSprite(s, "Crown", Art::GetIcon(Art::Icon::Crown), {-0.42f, 0.04f, 0}, -7,
                                      Art::Theme::Accent, &bestTxtGo->transform);
    crown->transform()->localScale = {0.55f, 0.55f, 1};
    scoreTxtGo->AddComponent<Themed>()->apply = [scoreTxt, bestTxt, crown](const UnitListColor& t) {
        scoreTxt->color = t.score;
        bestTxt->color = t.star;
        crown->color = t.star;
    };

    // The new-best star beside the score, in the world with it.
    SpriteRenderer* star = AddSprite(s, "StarNewBest", Art::GetIcon(Art::Icon::Star), {kBoardCentre + 2.6f, 10.95f, 0},
                                     LayerPopup, Art::Theme::Accent);
    star->transform()->localScale = {0.9f, 0.9f, 1};
    SpriteRenderer* starGlow = AddSprite(s, "Glow", Art::Glow(), {0, 0, 0}, LayerPopup - 1, Art::Theme::Accent.WithAlpha(0.5f),
                                         &star->gameObject->transform);
    starGlow->transform()->localScale = {2, 2, 1};
    // Its pulse holds still while the player asks for reduced motion.
    Transform* starT = star->transform();
    auto pulse = std::make_shared<float>(0.9f);
    Tween::To(star->gameObject, [pulse] { return *pulse; },
              [pulse, starT](float v) {
                  *pulse = v;
                  const float s = Motion::Reduced() ? 0.9f : v;
                  starT->localScale = {s, s, 1};
              },
              1.05f, 0.45f)
        .SetLoops(-1, LoopType::Yoyo)
        .SetEase(Ease::InOutSine);

    // ---- UI and services
    // The service fronts first, so the launch report precedes the first game's events.
    s.CreateObject("FBController")->AddComponent<Quelm_FBController>();
    s.CreateObject("FacebookHandler")->AddComponent<Quelm_FacebookHandler>();
    ScreensUI::Screens screens = ScreensUI::Build(s);
    Quelm_InGameScript* inGame = screens.inGame;
    inGame->scoreTxt = scoreTxt;
    inGame->bestTxt = bestTxt;
    inGame->starNewBest = star->gameObject;
    screen->listHudTrans = {scoreTxt->transform(), bestTxt->transform(), star->transform()};
    screen->columns = screens.columns;
    screens.root->scoreCtr = pops;
    screens.root->tutorial = tutorial;
    BuildServiceObjects(s);

    // Registries last: they reach every object above when they wake.
    GameObject* regGo = s.CreateObject("MainObjControl");
    auto* reg = regGo->AddComponent<Quelm_MainObjControl>();
    reg->colorControl = colours;
    reg->pattemCreater = factory;
    reg->nextViewerCtr = tray;
    reg->grid = grid;
    reg->planeViewCrt = drag;
    reg->groundView = ground;
    reg->helpCtr = help;
    reg->screenCtr = screen;
    AddFrameTimeOverlay(s);
}

void RegisterMainScene() { Scene::RegisterScene("MainScene", BuildMainScene); }
