#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "platform/Time.h"

TEST(Routine, Placeholder) { SUCCEED(); }
