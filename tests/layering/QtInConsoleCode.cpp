// Does not build, on purpose: code above the VCL layer sees no Qt header. The test
// QtIsPrivateToTheVclLayer builds this file and expects the compiler to miss the header.
#include "Unit1.h"

#include <QWidget>
