#include "src/screens/ScreenTB.hpp"
