#pragma once
// Play-time tracking: how long each game lasts, reported with a running average when the game ends or
// is abandoned; and the return-to-foreground offer (cross-promotion pop-up or a full-screen ad).
#include "platform/Object.h"
#include "platform/Statics.h"

class MoveLerp;

class Quelm_TimeCtr : public Component {
public:
    float durationPlay = 0;  // game time at which the current game began
    bool isPaused = false;   // the application came back from the background during this game
    float timeToLoading = 1;
    MoveLerp* loading = nullptr;  // scene; only MoveLight reads them
    MoveLerp* light = nullptr;

    // Reports the current game's duration and the new average, unless the game was interrupted.
    void LogDurationPlay();
    void OnApplicationPause(bool pauseStatus) override;
    Routine MoveLight(float loadingTime);

    static void ResetStatics() { statics_ = {}; }
    NUBRA_STATIC_RESET(ResetStatics)

private:
    // The statics' one home, with their process-start values; ResetStatics puts them all back.
    struct StaticState {
        float timeStamp = 0;  // unscaled time of the last offer made on return
    };
    static StaticState statics_;  // defined after the class, where its type is complete
    static inline float& timeStamp = statics_.timeStamp;
};
inline Quelm_TimeCtr::StaticState Quelm_TimeCtr::statics_;

