// The component gallery: every effect, widget and animator is there and moving, and the executable
// draws it to a picture.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/GalleryScene.h"
#include "platform/EngineTestUtil.h"
#include "platform/Graphics.h"
#include "platform/Prefs.h"
#include "platform/UI.h"
#include "presentation/BgQuadMesh.h"
#include "presentation/Boom.h"
#include "presentation/BoomControl.h"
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

namespace {
template <class T> int Count(Scene& s) {
    int n = 0;
    // The cast also accepts derived classes, so a component is counted under its base class as
    // well.
    for (Component* c : s.allComponents()) n += dynamic_cast<T*>(c) != nullptr;
    return n;
}
// Skips components on switched-off objects, as those get no updates and would look stuck. Null
// when none is active.
template <class T> T* First(Scene& s) {
    for (Component* c : s.allComponents())
        if (auto* t = dynamic_cast<T*>(c); t && t->gameObject->activeInHierarchy()) return t;
    return nullptr;
}
}  // namespace

TEST(Gallery, EveryComponentIsOnShowAndMoving) {
    EngineScene e;
    Prefs::Open("");
    e.scene.Build(BuildGalleryScene);
    e.Step(2);
    EXPECT_GT(Count<BgQuadMesh>(e.scene), 0);
    // The lerp quad is counted here too, through its base class, which makes two.
    EXPECT_EQ(Count<QuadCenterColor>(e.scene), 2) << "the centre and the lerp quad";
    EXPECT_GT(Count<QuadLerpColor>(e.scene), 0);
    EXPECT_GT(Count<BoomControl>(e.scene), 0);
    EXPECT_GT(Count<Quelm_EffectCtr>(e.scene), 0);
    EXPECT_GT(Count<RotateY>(e.scene), 0);
    EXPECT_GT(Count<UILightRepeat>(e.scene), 0);
    EXPECT_GT(Count<MoveLerp>(e.scene), 0);
    EXPECT_GT(Count<DrawLine>(e.scene), 0);
    EXPECT_GT(Count<MyButton>(e.scene), 0);
    EXPECT_GT(Count<Quelm_CupShaker>(e.scene), 0);
    EXPECT_GT(Count<Quelm_EffectIcon>(e.scene), 0);
    EXPECT_GT(Count<UIShaker>(e.scene), 0);
    EXPECT_GT(Count<ScaleInOut>(e.scene), 0);
    EXPECT_GT(Count<OnChangeScale>(e.scene), 0);
    EXPECT_GT(Count<OnClickCanvasButton>(e.scene), 0);
    EXPECT_GT(Count<Exit>(e.scene), 0);
    EXPECT_GT(Count<SelectLevelScript>(e.scene), 0);
    EXPECT_EQ(Count<ItemUnit>(e.scene), 8);
    EXPECT_GT(Count<FPSDisplay>(e.scene), 0);

    auto* shaker = First<UIShaker>(e.scene);
    auto* mover = First<MoveLerp>(e.scene);
    auto* spin = First<RotateY>(e.scene);
    Vector3 moverAt = mover->transform()->localPosition;
    float angle = 0, spun = spin->transform()->localEulerAngles.y;
    for (int i = 0; i < 30; ++i) {
        e.Step();
        // Keeps the largest angle over the 30 frames, because a swing goes through zero and a
        // single look could hit that moment.
        angle = std::max(angle, std::fabs(shaker->transform()->localEulerAngles.z));
    }
    EXPECT_GT(angle, 1) << "the shaker swings";
    EXPECT_NE(mover->transform()->localPosition, moverAt) << "the mover moves";
    EXPECT_NE(spin->transform()->localEulerAngles.y, spun) << "the spinner spins";
    int bursts = 0;
    // A burst does not last, so the highest count over 180 frames is kept instead of the count at
    // the end.
    for (int i = 0; i < 180; ++i) {
        e.Step();
        bursts = std::max(bursts, Count<Boom>(e.scene));
    }
    EXPECT_GT(bursts, 0) << "bursts are thrown again and again";
    // Pairs with the Prefs::Open at the top, so that later tests do not find these prefs still
    // open.
    Prefs::Close();
}

TEST(Gallery, TheExecutableDrawsTheGalleryToAPicture) {
    const std::string dir = FreshDir("gallery");
    const std::string png = dir + "/gallery.png";
    // The dummy audio driver lets SDL start on a machine without a sound device. The seed and the
    // fixed number of frames keep the run repeatable and make it end by itself.
    std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + NUBRA_EXE + " --gallery --seed 1 --frames 90 --screenshot " + png +
                      " >/dev/null 2>&1";
    // Zero means that the shell found the program and that it ended without an error, so a crash
    // or a bad option fails here.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_TRUE(std::filesystem::exists(png));
    // A plain screen of one colour packs into a far smaller PNG, so the size stands in for looking
    // at the picture.
    EXPECT_GT(std::filesystem::file_size(png), 20000u) << "a picture full of things, not a plain screen";
    // Not reached when an ASSERT above fails, so the folder then stays for a look at what was
    // drawn.
    std::filesystem::remove_all(dir);
}
