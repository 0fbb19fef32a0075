// Where the tests find the committed strip and the program that draws it.
#pragma once

constexpr const char* CommittedStripFile = BA_STRIP_FILE;
constexpr const char* DrawStripProgram = BA_DRAWSTRIP;
