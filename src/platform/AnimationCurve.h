#pragma once
#include <cstddef>
#include <vector>
// Keyframed curve with Hermite segments; outside its keys it holds the end values.
struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

class AnimationCurve {
public:
    std::vector<Keyframe> keys;
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}
    float Evaluate(float t) const;
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float v);
};
