// The loading scene: how long it holds the screen on the first and later launches, its progress light,
// its privacy link, and the hand-over to the main scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "ShellTestUtil.h"
#include "content/LoadingScene.h"
#include "content/MainScene.h"
#include "platform/Application.h"
#include "platform/GameFiles.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/headless/HeadlessBackend.h"
#include "presentation/MoveLerp.h"
#include "services/Quelm_FBController.h"
#include "services/Quelm_SG.h"
#include "shell/Quelm_Loading.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "state/Quelm_Settings.h"

namespace {
// One launch of the application from its loading scene, on a kept data directory.
struct Launch {
    HeadlessBackend backend{1080, 1920};
    std::unique_ptr<Scene> scene;
    explicit Launch(const std::string& dir) {
        TestGame::ResetStatics();
        Log::SetEcho(false);
        Prefs::Open(dir);
        RegisterMainScene();
        scene = std::make_unique<Scene>();
        scene->Build(BuildLoadingScene);
    }
    ~Launch() {
        scene.reset();
        Prefs::Close();
        TestGame::ResetStatics();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            FrameInput in;
            BackendEvents ev;
            double dt = backend.BeginFrame(in, ev);
            scene->Step(dt, in);
        }
    }
    // Seconds until the main scene replaced the loading scene.
    float SecondsToMainScene() {
        for (int i = 0; i < 600 && scene->activeSceneName() != "MainScene"; ++i) Step();
        return Time::time();
    }
};

}  // namespace

TEST(LoadingScene, FirstLaunchHoldsTheShortTimeThenStartsTheLessonAndLaterLaunchesTheLongerOne) {
    const std::string dir = FreshDir("loading");
    {
        Launch first(dir);
        Quelm_Loading* loading = Quelm_Loading::loading;
        ASSERT_NE(loading, nullptr);
        MoveLerp* light = Quelm_SG::Instant()->light;
        RectTransform* lightRect = light->gameObject->rect();
        first.Step(30);
        // Halfway through the wait the light stands halfway along its track.
        float t = Time::time() / loading->minDuration;
        EXPECT_NEAR(lightRect->anchoredPosition.x, light->startPos.x + t * (light->endPos.x - light->startPos.x), 8);
        float switched = first.SecondsToMainScene();
        EXPECT_NEAR(switched, loading->minDuration, 0.05f);
        EXPECT_EQ(Quelm_Loading::loading, loading);  // its object survives the load
        first.Step(30);
        EXPECT_TRUE(InTutorial());
        EXPECT_EQ(State(), St::Ingame);
        EXPECT_EQ(Quelm_Settings::GetTimePlay(), 1);
    }
    {
        Launch second(dir);
        float wait = Quelm_Loading::loading->duration;
        EXPECT_NEAR(second.SecondsToMainScene(), wait, 0.05f);
        second.Step(30);
        EXPECT_FALSE(InTutorial());
    }
    std::filesystem::remove_all(dir);
}

TEST(LoadingScene, PrivacyLinkOpensThePolicyPage) {
    const std::string dir = FreshDir("loading");
    {
        Launch launch(dir);
        launch.Step();
        GameObject* link = launch.scene->Find("Privacy");
        ASSERT_NE(link, nullptr);
        Vector2 at = CentreOf(link);
        launch.backend.Press(at);
        launch.backend.Release(at);
        launch.Step(2);
        ASSERT_FALSE(Application::OpenedUrls().empty());
        // No address configured: the page that ships with the game.
        EXPECT_EQ(Quelm_FBController::url_privacy_policy_value, "");
        const std::string& opened = Application::OpenedUrls().back();
        EXPECT_EQ(opened, "file://" + GameFiles::Dir() + "/privacy.html");
    }
    std::filesystem::remove_all(dir);
}
