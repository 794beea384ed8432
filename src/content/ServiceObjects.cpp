#include "content/ServiceObjects.h"

#include "content/ScreensUI.h"
#include "platform/Scene.h"
#include "services/Quelm_AdsManager.h"
#include "services/Quelm_SG.h"

Quelm_SG* BuildServiceObjects(Scene& s) {
    s.CreateObject("AdsManager")->AddComponent<Quelm_AdsManager>();
    ScreensUI::BuildMoreAppPopup(s);
    return s.CreateObject("SG")->AddComponent<Quelm_SG>();
}
