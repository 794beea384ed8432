/*
 * Draws a turning direction at each enable if randomDirect asks for it, then steps the y angle
 * every frame unless motion is reduced.
 */
#include "presentation/RotateY.h"

#include <cmath>

#include "platform/Random.h"
#include "platform/Time.h"
#include "presentation/Motion.h"

void RotateY::OnEnable() {
    if (randomDirect) rotateRight = Random::value() > 0.5f ? -1 : 1;
}

void RotateY::Update() {
    if (Motion::Reduced()) return;  // stays at the turn it has
    float& y = transform()->localEulerAngles.y;
    // fmod keeps the angle within one turn, so it stays precise over long runs.
    y = std::fmod(y - speed * (float)rotateRight * Time::deltaTime(), 360.f);
}
