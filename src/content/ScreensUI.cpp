// Screens: style · building blocks · in-game panel · the row of other games · game over · home · pause · rating prompt ·
// tap-to-start · overlays · the cross-promotion frame · Build
#include "content/ScreensUI.h"

#include <algorithm>
#include <functional>
#include <string>

#include "content/Art.h"
#include "platform/Graphics.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "presentation/AddressGate.h"
#include "presentation/CanvasExpand.h"
#include "presentation/ColourTheme.h"
#include "presentation/PlayColumn.h"
#include "presentation/SwitchLook.h"
#include "presentation/KeepCamvas.h"
#include "presentation/LargerTextFit.h"
#include "presentation/HorizontalScroll.h"
#include "presentation/Quelm_CupShaker.h"
#include "presentation/Quelm_EffectIcon.h"
#include "presentation/Quelm_FaderHandler.h"
#include "services/Quelm_SG.h"
#include "services/Quelm_ItemListView.h"
#include "services/Quelm_ListViewAds.h"
#include "services/Quelm_SmartMoreAppHandler.h"
#include "shell/Addresses.h"
#include "shell/KeyboardFocus.h"
#include "shell/ListenBackButton.h"
#include "shell/MenuPanel.h"
#include "presentation/OnClickCanvasButton.h"
#include "shell/PauseGameListener.h"
#include "shell/Quelm_HomeController.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/Quelm_LostScript.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_PauseScript.h"
#include "shell/Quelm_PopupRate.h"
#include "shell/Quelm_RateStar.h"
#include "shell/Quelm_SettingsScript.h"
#include "shell/Quelm_TimeCtr.h"
#include "shell/SaveWarning.h"
#include "shell/SkipListener.h"
#include "shell/PlayStats.h"
#include "shell/DailyPanel.h"
#include "shell/DailyPuzzle.h"
#include "presentation/ItemUnit.h"
#include "presentation/SelectLevelScript.h"
#include "shell/StatsPanel.h"
#include "shell/StartGameScript.h"

namespace ScreensUI {
namespace {

// ---- Style
constexpr Color kWhite = Color::white();
constexpr Color kSoft = Color::Hex(0xB9C6F5);   // secondary text on navy
constexpr Color kInk = Color::Hex(0x0C1536);    // text on bright buttons
constexpr Color kGold = Art::Theme::Accent;
constexpr Color kScrim = Color::Hex(0x080E2B);  // behind modal cards

struct Look {
    Color top, bottom, label;
};
constexpr Look kGreen{Color::Hex(0x6CF2B0), Color::Hex(0x24B878), kInk};
constexpr Look kBlue{Color::Hex(0x6D9CFF), Color::Hex(0x3B63E0), kWhite};
constexpr Look kGoldLook{Color::Hex(0xFFDD73), Color::Hex(0xF3A622), kInk};
constexpr Look kQuiet{Color::Hex(0x33458C), Color::Hex(0x27356F), kWhite};
constexpr Look kCard{Color::Hex(0x2B3D82), Color::Hex(0x1B2860), kWhite};

constexpr Vector2 kCentre{0.5f, 0.5f};

// Rounded sprites are painted at half the canvas size and stretched: crisp enough on a phone, a quarter
// of the memory.
Sprite* Rounded(Vector2 size, float radius, Color top, Color bottom) {
    return Art::Panel((int)(size.x / 2), (int)(size.y / 2), (int)(radius / 2), top, bottom);
}

// ---- Building blocks
GameObject* Elem(Scene& s, const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* go = UI::CreateElement(s, name, parent);
    UI::Place(go->rect(), anchor, pos, size);
    return go;
}

GameObject* FullScreen(Scene& s, const std::string& name, Transform* parent) {
    GameObject* go = UI::CreateElement(s, name, parent);
    go->rect()->Fill();
    return go;
}

Image* Img(Scene& s, const std::string& name, Transform* parent, Sprite* sprite, Color color, Vector2 anchor,
           Vector2 pos, Vector2 size, bool raycast = false) {
    Image* img = UI::CreateImage(s, name, parent, sprite, color);
    UI::Place(img->gameObject->rect(), anchor, pos, size);
    img->raycastTarget = raycast;
    return img;
}

Text* Label(Scene& s, const std::string& name, Transform* parent, const std::string& text, float size, Color color,
            Vector2 anchor, Vector2 pos, Vector2 box, bool bold = false) {
    Text* t = UI::CreateText(s, name, parent, text, size, color);
    UI::Place(t->gameObject->rect(), anchor, pos, box);
    t->bold = bold;
    return t;
}

// A full-screen scrim that takes every touch, so nothing below a modal card reacts.
Image* Scrim(Scene& s, Transform* parent, float alpha) {
    Image* img = UI::CreateImage(s, "Scrim", parent, Art::Pixel(), kScrim.WithAlpha(alpha));
    img->gameObject->rect()->Fill();
    return img;
}

Image* Card(Scene& s, Transform* parent, Vector2 pos, Vector2 size) {
    // A darker rim a little larger than the face gives the card an edge on any background.
    Image* rim = Img(s, "CardRim", parent, Rounded(size + Vector2{12, 12}, 64, Color::Hex(0x44579E), Color::Hex(0x141E4A)),
                     kWhite, kCentre, pos, size + Vector2{12, 12});
    Image* face = Img(s, "Card", parent, Rounded(size, 58, kCard.top, kCard.bottom), kWhite, kCentre, pos, size, true);
    face->gameObject->AddComponent<Themed>()->apply = [rim, face, size](const UnitListColor& t) {
        rim->sprite = Rounded(size + Vector2{12, 12}, 64, t.cardRim, Mathf::Lerp(t.cardBottom, Color::black(), 0.3f));
        face->sprite = Rounded(size, 58, t.cardTop, t.cardBottom);
    };
    return face;
}

// A full-screen backdrop of a menu screen in the theme's menu colours.
Image* MenuBackdrop(Scene& s, Transform* parent, bool raycast) {
    Image* back = Img(s, "Backdrop", parent, Art::Gradient(Art::Theme::BackgroundTop, Art::Theme::BackgroundBottom, 256),
                      kWhite, kCentre, {0, 0}, {0, 0}, raycast);
    back->gameObject->rect()->Fill();
    back->gameObject->AddComponent<Themed>()->apply = [back](const UnitListColor& t) {
        back->sprite = Art::Gradient(t.menuTop, t.menuBottom, 256);
    };
    return back;
}

// Width in em of a label in bold DejaVu capitals (the advance of each letter), so a pill can centre its
// icon and label without a font at hand; other characters count as a wide letter.
float BoldCapsWidth(const std::string& label) {
    static const float kCaps[26] = {0.774f, 0.762f, 0.734f, 0.830f, 0.683f, 0.683f, 0.821f, 0.837f, 0.372f,
                                    0.372f, 0.775f, 0.637f, 0.995f, 0.837f, 0.850f, 0.733f, 0.850f, 0.770f,
                                    0.720f, 0.682f, 0.812f, 0.774f, 1.103f, 0.762f, 0.724f, 0.725f};
    float em = 0;
    for (char c : label) em += c >= 'A' && c <= 'Z' ? kCaps[c - 'A'] : c == ' ' ? 0.348f : 0.8f;
    return em;
}

// Keeps a pill's icon and label centred as one group at the text size of the moment (the player's
// larger-text switch may change it while the pill is on screen).
class PillLayout : public Component {
public:
    RectTransform* icon = nullptr;
    RectTransform* label = nullptr;
    float iconSize = 0, gap = 0, height = 0;
    float textWidth = 0;  // estimated, at text scale 1

