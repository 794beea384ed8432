/*
 * Polls the save problem each frame and runs one timed card per failure: told_ prevents a repeat
 * until the problem clears, and shown_ is both the fade clock and the mark for hidden. Message
 * wraps the reason for the card's text.
 */
#include "shell/SaveWarning.h"

#include <algorithm>

#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/UI.h"

std::string SaveWarning::Message(const std::string& why, size_t width) {
    // The lead-in on a line of its own, the reason broken at spaces below it.
    const std::string& words = why;
    std::string out = "Progress can't be saved:\n", line;
    size_t start = 0;
    while (start < words.size()) {
        size_t end = words.find(' ', start);
        if (end == std::string::npos) end = words.size();
        std::string word = words.substr(start, end - start);
        // The 1 counts the joining space. A word longer than width is not cut; it gets a line to
        // itself.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    return out + line;
}

void SaveWarning::Awake() {
    if (card) card->gameObject->SetActive(false);
}

void SaveWarning::Update() {
    const std::string& why = Prefs::SaveProblem();
    if (why.empty()) {
        told_ = false;
        shown_ = -1;
        if (card) card->gameObject->SetActive(false);
        return;
    }
    if (!told_) {
        told_ = true;
        shown_ = 0;
        if (text) text->text = Message(why);
        if (card) {
            card->alpha = 0;
            card->gameObject->SetActive(true);
        }
        return;
    }
    if (shown_ < 0 || !card) return;
    shown_ += Time::unscaledDeltaTime();
    // The lower of two ramps wins: with showFor 6 and fade 0.3, alpha is 0.5 at 0.15 s and again
    // at 5.85 s.
    float in = std::min(1.f, shown_ / fade), out = std::min(1.f, std::max(0.f, (showFor - shown_) / fade));
    card->alpha = std::min(in, out);
    if (shown_ >= showFor) {
        shown_ = -1;
        card->gameObject->SetActive(false);
    }
}
