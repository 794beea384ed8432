#pragma once
// The service objects both scenes carry: the ad orchestrator, the cross-promotion handler (with its own
// pop-up canvas), the global app object and the reminders. Each keeps one instance across scene loads; the copies a
// later scene brings destroy themselves as they wake.
class Scene;
class Quelm_SG;

// Returns the global app object made in this build (the one that stays, when it is the first).
Quelm_SG* BuildServiceObjects(Scene& s);
