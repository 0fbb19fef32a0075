// A test's output goes to a file (support/wine-test.sh), which the C runtime fills in blocks: what
// a test printed before its process died would die with the block. Unbuffered, all of it reaches
// the log.
#include <cstdio>

namespace {

[[maybe_unused]] const bool unbuffered = [] {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    return true;
}();

} // namespace
