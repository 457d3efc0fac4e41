
#include <gtest/gtest.h>
