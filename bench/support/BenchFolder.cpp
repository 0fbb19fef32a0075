/*
 * Fills the folder that the base class provides: comm.ini first, then BILLVALUE.TXT with one value
 * a line, each line ended by CR LF.
 */
#include "BenchFolder.h"

BenchFolder::BenchFolder(const std::string& DevicePath,
                         const std::vector<std::string>& MoreCommIniLines)
    : ConsoleFolder("bench") {
    WriteCommIni(DevicePath, "9600,n,8,1", MoreCommIniLines);
    std::string values;
    for (const char* value : {"1", "2", "5", "10", "20", "50", "100", "200", "500", "1000", "2000",
                              "5000", "10000", "20000", "50000", "100000"})
        values += std::string(value) + "\r\n";
    Write("BILLVALUE.TXT", values);
}
