// The fastest an acceptor can send at the highest common serial rate: 115,200 baud, ten bits a
// byte (start, eight data bits, stop). The throughput benchmarks measure in multiples of it.
#pragma once

constexpr double LineRateCodesPerSecond = 115200.0 / 10;
constexpr double TargetLineRates = 5;
