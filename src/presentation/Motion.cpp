/*
 * Asks Quelm_Settings on each call and keeps no copy here.
 */
#include "presentation/Motion.h"

#include "shell/Quelm_Settings.h"

bool Motion::Reduced() { return Quelm_Settings::GetReducedMotion(); }
