// Demo scene: procedural art · the spinning block · the scene itself
#include "content/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/Audio.h"
#include "platform/Graphics.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/UI.h"

namespace {
// ---- Procedural art
Color Scale(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Coverage of a rounded rectangle at pixel (x, y): 1 inside, 0 outside, smooth over one pixel.
float RoundedCoverage(int x, int y, int w, int h, float radius) {
    float px = x + 0.5f, py = y + 0.5f;
    float cx = std::clamp(px, radius, w - radius), cy = std::clamp(py, radius, h - radius);
    float d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
    return std::clamp(radius - d + 0.5f, 0.f, 1.f);
}

// A block face: light bevel on the top and left, dark on the bottom and right, a soft vertical
// gradient across the face.
Texture* MakeBlockTexture(Color base, const std::string& name) {
    const int n = 64, bevel = 7;
    Texture* t = Assets::NewTexture(n, n, name);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            int dl = x, dr = n - 1 - x, dt = y, db = n - 1 - y;
            int m = std::min(std::min(dl, dr), std::min(dt, db));
            Color c;
            if (m < bevel) {
                if (m == dt) c = Mathf::Lerp(base, Color::white(), 0.45f);
                else if (m == dl) c = Mathf::Lerp(base, Color::white(), 0.25f);
                else if (m == db) c = Scale(base, 0.55f);
                else c = Scale(base, 0.7f);
            } else {
                float v = (float)(y - bevel) / (n - 2 * bevel);
                c = Scale(base, 1.08f - 0.2f * v);
            }
            c.a = RoundedCoverage(x, y, n, n, 6.f);
            t->SetPixel(x, y, Color32::From(c));
        }
    }
    t->Apply();
    return t;
}

// White rounded rectangle, tinted by the Image colour. Images stretch their sprite, so each panel gets
// a texture of its own shape (half its canvas size) to keep the corners round.
Sprite* MakePanelSprite(Vector2 canvasSize, float radius, const std::string& name) {
    const int w = (int)canvasSize.x / 2, h = (int)canvasSize.y / 2;
    Texture* t = Assets::NewTexture(w, h, name);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel(x, y, Color32::From(Color(1, 1, 1, RoundedCoverage(x, y, w, h, radius / 2))));
    t->Apply();
    return Assets::NewSprite(t, 100.f);
}

// A short rising blip: two partials under a fast attack and an exponential decay.
AudioClip* MakeBlip() {
    static AudioClip clip;
    if (!clip.samples.empty()) return &clip;
    clip.name = "demo-blip";
    clip.sampleRate = 44100;
    const int count = clip.sampleRate * 18 / 100;
    clip.samples.resize(count);
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        double t = (double)i / clip.sampleRate;
        double f = 660 + 330 * (t / 0.18);
        phase += 2 * Mathf::PI * f / clip.sampleRate;
        double env = std::min(1.0, t / 0.005) * std::exp(-t * 22);
        clip.samples[i] = (float)(0.45 * env * (std::sin(phase) + 0.3 * std::sin(2 * phase)));
    }
    return &clip;
}

// ---- The spinning block
// home is taken by value: the routine outlives the builder's locals.
Routine SpinAndBob(Transform* t, Vector3 home) {
    float phase = 0;
    for (;;) {
        phase += Time::deltaTime();
        t->localPosition = home + Vector3(0, 0.22f * std::sin(phase * 2.6f), 0);
        t->localEulerAngles.z = std::fmod(phase * 70.f, 360.f);
        float pulse = 1.f + 0.06f * std::sin(phase * 5.2f);
        t->localScale = {pulse, pulse, 1};
        co_await NextFrame();
    }
}

SpriteRenderer* AddBlock(Scene& s, Sprite* sprite, Vector3 at, int order = 0) {
    GameObject* go = s.CreateObject("block");
    go->transform.localPosition = at;
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->sortingOrder = order;
    return r;
}
}  // namespace

