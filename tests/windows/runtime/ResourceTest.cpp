// FindResource reads the program's own RCDATA resources (cmake/Resources.cmake) byte for byte.
#include "vcl/Resources.h"

#include <gtest/gtest.h>

namespace {

// RuntimeSample.bin, with a NUL, a byte that is no UTF-8 and both line ends.
const String SampleBytes("Stored bytes\r\n\0\377 kept as they are\n", 34);

TEST(ResourceTest, GivesTheStoredBytesOfANameAndNothingForAnother) {
    EXPECT_EQ(FindResource("RUNTIMESAMPLE"), SampleBytes);
    EXPECT_EQ(FindResource("RuntimeSample"), SampleBytes) << "names are not case-sensitive";
    EXPECT_FALSE(FindResource("NOSUCHRESOURCE"));
}

} // namespace
