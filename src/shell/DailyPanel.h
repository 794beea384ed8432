#pragma once
// The daily puzzle's panel, over the home screen: a month of the calendar in the level list (each day
// played shows its score and stars, days to come are locked), today's score and the streak, today's
// puzzle to play (or replay) and, once played, the share button. Like the settings panel it leaves the
// state of the game as it was until a puzzle starts.
#include <cstdint>

#include "platform/Object.h"

class CanvasGroup;
class SelectLevelScript;
class Text;

// What a calendar day shows besides the level item's number and stars.
class DayCell : public Component {
public:
    Text* score = nullptr;       // on the open face
    Text* lockNumber = nullptr;  // on the locked face
};

// The in-game panel's mark of a daily game: its date, shown only while one runs.
class DailyTag : public Component {
public:
    Text* text = nullptr;  // scene: on this object's child, so hiding it leaves this one running
    void Update() override;
};

// A share button's action and answer: shares the date's score and says "COPIED" (or "NOT SHARED") on its
// label for two seconds.
class ShareButton : public Component {
public:
    Text* label = nullptr;  // scene
    bool daily = false;     // set: the date of the last daily game, else today
    void Click();
    void OnEnable() override;

private:
    float until = 0;
    void Update() override;
};

class DailyPanel : public Component {
public:
    CanvasGroup* group = nullptr;      // scene
    SelectLevelScript* days = nullptr;  // scene: 35 items, day 1 first
    Text* monthText = nullptr;         // scene
    Text* todayText = nullptr;         // scene
    Text* playLabel = nullptr;         // scene: PLAY or REPLAY
    GameObject* share = nullptr;       // scene: shown once today's puzzle has a score
    int32_t monthsBack = 0;            // 0: this month

    void Show();  // refused while its fade runs
    void Hide();
    bool IsShown() const;
    void Refresh();
    void EarlierMonth();
    void LaterMonth();  // not past this month
    void PlayToday();   // starts today's puzzle behind the fade

private:
    bool isFading = false;
};
