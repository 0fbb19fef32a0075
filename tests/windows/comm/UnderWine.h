// Whether the tests run under wine, for the cases that wine does not carry as Windows does: they
// are skipped there, with the reason, and run on Windows.
#pragma once

bool UnderWine();
