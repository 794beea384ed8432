#pragma once
// The numbers of the play rules that the remote configuration may change: points for cleared lines, the
// scores where harder pieces begin, the occasional run of exception pieces. The configuration front
// installs them once, before main (Quelm_FBController's header does it in every program that includes
// it): the current values, and the built-in ones for what must not follow a fetch (a daily puzzle). The
// rules read them at the moment of use; with nothing installed every number is zero.
#include <array>
#include <cstdint>

class PlayTuning {
public:
    // Points for clearing 1 to 7 lines at once.
    virtual std::array<int32_t, 7> LineScores() const = 0;
    // Scores above which the tray deals medium, then hard pieces.
    struct Levels {
        int64_t medium = 0;
        int64_t hard = 0;
    };
    virtual Levels LevelScores() const = 0;
    // After `after` pieces of a game, `run` exception pieces, in games whose number in this process is a
    // multiple of `everyGames` (0: the game number itself decides).
    struct Exception {
        bool on = false;
        int64_t after = 0;
        int64_t run = 0;
        int32_t everyGames = 0;
    };
    virtual Exception PieceException() const = 0;

    static const PlayTuning& Current() { return current_ ? *current_ : None(); }
    static const PlayTuning& BuiltIn() { return builtIn_ ? *builtIn_ : None(); }
    static const PlayTuning& ForPlay(bool builtIn) { return builtIn ? BuiltIn() : Current(); }
    // Returns true so that it can initialise the installing member; the last one installed wins.
    static bool Install(const PlayTuning* current, const PlayTuning* builtIn) {
        current_ = current;
        builtIn_ = builtIn;
        return true;
    }

protected:
    ~PlayTuning() = default;

private:
    static const PlayTuning& None() {
        static const struct : PlayTuning {
            std::array<int32_t, 7> LineScores() const override { return {}; }
            Levels LevelScores() const override { return {}; }
            Exception PieceException() const override { return {}; }
        } none;
        return none;
    }
    // Set before main and never again, so no reset of statics touches it.
    static inline const PlayTuning* current_ = nullptr;
    static inline const PlayTuning* builtIn_ = nullptr;
};
