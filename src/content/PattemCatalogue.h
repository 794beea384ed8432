#pragma once
// Content: the piece catalogue (all 32 shape types) and the draw table by score band.
#include "core/Quelm_PattemTableObj.h"

// The catalogue asset of the main scene; made once, lives for the process.
Quelm_PattemTableObj* MainPattemTable();
// A fresh copy of the catalogue content (tests change theirs freely).
Quelm_PattemTableObj MakePattemTable();