    void OnEnable() override { Apply(); }
    void Update() override {
        if (UI::TextScale() != applied) Apply();
    }
    void Apply() {
        applied = UI::TextScale();
        const float w = textWidth * applied, total = iconSize + gap + w;
        icon->anchoredPosition = {-total / 2 + iconSize / 2, 0};
        label->anchoredPosition = {-total / 2 + iconSize + gap + w / 2, 0};
        label->sizeDelta = {w + 40, height};
    }

private:
    float applied = 0;
};

// A pill button with a label and an optional icon left of it.
Button* Pill(Scene& s, const std::string& name, Transform* parent, const std::string& label, const Art::Icon* icon,
             const Look& look, Vector2 anchor, Vector2 pos, Vector2 size, std::function<void()> fn) {
    Image* bg = Img(s, name, parent, Rounded(size, size.y, look.top, look.bottom), kWhite, anchor, pos, size, true);
    Transform* t = &bg->gameObject->transform;
    float fontSize = size.y * 0.4f;
    if (icon) {
        auto* layout = bg->gameObject->AddComponent<PillLayout>();
        layout->iconSize = size.y * 0.5f;
        layout->gap = size.y * 0.16f;
        layout->textWidth = BoldCapsWidth(label) * fontSize;
        layout->height = size.y;
        layout->icon = Img(s, "Icon", t, Art::GetIcon(*icon), look.label, kCentre, {0, 0}, {layout->iconSize, layout->iconSize})
                           ->gameObject->rect();
        layout->label = Label(s, "Label", t, label, fontSize, look.label, kCentre, {0, 0}, {0, size.y}, true)->gameObject->rect();
        layout->Apply();
    } else {
        Label(s, "Label", t, label, fontSize, look.label, kCentre, {0, 0}, size, true);
    }
    auto* b = bg->gameObject->AddComponent<OnClickCanvasButton>();
    if (fn) b->AddListener(std::move(fn));
    return b;
}

// A round icon button; iconOut receives the icon image (for switches that change it).
Button* Round(Scene& s, const std::string& name, Transform* parent, Art::Icon icon, const Look& look, Vector2 anchor,
              Vector2 pos, float diameter, std::function<void()> fn, Image** iconOut = nullptr) {
    Image* bg = Img(s, name, parent, Art::Circle((int)(diameter / 2), kWhite), look.bottom, anchor, pos,
                    {diameter, diameter}, true);
    Img(s, "Highlight", &bg->gameObject->transform, Art::Circle((int)(diameter / 2), kWhite), look.top.WithAlpha(0.55f),
        kCentre, {0, diameter * 0.06f}, {diameter * 0.86f, diameter * 0.86f});
    Image* ic = Img(s, "Icon", &bg->gameObject->transform, Art::GetIcon(icon), look.label, kCentre, {0, 0},
                    {diameter * 0.56f, diameter * 0.56f});
    if (iconOut) *iconOut = ic;
    auto* b = bg->gameObject->AddComponent<OnClickCanvasButton>();
    if (fn) b->AddListener(std::move(fn));
    return b;
}

// A round button with a caption under it.
Button* RoundCaptioned(Scene& s, const std::string& name, Transform* parent, Art::Icon icon, const std::string& caption,
                       const Look& look, Vector2 pos, float diameter, std::function<void()> fn,
                       Image** iconOut = nullptr, Text** captionOut = nullptr) {
    Button* b = Round(s, name, parent, icon, look, kCentre, pos, diameter, std::move(fn), iconOut);
    // 34 keeps the longest captions of a four-button row ("Analytics on", "Sound off") apart; hung from
    // its top, so that a caption broken in two for larger text grows downwards, away from the button.
    Text* t = Label(s, name + "Caption", parent, caption, 34, kSoft, kCentre, {pos.x, pos.y - diameter / 2 - 68}, {260, 120});
    t->alignment = TextAlign::UpperCenter;
    if (captionOut) *captionOut = t;
    return b;
}

// An on/off button: bright with the "on" caption, quiet with the "off" one (the shell sets which).
SwitchLook* Switch(Scene& s, const std::string& name, Transform* parent, Art::Icon icon, const std::string& onCaption,
                   const std::string& offCaption, Vector2 pos, float diameter, std::function<void()> fn) {
    Image* iconImage = nullptr;
    Text* caption = nullptr;
    Button* b = RoundCaptioned(s, name, parent, icon, onCaption, kBlue, pos, diameter, std::move(fn), &iconImage,
                               &caption);
    static_cast<OnClickCanvasButton*>(b)->playClick = false;  // the switch plays its own click
    auto* look = b->gameObject->AddComponent<SwitchLook>();
    look->face = b->gameObject->GetComponent<Image>();
    look->highlight = b->gameObject->transform.GetChild(0)->gameObject->GetComponent<Image>();  // Round's first child
    look->icon = iconImage;
    look->caption = caption;
    look->onFace = kBlue.bottom;
    look->onHighlight = kBlue.top.WithAlpha(0.55f);
    look->offFace = kQuiet.bottom;
    look->offHighlight = kQuiet.top.WithAlpha(0.55f);
    look->onCaption = onCaption;
    look->offCaption = offCaption;
    return look;
}

// One round captioned button of a panel's bottom row: a plain one or an on/off switch.
struct RowButton {
    std::string name;  // the caption object is name + "Caption"
    Art::Icon icon;
    std::string caption;  // a switch's "on" caption
    const Look* look;     // a plain button's look; a switch has its own two
    std::function<void()> onClick;
    std::string (*address)();  // set: shown only while it gives an address
    std::string offCaption;    // set: an on/off switch
    SwitchLook** switchOut;    // receives a switch's look
};

RowButton Plain(std::string name, Art::Icon icon, std::string caption, const Look& look, std::function<void()> onClick,
                std::string (*address)() = nullptr) {
    return {std::move(name), icon, std::move(caption), &look, std::move(onClick), address, "", nullptr};
}

RowButton OnOff(std::string name, Art::Icon icon, std::string onCaption, std::string offCaption,
                std::function<void()> onClick, SwitchLook** switchOut) {
    return {std::move(name), icon, std::move(onCaption), &kBlue, std::move(onClick), nullptr, std::move(offCaption),
            switchOut};
}

// The row, spaced evenly and centred over the buttons shown.
void ButtonRow(Scene& s, GameObject* panel, float y, float diameter, float spacing, std::vector<RowButton> items) {
    Transform* t = &panel->transform;
    std::vector<AddressGate::Item> gated;
    for (size_t i = 0; i < items.size(); ++i) {
        RowButton& it = items[i];
        Vector2 pos{spacing * ((float)i - (float)(items.size() - 1) / 2), y};
        Text* caption = nullptr;
        GameObject* button = nullptr;
        if (!it.offCaption.empty()) {
            SwitchLook* look = Switch(s, it.name, t, it.icon, it.caption, it.offCaption, pos, diameter, std::move(it.onClick));
            if (it.switchOut) *it.switchOut = look;
            button = look->gameObject;
            caption = look->caption;
        } else {
            button = RoundCaptioned(s, it.name, t, it.icon, it.caption, *it.look, pos, diameter, std::move(it.onClick),
                                    nullptr, &caption)->gameObject;
        }
        gated.push_back({{button, caption->gameObject}, it.address ? it.address : std::function<std::string()>()});
    }
    auto* gate = panel->AddComponent<AddressGate>();
    gate->rowSpacing = spacing;
    gate->row = std::move(gated);
}

// The sound switch's icon and sprites, the same on every panel that has one.
void WireSound(MenuPanel* panel, SwitchLook* sound) {
    panel->soundIgame = sound->icon;
    panel->soundOn = Art::GetIcon(Art::Icon::SoundOn);
    panel->soundOff = Art::GetIcon(Art::Icon::SoundOff);
}

// The gear that opens the settings panel, captioned, for the home and pause panels.
void SettingsButton(Scene& s, Transform* parent, Vector2 pos, float diameter) {
    RoundCaptioned(s, "Settings", parent, Art::Icon::Gear, "Settings", kQuiet, pos, diameter,
                   [] { Quelm_MainCanvasUI::Main()->settingsScript->Show(); });
}

// The chart that opens the statistics panel, captioned, for the home screen.
void StatsButton(Scene& s, Transform* parent, Vector2 pos, float diameter) {
    RoundCaptioned(s, "Stats", parent, Art::Icon::Chart, "Statistics", kQuiet, pos, diameter,
                   [] { Quelm_MainCanvasUI::Main()->statsPanel->Show(); });
}

// The game's mark: four blocks of the palette in an L over the word.
void Logo(Scene& s, Transform* parent, Vector2 pos, float cell) {
    const Vector2 cells[] = {{-1.5f, 0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1.5f}, {-1.5f, -0.5f}};
    const int colours[] = {0, 1, 2, 3, 4};
    for (int i = 0; i < 5; ++i)
        Img(s, "LogoBlock", parent, Art::Block(colours[i]), kWhite, kCentre,
            {pos.x + (cells[i].x + 0.5f) * cell, pos.y + cells[i].y * cell}, {cell, cell});
}

// ---- In-game panel
Quelm_InGameScript* BuildInGame(Scene& s, Transform* canvas, std::vector<PlayColumn*>& columns) {
    GameObject* go = FullScreen(s, "InGame", canvas);
    auto* group = go->AddComponent<CanvasGroup>();
    Transform* t = &go->transform;

    // Corner controls sit in the play column, beside the board, however wide the window.
    GameObject* column = FullScreen(s, "Column", t);
    columns.push_back(column->AddComponent<PlayColumn>());
    // The pause button takes the press pulse itself, so it has no Button of its own.
    Image* pause = Img(s, "PauseButton", &column->transform, Art::Circle(70, kWhite), kQuiet.bottom, {1, 1}, {-115, -115}, {140, 140}, true);
    Img(s, "Highlight", &pause->gameObject->transform, Art::Circle(70, kWhite), kQuiet.top.WithAlpha(0.6f), kCentre,
        {0, 8}, {120, 120});
    Img(s, "Icon", &pause->gameObject->transform, Art::GetIcon(Art::Icon::Pause), kWhite, kCentre, {0, 0}, {78, 78});
    pause->gameObject->AddComponent<PauseGameListener>();
    // A daily game says so in the corner across from the pause button.
    GameObject* tagHolder = Elem(s, "DailyTagHolder", &column->transform, {0, 1}, {150, -115}, {260, 120});
    Text* tag = Label(s, "DailyTag", &tagHolder->transform, "", 34, kGold, kCentre, {0, 0}, {260, 120}, true);
    tagHolder->AddComponent<DailyTag>()->text = tag;
    tag->gameObject->SetActive(false);

    // The tutorial's overlay darkens the edges only: board, tray and hand stay bright in the middle.
    // Beside the board it darkens the window's top and bottom from edge to edge, so no seam crosses it.
    GameObject* blur = FullScreen(s, "TutorialBlur", t);
    GameObject* band = FullScreen(s, "Band", &blur->transform);
    auto* bandColumn = band->AddComponent<PlayColumn>();
    bandColumn->width = 0;
    bandColumn->reachEdges = true;
    columns.push_back(bandColumn);
    Image* top = Img(s, "Top", &band->transform, Art::Gradient(kScrim.WithAlpha(0.85f), kScrim.WithAlpha(0), 64), kWhite,
                     {0.5f, 1}, {0, 0}, {0, 330});
    top->gameObject->rect()->anchorMin = {0, 1};
    top->gameObject->rect()->anchorMax = {1, 1};
    top->gameObject->rect()->pivot = {0.5f, 1};
    Image* bottom = Img(s, "Bottom", &band->transform, Art::Gradient(kScrim.WithAlpha(0), kScrim.WithAlpha(0.85f), 64),
                        kWhite, {0.5f, 0}, {0, 0}, {0, 300});
    bottom->gameObject->rect()->anchorMin = {0, 0};
    bottom->gameObject->rect()->anchorMax = {1, 0};
    bottom->gameObject->rect()->pivot = {0.5f, 0};
    // The lesson's hint sits at the foot, beside the skip button, clear of the score above the board; in
    // two short lines, so that larger text still leaves the skip button room.
    GameObject* hintColumn = FullScreen(s, "Column", &blur->transform);
    columns.push_back(hintColumn->AddComponent<PlayColumn>());
    Text* hint = Label(s, "Hint", &hintColumn->transform, "Put the piece\non the glow", 42, kWhite, {0, 0}, {340, 96},
                       {560, 130}, true);
    hint->alignment = TextAlign::MiddleLeft;

    Image* skip = Img(s, "Skip", &column->transform, Rounded({250, 104}, 104, kQuiet.top, kQuiet.bottom), kWhite, {1, 0}, {-160, 96},
                      {250, 104}, true);
    Label(s, "Label", &skip->gameObject->transform, "SKIP", 44, kWhite, kCentre, {0, 0}, {250, 104}, true);
    skip->gameObject->AddComponent<SkipListener>();

    auto* inGame = go->AddComponent<Quelm_InGameScript>();
    inGame->group = group;
    inGame->blur = blur;
    inGame->skip = skip->gameObject;
    return inGame;
}

// ---- The row of other games (game over)
// One icon: the picture (the template's own until a download arrives), a pulsing download badge and
// the game's name. A press that dragged the strip is not a tap on the icon.
GameObject* ListIcon(Scene& s, HorizontalScroll* scroll) {
    GameObject* go = UI::CreateElement(s, "ListIcon", nullptr);
    UI::Place(go->rect(), kCentre, {0, 0}, {150, 150});
    auto* pic = go->AddComponent<Image>();
    pic->sprite = Rounded({150, 150}, 36, kQuiet.top, kQuiet.bottom);
    Image* mark = Img(s, "Placeholder", &go->transform, Art::GetIcon(Art::Icon::Play), kSoft.WithAlpha(0.5f), kCentre,
                      {0, 0}, {70, 70});
    GameObject* badge = Elem(s, "Download", &go->transform, kCentre, {56, 56}, {54, 54});
    Img(s, "Disc", &badge->transform, Art::Circle(54, kWhite), kGreen.bottom, kCentre, {0, 0}, {54, 54});
    Image* arrow = Img(s, "Arrow", &badge->transform, Art::GetIcon(Art::Icon::Play), kWhite, kCentre, {0, -2}, {30, 30});
    arrow->gameObject->transform.localEulerAngles.z = -90;  // the play triangle pointing down
    // Hung from its top: a name broken in two for larger text grows downwards.
    Text* name = Label(s, "Name", &go->transform, "", 22, kWhite, kCentre, {0, -113}, {172, 64}, true);
    name->alignment = TextAlign::UpperCenter;
    name->gameObject->AddComponent<LargerTextFit>()->text = name;
    auto* item = go->AddComponent<Quelm_ItemListView>();
    item->app_icon = pic;
    item->nameText = name;
    item->placeholder = mark->gameObject;
    auto* pulse = go->AddComponent<Quelm_EffectIcon>();
    pulse->image = pic;
    pulse->download = badge;
    pulse->fromAlpha = 1;
    pulse->toAlpha = 0.75f;
    pulse->duration = 0.45f;
    pulse->waitDelay = 1.2f;
    go->AddComponent<Button>()->AddListener([item, scroll] {
        if (scroll && scroll->WasDragged()) return;
        item->IconClick();
    });
    return go;
}

// The strip at the bottom of the game-over screen; the catalogue fills it, and it shows only with icons.
GameObject* BuildListViewAds(Scene& s, Transform* panel, Transform* canvas, Quelm_LostScript* lost) {
    // A band across the whole width keeps the board's last rows from showing through behind the icons.
    Image* band = Img(s, "ListViewAds", panel, Art::Gradient(kScrim.WithAlpha(0.55f), kScrim.WithAlpha(0.97f), 64), kWhite,
                      {0.5f, 0}, {0, 175}, {0, 350});
    band->gameObject->rect()->anchorMin = {0, 0};
    band->gameObject->rect()->anchorMax = {1, 0};
    GameObject* row = Elem(s, "Row", &band->gameObject->transform, {0.5f, 0}, {0, 165}, {1080, 330});
    // With larger text the names under the icons take two lines: the row rises to keep them on screen.
    auto* fit = row->AddComponent<LargerTextFit>();
    fit->rect = row->rect();
    fit->atNormal = {0, 165};
    fit->atLarger = {0, 225};
    Label(s, "Caption", &row->transform, "MORE GAMES", 32, kSoft, {0.5f, 1}, {0, -36}, {600, 44}, true);
    Image* strip = Img(s, "Strip", &row->transform, Art::Pixel(), kWhite.WithAlpha(0), {0.5f, 0}, {0, 135}, {1080, 250}, true);
    GameObject* content = UI::CreateElement(s, "Content", &strip->gameObject->transform);
    content->rect()->sizeDelta = {0, 250};
    content->rect()->anchoredPosition = {0, 18};
    auto* scroll = strip->gameObject->AddComponent<HorizontalScroll>();
    scroll->content = content->rect();
    scroll->focused = [canvas]() -> GameObject* {
        auto* keys = canvas->gameObject->GetComponent<KeyboardFocus>();
        return keys && keys->ringShown() ? keys->focused() : nullptr;
    };
    // On the canvas itself, which stays active: the row is built while the game-over screen is hidden.
    auto* list = canvas->gameObject->AddComponent<Quelm_ListViewAds>();
    list->m_RectContentHorizontal = content->rect();
    list->scroll = scroll;
    list->iconPrefab = [scroll](Scene& sc) { return ListIcon(sc, scroll); };
    lost->listAds = list;
    band->gameObject->SetActive(false);
    return band->gameObject;
}

// ---- Game over
Quelm_LostScript* BuildGameOver(Scene& s, Transform* canvas) {
    GameObject* go = FullScreen(s, "GameOver", canvas);
    auto* group = go->AddComponent<CanvasGroup>();
    Transform* t = &go->transform;
    Scrim(s, t, 0.78f);
    const Vector2 cardSize{860, 1180};
    Card(s, t, {0, 0}, cardSize);
    Label(s, "Title", t, "GAME OVER", 76, kSoft, kCentre, {0, 490}, {800, 110}, true);

    Image* glow = Img(s, "TrophyGlow", t, Art::Glow(), kGold.WithAlpha(0.45f), kCentre, {0, 300}, {420, 420});
    (void)glow;
    Image* cup = Img(s, "Trophy", t, Art::GetIcon(Art::Icon::Trophy), kGold, kCentre, {0, 300}, {250, 250});
    auto* shaker = cup->gameObject->AddComponent<Quelm_CupShaker>();
    shaker->rec = cup->gameObject->rect();

    Text* caption = Label(s, "ScoreCaption", t, "SCORE", 44, kSoft, kCentre, {0, 138}, {600, 70});
    Text* newBest = Label(s, "NewBest", t, "NEW BEST!", 52, kGold, kCentre, {0, 138}, {600, 80}, true);
    newBest->gameObject->SetActive(false);
    Text* score = Label(s, "Score", t, "0", 150, kWhite, kCentre, {0, 20}, {820, 200}, true);

    Image* bestPill = Img(s, "BestPill", t, Rounded({420, 96}, 96, Color::Hex(0x1A2657), Color::Hex(0x141E48)), kWhite,
                          kCentre, {0, -130}, {420, 96});
    Img(s, "Crown", &bestPill->gameObject->transform, Art::GetIcon(Art::Icon::Crown), kGold, kCentre, {-140, 2}, {64, 64});
    Text* best = Label(s, "Best", &bestPill->gameObject->transform, "0", 56, kGold, kCentre, {30, 0}, {300, 96}, true);
    Text* dailyLine = Label(s, "DailyLine", t, "", 42, kGold, kCentre, {0, -130}, {800, 120}, true);
    dailyLine->gameObject->SetActive(false);

    GameObject* noMore = Label(s, "NoMoreMove", t, "No more moves", 44, kSoft, kCentre, {0, 400}, {700, 70})->gameObject;

    Art::Icon replay = Art::Icon::Replay, star = Art::Icon::Star;
    auto* lost = go->AddComponent<Quelm_LostScript>();
    Pill(s, "TryAgain", t, "TRY AGAIN", &replay, kGreen, kCentre, {0, -310}, {620, 160}, [lost] { lost->TryAgainButton(); });
    Art::Icon chart = Art::Icon::Chart;
    Button* stats = Pill(s, "Stats", t, "STATS", &chart, kQuiet, kCentre, {-195, -480}, {360, 110},
                         [] { Quelm_MainCanvasUI::Main()->statsPanel->Show(); });
    Button* share = Pill(s, "Share", t, "SHARE", nullptr, kBlue, kCentre, {195, -480}, {360, 110}, nullptr);
    auto* shareButton = share->gameObject->AddComponent<ShareButton>();
    shareButton->label = share->gameObject->GetComponentInChildren<Text>();
    shareButton->daily = true;
    share->AddListener([shareButton] { shareButton->Click(); });
    Button* rate = Pill(s, "Rate", t, "RATE US", &star, kGoldLook, kCentre, {195, -480}, {360, 110}, [lost] { lost->RateClick(); });
    // Rating leads to a store page: without one the button goes and the statistics take the middle. After
    // a daily puzzle sharing takes its place.
    auto* gate = go->AddComponent<AddressGate>();
    gate->rowSpacing = 390;
    gate->row.push_back({{stats->gameObject}, {}});
    gate->row.push_back({{share->gameObject}, [] { return std::string(DailyPuzzle::Active() ? "daily" : ""); }});
    gate->row.push_back({{rate->gameObject}, [] { return DailyPuzzle::Active() ? std::string() : Addresses::Rating(); }});

    lost->scoreText = score;
    lost->bestText = best;
    lost->bestPill = bestPill->gameObject;
    lost->newBestText = newBest;
    lost->scoreCaption = caption->gameObject;
    lost->dailyText = dailyLine;
    lost->group = group;
    lost->noMoreMove = noMore;
    lost->cupShaker = shaker;
    lost->listViewAdsPannel = BuildListViewAds(s, t, canvas, lost);
    return lost;
}

// ---- Home
Quelm_HomeController* BuildHome(Scene& s, Transform* canvas) {
    GameObject* go = FullScreen(s, "Home", canvas);
    auto* group = go->AddComponent<CanvasGroup>();
    Transform* t = &go->transform;
    MenuBackdrop(s, t, true);

    Logo(s, t, {0, 560}, 120);
    Label(s, "Title", t, "NUBRA", 170, kWhite, kCentre, {0, 290}, {900, 240}, true);
    Label(s, "Subtitle", t, "block puzzle", 56, kSoft, kCentre, {0, 150}, {900, 80});

    auto* home = go->AddComponent<Quelm_HomeController>();
    Art::Icon play = Art::Icon::Play;
    Pill(s, "Play", t, "PLAY", &play, kGreen, kCentre, {0, -20}, {600, 180}, [home] { home->HideHome(); });
    Art::Icon calendar = Art::Icon::Calendar;
    Pill(s, "Daily", t, "DAILY", &calendar, kGoldLook, kCentre, {0, -205}, {600, 150},
         [] { Quelm_MainCanvasUI::Main()->dailyPanel->Show(); });

    SwitchLook* sound = nullptr;
    ButtonRow(s, go, -430, 150, 220, {
        OnOff("Sound", Art::Icon::SoundOn, "Sound on", "Sound off", [home] { home->SoundClick(); }, &sound),
        Plain("Rate", Art::Icon::Star, "Rate", kGoldLook, [home] { home->Rate(); }, &Addresses::Rating),
        Plain("Privacy", Art::Icon::Info, "Privacy", kQuiet, [home] { home->PrivacyPolicy(); }, &Addresses::PrivacyPolicy),
        Plain("Quit", Art::Icon::Close, "Quit", kQuiet, [home] { home->Exit(); }),
    });
    SettingsButton(s, t, {400, 820}, 120);
    StatsButton(s, t, {-400, 820}, 120);

    home->group = group;
    WireSound(home, sound);
    return home;
}

// ---- Pause
Quelm_PauseScript* BuildPause(Scene& s, Transform* canvas) {
    GameObject* go = FullScreen(s, "Pause", canvas);
    auto* group = go->AddComponent<CanvasGroup>();
    Transform* t = &go->transform;
    Scrim(s, t, 0.72f);
    Card(s, t, {0, 0}, {820, 1260});
    Label(s, "Title", t, "PAUSED", 84, kWhite, kCentre, {0, 545}, {760, 120}, true);

    auto* pause = go->AddComponent<Quelm_PauseScript>();
    // Wide enough that "NEW GAME" in larger text keeps clear of its pill's round ends.
    constexpr float kPausePill = 660;
    Art::Icon play = Art::Icon::Play, replay = Art::Icon::Replay, home = Art::Icon::Home, chart = Art::Icon::Chart;
    Pill(s, "Resume", t, "RESUME", &play, kGreen, kCentre, {0, 300}, {kPausePill, 160}, [pause] { pause->UnPause(); });
    Pill(s, "NewGame", t, "NEW GAME", &replay, kBlue, kCentre, {0, 128}, {kPausePill, 150}, [pause] { pause->Restart(); });
    Pill(s, "Stats", t, "STATS", &chart, kQuiet, kCentre, {0, -38}, {kPausePill, 150},
         [] { Quelm_MainCanvasUI::Main()->statsPanel->Show(); });
    Pill(s, "ToHome", t, "HOME", &home, kQuiet, kCentre, {0, -204}, {kPausePill, 150}, [pause] { pause->ShowHome(); });

    SwitchLook* sound = nullptr;
    ButtonRow(s, go, -410, 130, 220, {
        OnOff("Sound", Art::Icon::SoundOn, "Sound on", "Sound off", [pause] { pause->SoundClick(); }, &sound),
        OnOff("Analytics", Art::Icon::Check, "Analytics on", "Analytics off", [pause] { pause->AnalyticsClick(); },
              &pause->analyticsLook),
        Plain("Privacy", Art::Icon::Info, "Privacy", kQuiet, [pause] { pause->PrivacyPolicy(); }, &Addresses::PrivacyPolicy),
        Plain("Quit", Art::Icon::Close, "Quit", kQuiet, [pause] { pause->Exit(); }),
    });
    // The gear and the reminders switch sit in the card's top corners (the row below is full), clear of
    // the title also when the text is larger.
    SettingsButton(s, t, {300, 505}, 104);
    // Its caption stays "Reminders" and the bell is struck through when off.
    pause->remindersLook = Switch(s, "Reminders", t, Art::Icon::Bell, "Reminders", "Reminders", {-300, 505}, 104,
                                  [pause] { pause->RemindersClick(); });
    pause->remindersLook->onSprite = Art::GetIcon(Art::Icon::Bell);
    pause->remindersLook->offSprite = Art::GetIcon(Art::Icon::BellOff);

    pause->group = group;
    WireSound(pause, sound);
    return pause;
}

// ---- Settings
// One switch row: the whole row is the button. The state reads three ways: the knob's side, the word
// beside the track and the track's colour.
SwitchLook* SettingRow(Scene& s, Transform* parent, const std::string& name, const std::string& label, float y,
                       std::function<void()> fn) {
    const Vector2 size{760, 128};
    Image* bg = Img(s, name, parent, Rounded(size, 40, kQuiet.top, kQuiet.bottom), kWhite, kCentre, {0, y}, size, true);
    Transform* t = &bg->gameObject->transform;
    // The label from the row's left end, the state word against the track: with larger text the longest
    // label ("Reduced motion") still leaves a gap before "OFF".
    Text* text = Label(s, "Label", t, label, 42, kWhite, kCentre, {-140, 0}, {460, size.y});
    text->alignment = TextAlign::MiddleLeft;
    Text* word = Label(s, "State", t, "ON", 34, kSoft, kCentre, {172, 0}, {100, size.y}, true);
    word->alignment = TextAlign::MiddleRight;
    const Vector2 track{132, 72};
    Image* face = Img(s, "Track", t, Rounded(track, track.y, kWhite, kWhite), kBlue.bottom, kCentre, {300, 0}, track);
    Image* knob = Img(s, "Knob", &face->gameObject->transform, Art::Circle(30, kWhite), kWhite, kCentre, {30, 0}, {58, 58});
    auto* b = bg->gameObject->AddComponent<OnClickCanvasButton>();
    b->playClick = false;  // the panel plays the click once the switch has changed
    b->scaleZoom = {1.04f, 1.04f, 1};
    if (fn) b->AddListener(std::move(fn));
    auto* look = bg->gameObject->AddComponent<SwitchLook>();
    look->face = face;
    look->caption = word;
    look->onCaption = "ON";
    look->offCaption = "OFF";
    look->onFace = kGreen.bottom;
    look->offFace = Color::Hex(0x1A2657);
    look->icon = knob;
    look->offIcon = Color::Hex(0x8A97C8);
    look->knob = knob->gameObject->rect();
    look->knobOn = {30, 0};
    look->knobOff = {-30, 0};
    return look;
}

Quelm_SettingsScript* BuildSettings(Scene& s, Transform* canvas) {
    GameObject* holder = FullScreen(s, "SettingsHolder", canvas);
    auto* settings = holder->AddComponent<Quelm_SettingsScript>();
    Quelm_SettingsScript::applyBlockMarks = &Art::SetBlockMarks;
    GameObject* go = FullScreen(s, "SettingsPanel", &holder->transform);
    auto* group = go->AddComponent<CanvasGroup>();
    Transform* t = &go->transform;
    Scrim(s, t, 0.85f);
    Card(s, t, {0, 0}, {860, 1460});
    Label(s, "Title", t, "SETTINGS", 80, kWhite, kCentre, {0, 635}, {800, 110}, true);
    using St = Quelm_SettingsScript::Setting;
    const std::pair<St, const char*> rows[] = {{St::Sound, "Sound"},
                                               {St::BlockPatterns, "Block patterns"},
                                               {St::ReducedMotion, "Reduced motion"},
                                               {St::LargerText, "Larger text"},
                                               {St::Analytics, "Analytics"},
                                               {St::Reminders, "Reminders"}};
    float y = 480;
    for (auto [setting, label] : rows) {
        std::string name = std::string("Setting") + label;
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        St which = setting;
        settings->rows.push_back({setting, SettingRow(s, t, name, label, y, [settings, which] { settings->Toggle(which); })});
        y -= 146;
    }
    // The colour theme: the whole row is the button, each press the next theme, its name on the right.
    {
        const Vector2 size{760, 128};
        Image* bg = Img(s, "SettingColours", t, Rounded(size, 40, kQuiet.top, kQuiet.bottom), kWhite, kCentre, {0, y}, size, true);
        Transform* rt = &bg->gameObject->transform;
        Text* label = Label(s, "Label", rt, "Colours", 44, kWhite, kCentre, {-120, 0}, {460, size.y});
        label->alignment = TextAlign::MiddleLeft;
        settings->themeValue = Label(s, "Value", rt, "", 38, kGold, kCentre, {170, 0}, {360, size.y}, true);
        settings->themeValue->alignment = TextAlign::MiddleRight;
        auto* b = bg->gameObject->AddComponent<OnClickCanvasButton>();
        b->playClick = false;
        b->scaleZoom = {1.04f, 1.04f, 1};
        b->AddListener([settings] { settings->NextTheme(); });
    }
    Pill(s, "Done", t, "DONE", nullptr, kGreen, kCentre, {0, -590}, {460, 140}, [settings] { settings->Hide(); });
    settings->group = group;
    go->SetActive(false);
    return settings;
}

// ---- Statistics
StatsPanel* BuildStats(Scene& s, Transform* canvas) {
    GameObject* go = FullScreen(s, "StatsPanel", canvas);
    auto* group = go->AddComponent<CanvasGroup>();
    Transform* t = &go->transform;
    Scrim(s, t, 0.85f);
    Card(s, t, {0, 0}, {860, 1320});
    Label(s, "Title", t, "STATISTICS", 80, kWhite, kCentre, {0, 565}, {800, 110}, true);
    auto* panel = go->AddComponent<StatsPanel>();
    const auto rows = PlayStats::Rows({});
    float y = 430;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Vector2 size{760, 96};
        // Every other row on a faint band, so the eye keeps a label and its figure together.
        if (i % 2 == 0) Img(s, "Band", t, Rounded(size, 30, kQuiet.top, kQuiet.bottom), kWhite.WithAlpha(0.55f), kCentre, {0, y}, size);
        std::string label = rows[i].first;
        label[0] = (char)(label[0] - 'a' + 'A');
        Text* name = Label(s, "Label", t, label, 42, kSoft, kCentre, {-110, y}, {500, size.y});
        name->alignment = TextAlign::MiddleLeft;
        Text* value = Label(s, "Value", t, rows[i].second, 46, kWhite, kCentre, {230, y}, {260, size.y}, true);
        value->alignment = TextAlign::MiddleRight;
        panel->values.push_back(value);
        y -= 104;
    }
    Pill(s, "StatsDone", t, "DONE", nullptr, kGreen, kCentre, {0, -545}, {460, 140}, [panel] { panel->Hide(); });
    panel->group = group;
    go->SetActive(false);
    return panel;
}

// ---- Daily puzzle
// One day of the calendar: the level list's item with a score over its stars, and a dim number while
// the day has none.
GameObject* DayItem(Scene& s) {
    const Vector2 size{112, 118};
    GameObject* it = UI::CreateElement(s, "Day", nullptr);
    UI::Place(it->rect(), kCentre, {0, 0}, size);
    auto* unit = it->AddComponent<ItemUnit>();
    auto* cell = it->AddComponent<DayCell>();
    Image* lock = UI::CreateImage(s, "Lock", &it->transform, Rounded(size, 26, Color::Hex(0x24336E), Color::Hex(0x1A2657)));
    lock->gameObject->rect()->Fill();
    cell->lockNumber = Label(s, "Number", &lock->gameObject->transform, "", 40, kSoft, kCentre, {0, 0}, size, true);
    Image* open = UI::CreateImage(s, "Open", &it->transform, Rounded(size, 26, kBlue.top, kBlue.bottom));
    open->gameObject->rect()->Fill();
    Text* num = Label(s, "Number", &open->gameObject->transform, "", 26, kWhite.WithAlpha(0.8f), {0, 1}, {26, -20}, {44, 34}, true);
    cell->score = Label(s, "Score", &open->gameObject->transform, "", 34, kWhite, kCentre, {0, 4}, {size.x, 44}, true);
    StarLevelControl* stars[3];
    for (int k = 0; k < 3; ++k) {
        Image* dim = Img(s, "Star", &open->gameObject->transform, Art::GetIcon(Art::Icon::StarEmpty), kInk.WithAlpha(0.45f),
                         kCentre, {(k - 1) * 30.f, -36}, {28, 28});
        Image* lit = UI::CreateImage(s, "Lit", &dim->gameObject->transform, Art::GetIcon(Art::Icon::Star), kGold);
        lit->gameObject->rect()->Fill();
        stars[k] = dim->gameObject->AddComponent<StarLevelControl>();
        stars[k]->starObj = lit->gameObject;
    }
    unit->star1 = stars[0];
    unit->star2 = stars[1];
    unit->star3 = stars[2];
    unit->numberText = num;
    unit->lockObj = lock->gameObject;
    unit->openObj = open->gameObject;
    for (auto* g : {lock, open}) g->raycastTarget = false;
    return it;
}

DailyPanel* BuildDaily(Scene& s, Transform* canvas) {
    GameObject* go = FullScreen(s, "DailyPanel", canvas);
    auto* group = go->AddComponent<CanvasGroup>();
    Transform* t = &go->transform;
    Scrim(s, t, 0.85f);
    Card(s, t, {0, 0}, {900, 1500});
    Label(s, "Title", t, "DAILY PUZZLE", 72, kWhite, kCentre, {0, 655}, {800, 100}, true);
    auto* panel = go->AddComponent<DailyPanel>();
    Round(s, "EarlierMonth", t, Art::Icon::Back, kQuiet, kCentre, {-330, 535}, 104, [panel] { panel->EarlierMonth(); });
    Button* later = Round(s, "LaterMonth", t, Art::Icon::Back, kQuiet, kCentre, {330, 535}, 104, [panel] { panel->LaterMonth(); });
    later->gameObject->transform.GetChild(1)->localEulerAngles.z = 180;  // the arrow pointing right
    panel->monthText = Label(s, "Month", t, "", 50, kWhite, kCentre, {0, 535}, {520, 90}, true);

    GameObject* gridGo = Elem(s, "Calendar", t, kCentre, {0, 150}, {7 * 112.f + 6 * 8.f, 5 * 118.f + 4 * 8.f});
    auto* grid = gridGo->AddComponent<GridLayoutGroup>();
    grid->cellSize = {112, 118};
    grid->spacing = {8, 8};
    grid->constraintCount = 7;
    auto* add = gridGo->AddComponent<AddSelectItem>();
    add->row = 5;
    add->col = 7;
    add->grid = grid;
    add->item = [](Scene& sc) { return DayItem(sc); };
    auto* list = gridGo->AddComponent<SelectLevelScript>();
    list->addScript = add;
    list->Preload();
    panel->days = list;

    panel->todayText = Label(s, "Today", t, "", 44, kSoft, kCentre, {0, -270}, {820, 130}, true);
    Button* play = Pill(s, "PlayDaily", t, "PLAY", nullptr, kGreen, kCentre, {-210, -440}, {400, 150}, [panel] { panel->PlayToday(); });
    panel->playLabel = play->gameObject->GetComponentInChildren<Text>();
    Button* share = Pill(s, "ShareDaily", t, "SHARE", nullptr, kBlue, kCentre, {210, -440}, {400, 150}, nullptr);
    auto* shareButton = share->gameObject->AddComponent<ShareButton>();
    shareButton->label = share->gameObject->GetComponentInChildren<Text>();
    share->AddListener([shareButton] { shareButton->Click(); });
    panel->share = share->gameObject;
    // Sharing waits for today's score; PLAY takes the middle until then.
    auto* gate = go->AddComponent<AddressGate>();
    gate->rowSpacing = 420;
    gate->row.push_back({{play->gameObject}, {}});
    gate->row.push_back({{share->gameObject},
                         [] { return DailyPuzzle::ScoreOf(DailyPuzzle::Today()) ? std::string("today") : std::string(); }});
    Pill(s, "DailyDone", t, "DONE", nullptr, kQuiet, kCentre, {0, -620}, {400, 120}, [panel] { panel->Hide(); });
    panel->group = group;
    go->SetActive(false);
    return panel;
}

// ---- Rating prompt
Quelm_PopupRate* BuildRate(Scene& s, Transform* canvas) {
    GameObject* go = FullScreen(s, "PopupRate", canvas);
    Transform* t = &go->transform;
    Scrim(s, t, 0.8f);
    GameObject* pannel = Elem(s, "Pannel", t, kCentre, {0, 0}, {880, 860});
    Transform* p = &pannel->transform;
    Card(s, p, {0, 0}, {860, 840});

    Img(s, "Glow", p, Art::Glow(), kGold.WithAlpha(0.35f), kCentre, {0, 330}, {300, 300});
    Img(s, "Heart", p, Art::GetIcon(Art::Icon::Star), kGold, kCentre, {0, 330}, {150, 150});
    Label(s, "Title", p, "Enjoying Nubra?", 66, kWhite, kCentre, {0, 175}, {800, 100}, true);
    Label(s, "Subtitle", p, "Your rating helps us a lot", 42, kSoft, kCentre, {0, 95}, {800, 70});

    auto* rate = go->AddComponent<Quelm_PopupRate>();
    for (int i = 0; i < 5; ++i) {
        Image* img = Img(s, "Star" + std::to_string(i + 1), p, Art::GetIcon(Art::Icon::StarEmpty), kGold, kCentre,
                         {(i - 2) * 150.f, -40}, {136, 136}, true);
        auto* star = img->gameObject->AddComponent<Quelm_RateStar>();
        star->starImg = img;
        star->starNumber = i + 1;
        img->gameObject->AddComponent<OnClickCanvasButton>()->AddListener([star] { star->HandleClickStar(); });
        rate->starList.push_back(star);
    }
    Text* hint = Label(s, "TextRate", p, "Tap a star to rate", 44, kSoft, kCentre, {0, -230}, {800, 70});
    Button* submit = Pill(s, "Submit", p, "SUBMIT", nullptr, kGreen, kCentre, {0, -240}, {460, 140},
                          [rate] { rate->HandleSubmit(); });
    Round(s, "Close", p, Art::Icon::Close, kQuiet, kCentre, {370, 370}, 110, [rate] { rate->CloseBtn(); });

    rate->submit = submit->gameObject;
    rate->textRate = hint;
    rate->starOn = Art::GetIcon(Art::Icon::Star);
    rate->starOff = Art::GetIcon(Art::Icon::StarEmpty);
    rate->popup = go;
    rate->pannel = p;
    return rate;
}

// ---- Tap-to-start
StartGameScript* BuildStart(Scene& s, Transform* canvas) {
    GameObject* go = FullScreen(s, "StartGame", canvas);
    auto* group = go->AddComponent<CanvasGroup>();
    Transform* t = &go->transform;
    // Not a raycast target: a tap on it must count as a tap on no control.
    MenuBackdrop(s, t, false);
    Logo(s, t, {0, 420}, 130);
    Label(s, "Title", t, "NUBRA", 180, kWhite, kCentre, {0, 130}, {900, 210}, true);
    Text* tap = Label(s, "Tap", t, "TAP TO START", 64, kGold, kCentre, {0, -420}, {900, 100}, true);
    Tween::Fade(tap, 0.25f, 0.8f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
    auto* start = go->AddComponent<StartGameScript>();
    start->group = group;
    go->SetActive(false);
    return start;
}

}  // namespace

// ---- The cross-promotion frame
GameObject* BuildMoreAppPopup(Scene& s) {
    GameObject* root = UI::CreateElement(s, "SmartMoreApp", nullptr);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 50;
    root->AddComponent<CanvasExpand>();
    auto* keep = root->AddComponent<KeepCamvas>();
    keep->canvas = canvas;
    GameObject* popup = FullScreen(s, "Popup", &root->transform);
    Transform* t = &popup->transform;
    Scrim(s, t, 0.85f);
    Card(s, t, {0, 0}, {900, 1380});
    Label(s, "Title", t, "MORE GAMES", 80, kWhite, kCentre, {0, 560}, {800, 110}, true);
    // One slot: a tappable picture, a loading mark until the entry is ready, the title under it.
    auto slot = [&](const std::string& name, Vector2 pos, Vector2 size, float titleSize) {
        Image* pic = Img(s, name, t, Rounded(size, 36, Color::Hex(0x33458C), Color::Hex(0x27356F)), kWhite, kCentre, pos,
                         size, true);
        auto* item = pic->gameObject->AddComponent<AdsItem>();
        item->AppImage = pic;
        pic->preserveAspect = false;
        Text* loading = Label(s, "Loading", &pic->gameObject->transform, "...", titleSize, kSoft, kCentre, {0, 0}, size, true);
        item->Loading = loading->gameObject;
        // Hung from its top: a title broken in two for larger text grows downwards.
        Text* title = Label(s, "AppTitle", t, "", titleSize, kWhite, kCentre,
                            {pos.x, pos.y - size.y / 2 - titleSize * 0.1f - titleSize * 1.4f}, {size.x + 40, titleSize * 2.8f}, true);
        title->alignment = TextAlign::UpperCenter;
        if (size.x < 400) title->gameObject->AddComponent<LargerTextFit>()->text = title;  // the small slots
        item->titleText = title;
        item->download = title->gameObject;
        title->gameObject->SetActive(false);
        pic->gameObject->AddComponent<Button>()->AddListener([item] { item->ImageClick(); });
        return item;
    };
    AdsItem* big = slot("BigAd", {0, 250}, {760, 380}, 44);
    std::vector<AdsItem*> smalls;
    for (int i = 0; i < 3; ++i) smalls.push_back(slot("SmallAd", {(float)(i - 1) * 260, -180}, {220, 220}, 32));
    Pill(s, "Continue", t, "CONTINUE", nullptr, kGreen, kCentre, {0, -520}, {520, 150},
         [] { Quelm_SG::Instant()->DisableMoreApp(); });
    popup->SetActive(false);
    auto* handler = root->AddComponent<Quelm_SmartMoreAppHandler>();
    handler->SmartMoreApp = popup;
    handler->bigAds = big;
    handler->listSmallAds = smalls;
    return root;
}

// ---- Overlays
// The notice that progress cannot be saved: a card at the top of the play column, left of the pause
// button and above every panel, that lets touches through. It covers the score for the few seconds it stays.
void BuildSaveWarning(Scene& s, Transform* canvas, std::vector<PlayColumn*>& columns) {
    GameObject* holder = FullScreen(s, "SaveWarningHolder", canvas);
    columns.push_back(holder->AddComponent<PlayColumn>());
    const Vector2 size{700, 200};
    GameObject* cardGo = Elem(s, "SaveWarning", &holder->transform, {0.5f, 1}, {0, -130}, size);
    auto* group = cardGo->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    Img(s, "Rim", &cardGo->transform, Rounded(size + Vector2{8, 8}, 48, kGold, kGold), kWhite, kCentre, {0, 0},
        size + Vector2{8, 8});
    Img(s, "Face", &cardGo->transform, Rounded(size, 44, kCard.top, kCard.bottom), kWhite, kCentre, {0, 0}, size);
    // 36: the longest reasons (a full disk) still fit a line when the text is a quarter larger.
    Text* text = Label(s, "Text", &cardGo->transform, "", 36, kWhite, kCentre, {0, 0}, size - Vector2{40, 20}, true);
    auto* warning = holder->AddComponent<SaveWarning>();
    warning->card = group;
    warning->text = text;
}

// The keyboard's focus ring, on its own canvas above every panel, pop-up and ad, taking no touches.
void BuildFocusRing(Scene& s, GameObject* host) {
    GameObject* root = UI::CreateElement(s, "FocusRingCanvas", nullptr);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 31000;
    canvas->ignoresBottomInset = true;
    Image* ring = UI::CreateImage(s, "FocusRing", &root->transform, nullptr, kWhite);
    ring->raycastTarget = false;
    ring->gameObject->SetActive(false);
    auto* focus = host->AddComponent<KeyboardFocus>();
    focus->ring = ring;
    focus->ringSprite = [](Vector2 size, float radius) {
        // Painted at half size like the panels, in steps of 8 so that a pulsing button reuses a few.
        auto half = [](float v) { return std::max(8, (int)(v / 16.f + 0.5f) * 8); };
        return Art::Ring(half(size.x), half(size.y), (int)(radius / 2), 6, kGold);
    };
}

// ---- Build
Screens Build(Scene& s) {
    Screens out;
    GameObject* canvasGo = UI::CreateElement(s, "Canvas", nullptr);
    canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<CanvasExpand>();
    Transform* canvas = &canvasGo->transform;
    out.canvas = canvasGo;

    out.inGame = BuildInGame(s, canvas, out.columns);
    out.lost = BuildGameOver(s, canvas);
    out.home = BuildHome(s, canvas);
    out.pause = BuildPause(s, canvas);
    out.settings = BuildSettings(s, canvas);
    out.stats = BuildStats(s, canvas);
    out.daily = BuildDaily(s, canvas);
    out.rate = BuildRate(s, canvas);
    out.start = BuildStart(s, canvas);
    // The panels start hidden; the first reset shows the in-game panel.
    out.home->group->gameObject->SetActive(false);
    out.pause->group->gameObject->SetActive(false);

    // A plain dimming object: nothing in the flow shows it, a press hides it.
    Image* blur = UI::CreateImage(s, "Blur", canvas, Art::Pixel(), kScrim.WithAlpha(0));
    blur->gameObject->rect()->Fill();
    blur->raycastTarget = false;
    blur->gameObject->SetActive(false);

    BuildSaveWarning(s, canvas, out.columns);

    GameObject* faderGo = FullScreen(s, "Fader", canvas);
    Image* faderImage = faderGo->AddComponent<Image>();
    faderImage->sprite = Art::Pixel();
    faderImage->color = Art::Theme::BackgroundBottom.WithAlpha(0);
    faderImage->SetEnabled(false);
    out.fader = faderGo->AddComponent<Quelm_FaderHandler>();
    out.fader->image = faderImage;
    out.fader->durationFade = 0.25f;
    out.fader->durationSwich = 0.3f;

    out.timeCtr = canvasGo->AddComponent<Quelm_TimeCtr>();
    canvasGo->AddComponent<ListenBackButton>();
    canvasGo->AddComponent<PlayStats>();
    BuildFocusRing(s, canvasGo);
    auto* root = canvasGo->AddComponent<Quelm_MainCanvasUI>();
    root->inGameScript = out.inGame;
    root->lostScript = out.lost;
    root->pauseScript = out.pause;
    root->popupRate = out.rate;
    root->homeController = out.home;
    root->faderScript = out.fader;
    root->settingsScript = out.settings;
    root->statsPanel = out.stats;
    root->dailyPanel = out.daily;
    root->timeCtr = out.timeCtr;
    root->blur = blur->gameObject;
    out.root = root;
    return out;
}

}  // namespace ScreensUI
