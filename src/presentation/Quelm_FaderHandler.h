#pragma once
// Every screen transition: a fade through an opaque full-screen overlay, and fade-in, fade-out and
// cross-fade of UI panels. Each public operation starts a routine on the handler's own object and returns
// at once, so transitions go on while the panels they animate are inactive. Transitions are not
// serialised; callers that must not overlap keep their own guards.
//   Overlay fade: unscaled time (it completes while the time scale is 0), two halves of durationFade,
//                 fn called once at full opacity between them.
//   Panel fades:  scaled time, durationSwich; only the group alpha and its object's active flag change.
//                 A faded-out panel is left inactive with alpha 1. "Fix" variants call fn at the end,
//                 the others in the starting call.
// A missing overlay or panel logs one error line and ends that transition.
#include <functional>

#include "platform/Object.h"
#include "platform/Routine.h"

class Image;
class CanvasGroup;

class Quelm_FaderHandler : public Component {
public:
    using Callback0 = std::function<void()>;  // may be empty: then it is not called

    Image* image = nullptr;       // the full-screen overlay; its r, g, b are the colour of the fade
    float durationFade = 0.3f;    // each half of the overlay fade
    float durationFadeOut = 0.3f; // kept with the handler; nothing reads it
    float durationSwich = 0.3f;   // every panel fade and cross-fade

    void Reset();  // does nothing
    void Fade(Callback0 fn);
    void SwichPanel(CanvasGroup* group1, CanvasGroup* group2, Callback0 fn);
    void SwichPanelFix(CanvasGroup* group1, CanvasGroup* group2, Callback0 fn);
    void FadeInPanel(CanvasGroup* group, Callback0 fn);
    void FadeInPanelFix(CanvasGroup* group, Callback0 fn);
    void FadeOutPanel(CanvasGroup* group, Callback0 fn);
    void FadeOutPanelFix(CanvasGroup* group, Callback0 fn);

private:
    void SetActive(bool isActive);  // the overlay image component, on only while an overlay fade runs
    Routine StartFade(Callback0 fn);
    Routine StartSwichPanel(CanvasGroup* group1, CanvasGroup* group2, Callback0 fn);
    Routine StartSwichPanelFix(CanvasGroup* group1, CanvasGroup* group2, Callback0 fn);
    Routine StartFadeInPanel(CanvasGroup* group, Callback0 fn);
    Routine StartFadeInPanelFix(CanvasGroup* group, Callback0 fn);
    Routine StartFadeOutPanel(CanvasGroup* group, Callback0 fn);
    Routine StartFadeOutPanelFix(CanvasGroup* group, Callback0 fn);
    Routine CrossFade(CanvasGroup* group1, CanvasGroup* group2, Callback0 fn, bool fnAtEnd, const char* op);
    Routine FadePanel(CanvasGroup* group, bool fadeIn, Callback0 fn, bool fnAtEnd, const char* op);
};
