/*
 * Asks the installed player choices on every call, caching nothing.
 */
#include "presentation/Motion.h"

#include "presentation/PlayerChoices.h"

bool Motion::Reduced() { return PlayerChoices::Current().ReducedMotion(); }
