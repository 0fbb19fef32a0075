// The folder a benchmark's console starts in: its comm.ini names the device at 9600,n,8,1 (and
// holds MoreCommIniLines after that), its BILLVALUE.TXT gives sixteen bill values. The folder goes
// with the object.
#pragma once

#include "ConsoleFolder.h"

#include <string>

class BenchFolder : public ConsoleFolder {
public:
    explicit BenchFolder(const std::string& DevicePath,
                         const std::vector<std::string>& MoreCommIniLines = {});
};
