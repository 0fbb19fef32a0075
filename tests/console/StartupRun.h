// One run of the start-up probe: a folder of its own beside a pseudo-terminal that plays the
// device, the files written there, the probe started in it, and what it reported.
#pragma once

#include "ConsoleFolder.h"
#include "PtyFixture.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct ProbeBox {
    std::string Icon; // "stop" or "none"
    std::string Title;
    std::string Text;
    std::string Further; // with its line breaks
};

// What the probe printed: "box <icon> <title> <text>", "further <text>", "caption <n> <text>",
// "link <up|down>" and "credit <n>", split by tabs; a text is the rest of its line, tabs included.
struct ProbeReport {
    std::vector<ProbeBox> Boxes;
    std::vector<std::string> Captions;
    std::string Link;
    std::string Credit;
};

ProbeReport ParseProbeReport(const std::string& Output);

class StartupRun {
public:
    // A new folder named after the case; it is removed with the run.
    explicit StartupRun(const std::string& CaseName);

    // A file of the folder; "@PORT@" in Bytes stands for the device's path.
    void Write(const char* Name, std::string Bytes) const;
    void MakeFolder(const char* Name) const;
    void MakeFifo(const char* Name) const;
    void MakeLink(const char* Name, const std::string& Target) const;

    // Runs the probe in the folder (as User when given): its exit code, or nothing when it has
    // not ended within Bound.
    std::optional<int> Probe(std::chrono::seconds Bound, std::optional<uid_t> User = std::nullopt);
    const ProbeReport& Report() const { return FReport; }

    PtyFixture Device;

private:
    ConsoleFolder FFolder;
    ProbeReport FReport;
};