// ---- The scene itself
void BuildDemoScene(Scene& s) {
    GameObject* camGo = s.CreateObject("Main Camera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 5;
    cam->backgroundColor = Color::Hex(0x1b2338);

    const Color palette[] = {Color::Hex(0xe85d5d), Color::Hex(0xf2a93b), Color::Hex(0x5cc46a), Color::Hex(0x4a9df0),
                             Color::Hex(0xa070e0)};
    Sprite* blocks[5];
    for (int i = 0; i < 5; ++i)
        blocks[i] = Assets::NewSprite(MakeBlockTexture(palette[i], "demo-block-" + std::to_string(i)), 64.f);

    // A row of the colours, a T piece, and the spinner.
    for (int i = 0; i < 5; ++i) AddBlock(s, blocks[i], {-2.1f + 1.05f * i, 2.5f, 0});
    const Vector3 tPiece[] = {{-2.1f, 1.05f, 0}, {-1.05f, 1.05f, 0}, {0, 1.05f, 0}, {-1.05f, 0, 0}};
    for (Vector3 p : tPiece) AddBlock(s, blocks[3], p);
    SpriteRenderer* spinner = AddBlock(s, blocks[1], {1.6f, 0.5f, 0}, 5);
    s.StartRoutine(spinner->gameObject, SpinAndBob(&spinner->gameObject->transform, {1.6f, 0.5f, 0}));

    GameObject* caption = s.CreateObject("caption");
    caption->transform.localPosition = {0, -0.95f, 0};
    auto* tm = caption->AddComponent<TextMesh>();
    tm->text = "blocks drawn in code";
    tm->characterSize = 0.34f;
    tm->color = Color::Hex(0xc9d3ea);

    // UI: title, a panel fading in and out, and a button that plays the blip.
    GameObject* canvasGo = UI::CreateElement(s, "Canvas", nullptr);
    canvasGo->AddComponent<Canvas>();
    Transform* canvas = &canvasGo->transform;

    Text* title = UI::CreateText(s, "Title", canvas, "Nubra", 150, Color::white());
    title->bold = true;
    UI::Place(title->gameObject->rect(), {0.5f, 1}, {0, -200}, {900, 200});

    const Vector2 panelSize{860, 220}, buttonSize{600, 160};
    Image* panel = UI::CreateImage(s, "Panel", canvas, MakePanelSprite(panelSize, 48, "demo-panel"),
                                   Color::Hex(0x33415f, 0.95f));
    UI::Place(panel->gameObject->rect(), {0.5f, 0.5f}, {0, -380}, panelSize);
    auto* group = panel->gameObject->AddComponent<CanvasGroup>();
    Text* panelText = UI::CreateText(s, "PanelText", &panel->gameObject->transform, "This panel fades in and out", 54,
                                     Color::Hex(0xe8edf7));
    panelText->gameObject->rect()->Fill();
    Tween::Fade(group, 0.15f, 1.4f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);

    Image* buttonImage = UI::CreateImage(s, "SoundButton", canvas, MakePanelSprite(buttonSize, 64, "demo-button"),
                                         Color::Hex(0xf2a93b));
    UI::Place(buttonImage->gameObject->rect(), {0.5f, 0}, {0, 300}, buttonSize);
    auto* button = buttonImage->gameObject->AddComponent<Button>();
    auto* source = buttonImage->gameObject->AddComponent<AudioSource>();
    source->clip = MakeBlip();
    source->volume = 0.8f;
    Text* label = UI::CreateText(s, "SoundLabel", &buttonImage->gameObject->transform, "Play a sound", 60,
                                 Color::Hex(0x2a1a05));
    label->bold = true;
    label->gameObject->rect()->Fill();
    auto plays = std::make_shared<int>(0);  // listeners are copied when called: state lives outside
    button->AddListener([source, label, plays] {
        source->Play();
        ++*plays;
        label->text = "Played " + std::to_string(*plays) + (*plays == 1 ? " time" : " times");
    });
}
