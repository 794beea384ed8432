// The component gallery: a grid of labelled cells, world effects over the cells of the top half and
// UI animators in the bottom half.
//   Helpers · World cells · UI cells · The scene
#include "content/GalleryScene.h"

#include <functional>
#include <string>

#include "content/Art.h"
#include "content/Backdrop.h"
#include "platform/Graphics.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "presentation/BgQuadMesh.h"
#include "presentation/Boom.h"
#include "presentation/BoomControl.h"
#include "presentation/DataSource.h"
#include "presentation/DrawLine.h"
#include "presentation/FPSDisplay.h"
#include "presentation/ItemUnit.h"
#include "presentation/MoveLerp.h"
#include "presentation/OnClickButton.h"
#include "presentation/OnClickCanvasButton.h"
#include "presentation/QuadCenterColor.h"
#include "presentation/Quelm_CupShaker.h"
#include "presentation/Quelm_EffectCtr.h"
#include "presentation/Quelm_EffectIcon.h"
#include "presentation/RotateY.h"
#include "presentation/ScaleInOut.h"
#include "presentation/SelectLevelScript.h"
#include "presentation/UILightRepeat.h"
#include "presentation/UIShaker.h"
#include "shell/Exit.h"
#include "state/Quelm_Settings.h"

namespace {
// ---- Helpers
// Canvas 1080 x 1920; the camera shows 19.2 units of height, so 100 canvas units are one world unit.
constexpr float kCamSize = 9.6f;
constexpr int kCols = 3;
// Rows start 120 units below the top of the canvas, at 1800, which leaves room for the title. Six
// rows of 300 then reach exactly down to 0, so the grid holds 18 cells.
constexpr float kCellW = 360, kCellH = 300, kTop = 1920 - 120;

// Cells are numbered from the top left, row by row. Cell 4 is row 1, column 1: x = 360 * 1.5 = 540
// and y = 1800 - 300 * 1.5 = 1350.
Vector2 CellCentre(int i) {  // canvas units from the bottom-left corner
    int r = i / kCols, c = i % kCols;
    return {kCellW * (c + 0.5f), kTop - kCellH * (r + 0.5f)};
}
// Moves the origin to the canvas centre, where the camera looks, then scales by 100 units to one:
// the centre of cell 4, (540, 1350), becomes (0, 3.9). This holds only while the camera stays at x
// = y = 0 with size kCamSize.
Vector3 ToWorld(Vector2 canvas) { return {(canvas.x - 540) / 100.f, (canvas.y - 960) / 100.f, 0}; }
// A canvas point as a position under the canvas (its rect is centred).
Vector2 ToCanvasLocal(Vector2 canvas) { return {canvas.x - 540, canvas.y - 960}; }

// Calls fn every period seconds of game time, first after `first`.
class Repeat : public Component {
public:
    // first is read once, when the loop begins; period is read again before each later wait, so a
    // change to it takes effect from the next round.
    float first = 0.5f, period = 2;
    // May be left empty: the loop then keeps waiting without calling anything. What it captures
    // has to live as long as this component, and the cells ensure that by capturing components of
    // the same object.
    std::function<void()> fn;
    void Start() override { StartRoutine(Loop()); }

private:
    Routine Loop() {
        co_await WaitSeconds(first);
        while (true) {
            if (fn) fn();
            co_await WaitSeconds(period);
        }
    }
};

// Runs a MoveLerp forth and back.
class PingPong : public Component {
public:
    // Without a mover the update does nothing.
    MoveLerp* mover = nullptr;
    float period = 2;
    void Update() override {
        // Time folded into 0..period and divided by it gives a position from 0 to 1 and back. With
        // period 2, time 3 folds to 1 and gives 0.5 on the way back, so a full round trip takes 4
        // seconds. A period of 0 would divide by zero.
        if (mover) mover->MoveLocal(Mathf::PingPong(Time::time(), period) / period);
    }
};

// The position is local to the parent, so it is a world position only when parent is null. The
// renderer is returned instead of the object, because callers go on to set its colour or reach its
// transform and gameObject.
SpriteRenderer* AddSprite(Scene& s, const std::string& name, Sprite* sp, Vector3 at, Transform* parent = nullptr,
                          int order = 0) {
    GameObject* go = s.CreateObject(name, parent);
    go->transform.localPosition = at;
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = sp;
    r->sortingOrder = order;
    return r;
}

// Puts a caption on the bottom edge of a cell. Its middle lies 120 units below the cell centre and
// its box is 44 high, so it covers 98 to 142 of the 150 units down to the edge.
Text* Label(Scene& s, Transform* canvas, int cell, const std::string& text) {
    Vector2 c = CellCentre(cell);
    // Small enough that the longest caption ("OnClickCanvasButton, Exit") stays inside its cell.
    Text* t = UI::CreateText(s, "Label", canvas, text, 24, Color::Hex(0xB9C6F5));
    UI::Place(t->gameObject->rect(), {0.5f, 0.5f}, ToCanvasLocal({c.x, c.y - kCellH / 2 + 30}), {kCellW - 10, 44});
    return t;
}

// Builds the material the two theme quads share. Only _Color23 comes from a theme, the second in
// the list; with no asset or a shorter list it takes the default UnitListColor. The asset is
// registered by BuildBackdrop, so the scene has to build its backdrop before this runs.
Material* ThemeMaterial(Scene& s) {
    // Owned by an object of the scene, so it lives as long as the quads that read it.
    struct Holder : Component { Material m; };
    // The returned pointer points into this component, so destroying the ThemeMaterial object
    // would leave the quads' bgMat dangling.
    auto* h = s.CreateObject("ThemeMaterial")->AddComponent<Holder>();
    DataSource* d = DataSource::Instance();
    UnitListColor t = d && d->listUnitColor.size() > 1 ? d->listUnitColor[1] : UnitListColor{};
    h->m.SetColor("_Color0", Color::Hex(0xF5C542));
    h->m.SetColor("_Color1", Color::Hex(0xE0567A));
    h->m.SetColor("_Color23", t.left0);
    h->m.SetColor("_Color67", Color::Hex(0x4FC3F7));
    return &h->m;
}

// ---- World cells
// A quad that colours itself from the theme material, recoloured again and again.
template <class Quad> void ThemeQuad(Scene& s, Transform* canvas, int cell, Material* mat, const char* name) {
    // Works for a component type with a bgMat pointer and a SetColor method. bgMat is set before
    // the repeating call is added, so SetColor has its material from the first round.
    GameObject* go = s.CreateObject(name);
    go->transform.localPosition = ToWorld(CellCentre(cell));
    go->transform.localScale = {2.6f, 2.2f, 1};
    auto* q = go->AddComponent<Quad>();
    q->bgMat = mat;
    go->AddComponent<Repeat>()->fn = [q] { q->SetColor(); };
    // Overrides the default half-second delay, so the quad is coloured as soon as the loop begins;
    // later rounds follow at the default period of 2 seconds.
    go->GetComponent<Repeat>()->first = 0;
    Label(s, canvas, cell, name);
}

// Fills cells 0 to 8, the top three rows. Each block takes its position from cell, and the Label
// call that ends it moves the counter on, so anything placed after that call would land in the
// next cell. BuildGalleryScene passes 9 to UICells to match this count; adding or removing a cell
// here means changing that number too.
void WorldCells(Scene& s, Transform* canvas) {
    int cell = 0;
    // Gradient quads.
    {
        Vector3 at = ToWorld(CellCentre(cell));
        GameObject* go = s.CreateObject("BgQuadMesh");
        go->transform.localPosition = at;
        go->transform.localScale = {2.6f, 2.2f, 1};
        go->AddComponent<MeshFilter>();
        go->AddComponent<MeshRenderer>();
        auto* q = go->AddComponent<BgQuadMesh>();
        q->color0 = Color::Hex(0x4FC3F7);
        q->color1 = Color::Hex(0x1D2B5E);
        Label(s, canvas, cell++, "BgQuadMesh");
    }
    Material* mat = ThemeMaterial(s);
    ThemeQuad<QuadCenterColor>(s, canvas, cell++, mat, "QuadCenterColor");
    ThemeQuad<QuadLerpColor>(s, canvas, cell++, mat, "QuadLerpColor");
    // A burst of sparks from a pool, again and again.
    {
        Vector3 at = ToWorld(CellCentre(cell));
        GameObject* poolGo = s.CreateObject("BoomControl");
        auto* pool = poolGo->AddComponent<BoomControl>();
        // Factory for one burst object: seven small blocks in the first seven palette colours,
        // spaced 0.12 apart from -0.36 to 0.36 around the parent. It builds in the scene it is
        // handed and captures nothing, so it can be called long after this function has ended.
        pool->boomPrefab = [](Scene& sc) {
            GameObject* b = sc.CreateObject("Boom");
            for (int i = 0; i < 7; ++i)
                AddSprite(sc, "Spark", Art::Block(i), {(i - 3) * 0.12f, 0, 0}, &b->transform, 5)->transform()->localScale = {0.35f, 0.35f, 1};
            auto* boom = b->AddComponent<Boom>();
            boom->durationMin = 0.8f;
            boom->durationMax = 1.0f;
            boom->speed0Min = 3.5f;
            boom->speed0Max = 4.5f;
            boom->G = -9;
            return b;
        };
        auto* rep = poolGo->AddComponent<Repeat>();
        rep->period = 1.4f;
        rep->first = 0.1f;
        // Bursts start 0.9 units below the cell centre. The position is captured by value, since
        // at is a local of this block.
        rep->fn = [pool, at] { pool->ShowBoom({at.x, at.y - 0.9f, 0}, {Art::Block(1), 1}); };
        Label(s, canvas, cell++, "Boom, BoomControl");
    }
    // Pooled particle effects.
    {
        Vector3 at = ToWorld(CellCentre(cell));
        GameObject* go = s.CreateObject("EffectCtr");
        auto* fx = go->AddComponent<Quelm_EffectCtr>();
        fx->preload = 3;
        // Factory for one pooled particle: a gold glow with a smaller spinning star drawn over it,
        // order 5 above order 4. Both are children of one object, so moving that object moves them
        // together.
        fx->particlePrefabs = [](Scene& sc) {
            GameObject* p = sc.CreateObject("Particle");
            auto* glow = AddSprite(sc, "Glow", Art::Glow(), {}, &p->transform, 4);
            glow->color = Art::Theme::Accent;
            auto* star = AddSprite(sc, "Star", Art::GetIcon(Art::Icon::Star), {}, &p->transform, 5);
            star->transform()->localScale = {0.6f, 0.6f, 1};
            star->gameObject->AddComponent<RotateY>()->speed = 360;
            return p;
        };
        // Comes after preload and particlePrefabs are set, since it fills the pool from them.
        fx->Preload();
        int k = 0;
        auto* rep = go->AddComponent<Repeat>();
        rep->period = 0.4f;
        rep->first = 0.2f;
        // mutable lets the lambda advance its own copy of k, which lives on inside Repeat's fn
        // between calls; the local k stays 0. The effects therefore step left, middle, right and
        // start again: x offsets -0.9, 0, 0.9, -0.9.
        rep->fn = [fx, at, k]() mutable {
            const float dx[] = {-0.9f, 0, 0.9f};
            fx->Effect({at.x + dx[k++ % 3], at.y + 0.2f});
        };
        Label(s, canvas, cell++, "Quelm_EffectCtr");
    }
    // Spin about y, a blinking light, a mover.
    {
        Vector3 at = ToWorld(CellCentre(cell));
        auto* r = AddSprite(s, "Spinner", Art::Block(4), {at.x - 0.7f, at.y + 0.2f, 0});
        r->gameObject->AddComponent<RotateY>()->speed = 120;
        auto* l = AddSprite(s, "Light", Art::Glow(), {at.x + 0.8f, at.y + 0.2f, 0});
        l->color = Art::Theme::Accent;
        l->transform()->localScale = {1.4f, 1.4f, 1};
        l->gameObject->AddComponent<UILightRepeat>();
        Label(s, canvas, cell++, "RotateY, UILightRepeat");
    }
    {
        Vector3 at = ToWorld(CellCentre(cell));
        auto* m = AddSprite(s, "Mover", Art::Block(2), {at.x - 1.2f, at.y + 0.2f, 0});
        m->transform()->localScale = {0.7f, 0.7f, 1};
        auto* ml = m->gameObject->AddComponent<MoveLerp>();
        // The end points are world positions, although the mover is driven through MoveLocal; the
        // two agree because the sprite has no parent. Giving it one would shift the whole path.
        ml->startPos = {at.x - 1.2f, at.y + 0.2f};
        ml->endPos = {at.x + 1.2f, at.y + 0.2f};
        m->gameObject->AddComponent<PingPong>()->mover = ml;
        Label(s, canvas, cell++, "MoveLerp");
    }
    {
        Vector3 at = ToWorld(CellCentre(cell));
        GameObject* go = s.CreateObject("DrawLine");
        go->transform.localPosition = {at.x, at.y - 0.8f, 0};
        auto* lr = go->AddComponent<LineRenderer>();
        // Makes the points follow this object's transform, which the position above and the scale
        // below depend on to fit the line into its cell.
        lr->useWorldSpace = false;
        lr->startWidth = lr->endWidth = 0.07f;
        lr->startColor = Color::Hex(0x4FC3F7);
        lr->endColor = Art::Theme::Accent;
        auto* dl = go->AddComponent<DrawLine>();
        dl->line = lr;
        dl->minX = -1.2f;
        dl->maxX = 1.2f;
        dl->minY = -1;
        dl->maxY = 5;
        // Squeezes the height to fit the cell: the y limits -1 and 5 become -0.38 and 1.9, and
        // with the object 0.8 below the centre the line stays between -1.18 and 1.1 around it. The
        // x scale stays 1, so the limits of 1.2 to each side hold as they are.
        go->transform.localScale = {1, 0.38f, 1};
        Label(s, canvas, cell++, "DrawLine");
    }
    {
        Vector3 at = ToWorld(CellCentre(cell));
        auto* b = AddSprite(s, "WorldButton", Art::Panel(200, 90, 30, Color::Hex(0x46C36A), Color::Hex(0x2E9A4E)),
                            {at.x, at.y + 0.2f, 0});
        b->gameObject->AddComponent<MyButton>();
        auto* t = b->gameObject->AddComponent<TextMesh>();
        t->text = "Press";
        t->characterSize = 0.4f;
        t->bold = true;
        // Text and panel share one object and position, so the order has to lift the text above
        // the sprite, which has order 0.
        t->sortingOrder = 1;
        Label(s, canvas, cell++, "MyButton (hover, press)");
    }
}

// ---- UI cells
Image* Img(Scene& s, const std::string& name, Transform* parent, Sprite* sp, Vector2 at, Vector2 size, Color c = {1, 1, 1, 1}) {
    Image* i = UI::CreateImage(s, name, parent, sp, c);
    UI::Place(i->gameObject->rect(), {0.5f, 0.5f}, at, size);
    // Off for every image made here, so that decoration does not take pointer input; an image
    // meant to be pressed has to switch it back on, as the canvas button does.
    i->raycastTarget = false;
    return i;
}

// Fills the cells from first on: with 9, six single cells up to 14, then the level list across the
// whole last row, 15 to 17. As in WorldCells, the Label call of a block moves the counter on.
void UICells(Scene& s, Transform* canvas, int first) {
    int cell = first;
    // Captures cell by reference, so it gives the centre of whichever cell is current when called.
    // The default lift of 20 units keeps the content clear of the caption below.
    auto at = [&](float dy = 20) { Vector2 c = ToCanvasLocal(CellCentre(cell)); return Vector2{c.x, c.y + dy}; };
    {  // The trophy shake, every few seconds.
        Image* cup = Img(s, "Cup", canvas, Art::GetIcon(Art::Icon::Trophy), at(), {150, 150}, Art::Theme::Accent);
        auto* shaker = cup->gameObject->AddComponent<Quelm_CupShaker>();
        shaker->rec = cup->gameObject->rect();
        auto* rep = cup->gameObject->AddComponent<Repeat>();
        rep->period = 3;
        rep->fn = [shaker] { shaker->StartShake(); };
        Label(s, canvas, cell++, "Quelm_CupShaker");
    }
    {  // A pulsing icon with its download badge.
        Image* icon = Img(s, "Icon", canvas, Art::Panel(150, 150, 34, Color::Hex(0xE0567A), Color::Hex(0xA83A5C)), at(), {150, 150});
        // A child of the icon, so it follows the icon's movement and scale. Its centre is 60 right
        // and 60 down; with a radius of 28 it reaches 88, which is 13 past the edge of the
        // 150-wide icon.
        Image* badge = Img(s, "Download", &icon->gameObject->transform, Art::Circle(56, Color::Hex(0x46C36A)), {60, -60}, {56, 56});
        auto* fx = icon->gameObject->AddComponent<Quelm_EffectIcon>();
        fx->image = icon;
        fx->download = badge->gameObject;
        fx->delayStart = 0.3f;
        fx->waitDelay = 0.5f;
        Label(s, canvas, cell++, "Quelm_EffectIcon");
    }
    {
        Image* bell = Img(s, "Shaker", canvas, Art::GetIcon(Art::Icon::Info), at(), {130, 130}, Color::Hex(0x4FC3F7));
        auto* sh = bell->gameObject->AddComponent<UIShaker>();
        sh->delay = 0.6f;
        Label(s, canvas, cell++, "UIShaker");
    }
    {
        Image* star = Img(s, "Pulse", canvas, Art::GetIcon(Art::Icon::Star), at(), {130, 130}, Art::Theme::Accent);
        auto* p = star->gameObject->AddComponent<ScaleInOut>();
        p->to = {1.3f, 1.3f, 1.3f};
        p->duration = 0.6f;
        auto* rep = star->gameObject->AddComponent<Repeat>();
        rep->first = 0;
        // A wait this long, over thirty years, makes Repeat a one-time call: StartAnim runs once
        // when the loop begins, from the routine and not while the scene is still being built.
        rep->period = 1e9f;
        rep->fn = [p] { p->StartAnim(); };
        Label(s, canvas, cell++, "ScaleInOut");
    }
    {
        Image* heart = Img(s, "Change", canvas, Art::GetIcon(Art::Icon::Check), at(), {120, 120}, Color::Hex(0x46C36A));
        auto* c = heart->gameObject->AddComponent<OnChangeScale>();
        c->f = 1.4f;
        c->duration = 0.2f;
        auto* rep = heart->gameObject->AddComponent<Repeat>();
        rep->period = 1.2f;
        rep->fn = [c] { c->OnChange(); };
        Label(s, canvas, cell++, "OnChangeScale");
    }
    {  // A pressable canvas button, and the Exit overlay it shows.
        Image* bg = Img(s, "CanvasButton", canvas, Art::Panel(260, 100, 50, Color::Hex(0x5B8DEF), Color::Hex(0x3A64C8)), at(), {260, 100});
        // Undoes the setting made by Img; the button needs its image to receive the pointer.
        bg->raycastTarget = true;
        Text* t = UI::CreateText(s, "Caption", &bg->gameObject->transform, "EXIT", 44);
        t->bold = true;
        t->gameObject->rect()->Fill();
        auto* b = bg->gameObject->AddComponent<OnClickCanvasButton>();
        Image* veil = Img(s, "ExitOverlay", canvas, Art::Pixel(), {0, 0}, {1080, 1920}, Color(0, 0, 0, 0.6f));
        // Replaces the fixed size given above: the overlay now follows the canvas rect.
        veil->gameObject->rect()->Fill();
        Text* vt = UI::CreateText(s, "ExitText", &veil->gameObject->transform, "Exit: back to Home in a moment", 54);
        vt->gameObject->rect()->Fill();
        auto* exit = veil->gameObject->AddComponent<Exit>();
        exit->duration = 1.2f;
        // Hidden once its text and Exit component are in place. Deactivating does not destroy
        // them, so the pointer the listener below captures stays valid.
        veil->gameObject->SetActive(false);
        b->AddListener([exit] { exit->StartWait(true); });
        Label(s, canvas, cell++, "OnClickCanvasButton, Exit");
    }
    {  // The level list: 2 x 4 items, three open.
        Vector2 c = at(10);
        GameObject* gridGo = UI::CreateElement(s, "LevelGrid", canvas);
        // cell is the first of the last row here, so adding one cell width centres the grid on the
        // middle column. The rect, 520 x 240, just holds the items: 4 * 120 + 3 * 10 = 510 wide
        // and 2 * 110 + 10 = 230 high.
        UI::Place(gridGo->rect(), {0.5f, 0.5f}, {c.x + kCellW, c.y}, {4 * 130.f, 2 * 120.f});
        auto* grid = gridGo->AddComponent<GridLayoutGroup>();
        grid->cellSize = {120, 110};
        grid->spacing = {10, 10};
        grid->constraintCount = 4;
        auto* add = gridGo->AddComponent<AddSelectItem>();
        add->row = 2;
        add->col = 4;
        add->grid = grid;
        // Factory for one level item. The locked and the open look are built on top of each other,
        // each filling the item, and ItemUnit receives both roots so that it can choose between
        // them. Number and stars are children of the open look and disappear with it. The item is
        // made without a parent, so whoever calls the factory has to place it.
        add->item = [](Scene& sc) {
            GameObject* it = UI::CreateElement(sc, "LevelItem", nullptr);
            auto* unit = it->AddComponent<ItemUnit>();
            Image* lock = UI::CreateImage(sc, "Lock", &it->transform, Art::Panel(110, 100, 22, Color::Hex(0x2A3566), Color::Hex(0x1F2850)));
            lock->gameObject->rect()->Fill();
            Image* lockIcon = UI::CreateImage(sc, "LockIcon", &lock->gameObject->transform, Art::GetIcon(Art::Icon::Close), Color(1, 1, 1, 0.35f));
            UI::Place(lockIcon->gameObject->rect(), {0.5f, 0.5f}, {0, 0}, {50, 50});
            Image* open = UI::CreateImage(sc, "Open", &it->transform, Art::Panel(110, 100, 22, Color::Hex(0x5B8DEF), Color::Hex(0x3A64C8)));
            open->gameObject->rect()->Fill();
            Text* num = UI::CreateText(sc, "Number", &open->gameObject->transform, "", 44);
            num->bold = true;
            UI::Place(num->gameObject->rect(), {0.5f, 0.5f}, {0, 12}, {110, 60});
            StarLevelControl* stars[3];
            for (int k = 0; k < 3; ++k) {
                Image* dim = UI::CreateImage(sc, "Star", &open->gameObject->transform, Art::GetIcon(Art::Icon::StarEmpty), Color(1, 1, 1, 0.4f));
                // The three stars sit at x -30, 0 and 30; at 28 wide they leave a gap of 2.
                UI::Place(dim->gameObject->rect(), {0.5f, 0.5f}, {(k - 1) * 30.f, -30}, {28, 28});
                Image* lit = UI::CreateImage(sc, "Lit", &dim->gameObject->transform, Art::GetIcon(Art::Icon::Star), Art::Theme::Accent);
                lit->gameObject->rect()->Fill();
                // The control sits on the dim star and holds the lit one, its child, as starObj.
                // Switching starObj off therefore uncovers the dim outline and leaves the control
                // itself active.
                stars[k] = dim->gameObject->AddComponent<StarLevelControl>();
                stars[k]->starObj = lit->gameObject;
            }
            // Left to right, so star1 is the leftmost.
            unit->star1 = stars[0];
            unit->star2 = stars[1];
            unit->star3 = stars[2];
            unit->numberText = num;
            unit->lockObj = lock->gameObject;
            unit->openObj = open->gameObject;
            for (auto* g : {lock, open}) g->raycastTarget = false;
            return it;
        };
        // Levels 1 and 2 done with three and two stars, level 3 the newest: stored in the gallery's own
        // temporary folder, never the player's.
        Quelm_Settings::SetMaxLevel(3);
        // The star count comes first and the level second: three stars for level 1, then two for
        // level 2. These values are stored before the list is built below, so the items can show
        // them.
        Quelm_Settings::SetStar(3, 1);
        Quelm_Settings::SetStar(2, 2);
        auto* sel = gridGo->AddComponent<SelectLevelScript>();
        sel->addScript = add;
        // Called once addScript is linked; the grid, the item factory and the row and column
        // counts it carries were all set earlier.
        sel->Preload();
        sel->ResetContentTable();
        Label(s, canvas, cell + 1, "Level list: ItemUnit, AddSelectItem, SelectLevelScript");
        // The list takes a whole row, so the counter skips three cells, and its caption above went
        // to the middle one.
        cell += 3;
    }
}
}  // namespace

