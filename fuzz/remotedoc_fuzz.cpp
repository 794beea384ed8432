// libFuzzer target: any bytes as the fetched remote-configuration document, applied to a headless game
// that plays itself for 12 seconds of game time (the catalogues are read at 5 and 10 s, the reminders at
// 10 s, game overs reach the ad ratios), then started again offline from what it mirrored, as a player's
// next launch would. Neither run may fault; the sanitizers watch every sum and cast of a remote number.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/MainScene.h"
#include "platform/Backend.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Statics.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdk/SdkServices.h"
#include "shell/AutoPlay.h"
#include "state/Quelm_Settings.h"

namespace {
void Run(const std::string& dir, const std::string& url) {
    Statics::ResetAll();
    Random::InitState(1);
    Prefs::SetRules(Quelm_Settings::StoredRules());
    Prefs::Open(dir);
    SdkConfig services;
    services.dataDir = dir;
    services.remoteConfigUrl = url;
    services.noAnalytics = true;
    InstallSdkServices(services);
    HeadlessBackend backend(1080, 1920);
    BindBackend(&backend);
    {
        Scene scene;
        scene.Build([](Scene& s) {
            BuildMainScene(s);
            s.CreateObject("AutoPlay")->AddComponent<AutoPlay>()->timeScale = 4;
        });
        // 12 s of game time at four steps a frame: 180 frames, each drawn once.
        for (int i = 0; i < 180; ++i) RunFrame(backend, scene, 4);
        scene.ApplicationQuit();
    }
    Services::Uninstall();
    Prefs::Close();
    BindBackend(nullptr);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    char tmpl[] = "/tmp/nubra-fuzz-XXXXXX";
    if (!mkdtemp(tmpl)) return 0;
    const std::string dir = tmpl;
    const std::string doc = dir + "/remote.json";
    std::ofstream(doc, std::ios::binary).write((const char*)data, (std::streamsize)size);
    Run(dir, "file://" + doc);
    Run(dir, "file://" + dir + "/gone.json");  // offline: the mirrors alone
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    Statics::ResetAll();
    return 0;
}
