/*
 * Evaluates keyed curves by cubic Hermite interpolation and builds two-key curves whose tangents
 * are slopes in value per unit of time.
 */
#include "platform/AnimationCurve.h"

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Keys must be in ascending time: the scan stops at the first key at or after t, which ends
    // the segment.
    std::size_t i = 1;
    while (i < keys.size() && keys[i].time < t) ++i;
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    float s = (t - a.time) / dt, s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are scaled by dt because s runs 0 to 1. EaseInOut(0, 0, 1, 1) at 0.25 gives
    // 0.15625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}
AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}
AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve({{t0, v, 0, 0}, {t1, v, 0, 0}});
}
