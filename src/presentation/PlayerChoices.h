#pragma once
// What the presentation components read of the player's stored choices and progress: the reduced-motion
// switch and the level list's figures. The game's settings store installs itself once, before main
// (Quelm_Settings's header does it in every program that includes it); with nothing installed motion is
// full and no level is open.
class PlayerChoices {
public:
    virtual bool ReducedMotion() const = 0;
    virtual int MaxLevel() const = 0;        // levels open in the level list
    virtual int Star(int level) const = 0;   // stars of a played level (1 to 3)

    static const PlayerChoices& Current() { return installed_ ? *installed_ : None(); }
    // Returns true so that it can initialise the installing member; the last one installed wins.
    static bool Install(const PlayerChoices* choices) {
        installed_ = choices;
        return true;
    }

protected:
    ~PlayerChoices() = default;

private:
    static const PlayerChoices& None() {
        static const struct : PlayerChoices {
            bool ReducedMotion() const override { return false; }
            int MaxLevel() const override { return 0; }
            int Star(int) const override { return 1; }
        } none;
        return none;
    }
    // Set before main and never again, so no reset of statics touches it.
    static inline const PlayerChoices* installed_ = nullptr;
};
