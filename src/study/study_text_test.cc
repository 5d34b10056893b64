// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "study/study_text.h"

#include "gtest/gtest.h"