// ---- The scene
void BuildGalleryScene(Scene& s) {
    // Builds the scene back to front: camera, backdrop, canvas with title, world cells, UI cells
    // and the frame-time display. The backdrop has to come before WorldCells, because building it
    // registers the themes that ThemeMaterial looks up.
    GameObject* camGo = s.CreateObject("Main Camera");
    camGo->transform.localPosition = {0, 0, -10};
    auto* cam = camGo->AddComponent<Camera>();
    // Half the visible height: 9.6 gives the 19.2 units that ToWorld relies on.
    cam->orthographicSize = kCamSize;
    cam->backgroundColor = Art::Theme::BackgroundBottom;
    // Order -100 keeps it behind the cells' sprites, which use orders from 0 to 5. The theme
    // argument is left at 0, so it does not follow a change of theme.
    BuildBackdrop(s, -100);

    GameObject* canvasGo = UI::CreateElement(s, "Canvas", nullptr);
    canvasGo->AddComponent<Canvas>();
    Transform* canvas = &canvasGo->transform;
    Text* title = UI::CreateText(s, "Title", canvas, "Component gallery", 64);
    title->bold = true;
    // Low enough to leave the frame-time line (top-left) its own strip.
    UI::Place(title->gameObject->rect(), {0.5f, 1}, {0, -88}, {1000, 90});

    WorldCells(s, canvas);
    // 9 is the first cell WorldCells leaves free.
    UICells(s, canvas, 9);

    // Unlike AddFrameTimeOverlay, this does not apply FPSDisplay::showAtStart, so the object stays
    // active from the start. The toggle again has an object of its own.
    GameObject* fps = s.CreateObject("FPS");
    auto* display = fps->AddComponent<FPSDisplay>();
    s.CreateObject("FPSToggle")->AddComponent<FPSToggle>()->display = display;
}
