#pragma once
// An empty marker on scene objects.
#include "platform/Object.h"

class Group : public Component {};
