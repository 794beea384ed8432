// Game-over greying: the board's cells fade one by one, in random order, to one of three grey levels.
#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_Grid.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "presentation/Quelm_ColorControl.h"

// With v spread evenly, about 76 in 100 cells turn fully grey, 14 half grey and 10 keep their
// colour.
float Quelm_Grid::GetRandGray() const {
    float v = Random::Range(0.f, 1.f);
    if (v > 0.24f) return fullGray;
    if (v > 0.1f) return halfGray;
    return nonGray;
}

void Quelm_Grid::GrayScaleMap(bool isGrayIn) { grayWalk_ = StartRoutine(StartGrayScale(isGrayIn)); }

Routine Quelm_Grid::StartGrayScale(bool isGrayIn) {
    std::vector<Vec2> places;
    places.reserve((size_t)(numberRow * numberCol));
    for (int32_t r = 0; r < numberRow; ++r)
        for (int32_t c = 0; c < numberCol; ++c) places.emplace_back(r, c);
    grayFades_.clear();
    const uint32_t generation = grayGeneration_;
    // Empty places are dropped without a wait, so the pace depends on filled cells alone. The cell
    // is looked up anew on each pass, since the board may change during a wait.
    while (!places.empty()) {
        int k = Random::Range(0, (int)places.size());
        Vec2 place = places[(size_t)k];
        if (Quelm_BrickCubeUnit* cell = Cell(place.R, place.C)) {
            float target;
            if (isGrayIn) {
                target = GetRandGray();
                // Kept on the cell so that a later walk with isGrayIn false starts from the same
                // level.
                cell->targetGray = target;
            } else {
                target = cell->targetGray;
            }
            grayFades_.push_back(StartRoutine(GrayBlock(cell, target, isGrayIn)));
            places.erase(places.begin() + k);
            co_await WaitSeconds(waitUnit);
            if (generation != grayGeneration_) co_return;
            continue;
        }
        places.erase(places.begin() + k);
    }
}

Routine Quelm_Grid::GrayBlock(Quelm_BrickCubeUnit* cell, float targetGray, bool isGrayIn) {
    float t = 0;
    while (t < durationGray) {
        t += Time::deltaTime();
        // Halfway through, a target of 0.5 gives 0.25 in either direction; the max keeps a long
        // last frame from going below 0.
        float g = isGrayIn ? t * targetGray / durationGray : targetGray * std::max(1 - t / durationGray, 0.f);
        // This overload leaves myData alone, so the ID still names the cell's own colour on the
        // next frame and at the end.
        cell->SetSprite(colorCtr->GetSprite(cell->GetSpriteID(), g));
        co_await NextFrame();
    }
    if (!isGrayIn) cell->SetSprite(colorCtr->GetSpriteData(cell->GetSpriteID()));
}

void Quelm_Grid::StopGrayScale() {
    // A walk that still resumes after its wait sees the changed number and ends before starting
    // another fade.
    ++grayGeneration_;
    StopRoutine(grayWalk_);
    for (RoutineRef& ref : grayFades_) StopRoutine(ref);
    grayFades_.clear();
}
