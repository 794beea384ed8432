#include "presentation/Motion.h"

#include "state/Quelm_Settings.h"

bool Motion::Reduced() { return Quelm_Settings::GetReducedMotion(); }
