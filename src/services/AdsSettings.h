#pragma once
// The ad settings that ship with the game, kept together so that they move into the settings file as one.
//   mode         which fill our ad networks give: "off" (no fill: a player sees no ads), "test", "fail",
//                "slow"; `--ads MODE` chooses for one run
//   videoGameId  the game's id with the video-ads network
// The mobile-ads unit ids are remote values with built-in defaults (Quelm_FBController).
#include <string>

struct AdsSettings {
    static inline std::string mode = "off";
    static inline std::string videoGameId = "nubra-video-test";
};
