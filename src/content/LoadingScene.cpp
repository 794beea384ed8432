/*
 * Builds the loading screen in code: the camera and canvas come first, then the mark, the progress
 * track, the pulsing caption and the policy link, all laid out on that canvas. One MoveLerp light
 * is shared by the ProgressFill on the canvas and the Quelm_SG returned by BuildServiceObjects, so
 * it has to exist before either is wired. The stored settings are applied before anything is
 * drawn, because later steps read the text scale while they build. Registration only hands the
 * builder to Scene under its name.
 */
#include "content/LoadingScene.h"

#include "content/Art.h"
#include "content/Backdrop.h"
#include "content/ServiceObjects.h"
#include "platform/Graphics.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "presentation/AddressGate.h"
#include "presentation/CanvasExpand.h"
#include "presentation/MoveLerp.h"
#include "presentation/ProgressFill.h"
#include "services/Quelm_SG.h"
#include "shell/Addresses.h"
#include "shell/Quelm_Loading.h"
#include "shell/Quelm_SettingsScript.h"

namespace {
constexpr Color kSoft = Color::Hex(0xB9C6F5);
// The track, the fill and both ends of the light's run derive from this width, so they stay in
// step when it changes. Keep it even: the panels take half of it as an int, which drops a
// fraction.
constexpr float kTrackWidth = 700;
constexpr float kTrackY = -330;
}  // namespace

void BuildLoadingScene(Scene& s) {
    // The player's text size holds from the first screen on.
    Quelm_SettingsScript::applyBlockMarks = &Art::SetBlockMarks;
    Quelm_SettingsScript::ApplyStored();
    GameObject* camGo = s.CreateObject("Main Camera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->backgroundColor = Art::Theme::BackgroundBottom;

    GameObject* canvasGo = UI::CreateElement(s, "Canvas", nullptr);
    canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<CanvasExpand>();
    Transform* t = &canvasGo->transform;

    // The same sorting order as the main scene's backdrop layer, behind everything else.
    BuildBackdrop(s, -100);
    AddFrameTimeOverlay(s);

    // The mark: five blocks in an L, the word, a line under it.
    const Vector2 cells[] = {{-1, 0.5f}, {0, 0.5f}, {1, 0.5f}, {1, 1.5f}, {-1, -0.5f}};
    // The step of 130 equals the block size, so neighbours meet edge to edge. Cell {1, 1.5} lands
    // at x 130, y 380 + 195 = 575.
    for (int i = 0; i < 5; ++i) {
        Image* b = UI::CreateImage(s, "Block", t, Art::Block(i));
        UI::Place(b->gameObject->rect(), {0.5f, 0.5f}, {cells[i].x * 130, 380 + cells[i].y * 130}, {130, 130});
        b->raycastTarget = false;
    }
    Text* title = UI::CreateText(s, "Title", t, "NUBRA", 180);
    title->bold = true;
    UI::Place(title->gameObject->rect(), {0.5f, 0.5f}, {0, 90}, {900, 240});
    Text* sub = UI::CreateText(s, "Subtitle", t, "block puzzle", 56, kSoft);
    UI::Place(sub->gameObject->rect(), {0.5f, 0.5f}, {0, -40}, {900, 80});

    // Progress: a dark track, its lit part up to the light, and the light itself.
    Image* track = UI::CreateImage(s, "Track", t, Art::Panel((int)kTrackWidth / 2, 16, 8, Color::Hex(0x0B1234), Color::Hex(0x2A3A78)));
    UI::Place(track->gameObject->rect(), {0.5f, 0.5f}, {0, kTrackY}, {kTrackWidth, 32});
    track->raycastTarget = false;
    Image* fill = UI::CreateImage(s, "Fill", t, Art::Panel((int)kTrackWidth / 2, 16, 8, Color::Hex(0xFFE08A), Color::Hex(0xF3A622)));
    // Same place and size as the track, so the lit part covers it exactly.
    UI::Place(fill->gameObject->rect(), {0.5f, 0.5f}, {0, kTrackY}, {kTrackWidth, 32});
    fill->type = Image::Type::FilledHorizontal;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    Image* glow = UI::CreateImage(s, "Light", t, Art::Glow(), Art::Theme::Accent);
    UI::Place(glow->gameObject->rect(), {0.5f, 0.5f}, {-kTrackWidth / 2, kTrackY}, {150, 150});
    glow->raycastTarget = false;
    auto* light = glow->gameObject->AddComponent<MoveLerp>();
    // The run goes from x -350 to 350, the track's two ends, at the track's own height.
    light->startPos = {-kTrackWidth / 2, kTrackY};
    light->endPos = {kTrackWidth / 2, kTrackY};
    auto* progress = canvasGo->AddComponent<ProgressFill>();
    progress->bar = fill;
    progress->light = light;

    Text* loadingText = UI::CreateText(s, "LoadingText", t, "Loading", 44, kSoft);
    UI::Place(loadingText->gameObject->rect(), {0.5f, 0.5f}, {0, kTrackY - 90}, {600, 70});
    // Loops without end, 0.7 s each way, so a full pulse takes 1.4 s.
    Tween::Fade(loadingText, 0.35f, 0.7f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);

    GameObject* loadingGo = s.CreateObject("Loading");
    auto* loading = loadingGo->AddComponent<Quelm_Loading>();
    loading->duration = 2.2f;
    loading->minDuration = 1.4f;

    // The privacy policy, a text link at the foot of the screen with room enough for a thumb.
    Image* policy = UI::CreateImage(s, "Privacy", t, Art::Pixel(), Color(1, 1, 1, 0));
    // Fully transparent, this image is the link's touch area, so unlike the decorative images it
    // keeps its raycastTarget.
    UI::Place(policy->gameObject->rect(), {0.5f, 0}, {0, 110}, {520, 120});
    Text* policyText = UI::CreateText(s, "Label", &policy->gameObject->transform, "Privacy Policy", 42, kSoft);
    policyText->gameObject->rect()->Fill();
    Image* underline = UI::CreateImage(s, "Underline", &policy->gameObject->transform, Art::Pixel(), kSoft.WithAlpha(0.6f));
    // Offset and width follow the text scale read at build time: at 1.5 the line sits 42 below
    // centre and is 450 wide.
    UI::Place(underline->gameObject->rect(), {0.5f, 0.5f}, {0, -28 * UI::TextScale()}, {300 * UI::TextScale(), 3});
    underline->raycastTarget = false;
    policy->gameObject->AddComponent<Button>()->AddListener([loading] { loading->BtnPolicy(); });
    auto* gate = policy->gameObject->transform.parent()->gameObject->AddComponent<AddressGate>();  // goes with the scene
    gate->row.push_back({{policy->gameObject}, &Addresses::PrivacyPolicy});
    // Matches the x of 0 at which the link was placed above.
    gate->rowCentreX = 0;

    Quelm_SG* sg = BuildServiceObjects(s);
    sg->light = light;
}

void RegisterLoadingScene() { Scene::RegisterScene("LoadingScene", BuildLoadingScene); }
