// Windows lane only: mingw-w64's winddiui.h with the records and codes it lacks.
#pragma once

#include_next <winddiui.h>

#include "tzwinddiui.h"
