/*
 * Fills a folder with the start-up files, runs the probe there as a child process and turns its
 * tab-separated output into a ProbeReport. The files, FIFOs and links must be in place before
 * Probe, as the child works in that folder. Each Probe replaces the report of the one before.
 */
#include "StartupRun.h"

#include "ChildProcess.h"

#include <sstream>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

// A further line joins the latest box; before the first box it is dropped, as is a line of an
// unknown kind.
ProbeReport ParseProbeReport(const std::string& Output) {
    ProbeReport report;
    std::istringstream lines(Output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string kind, first, second;
        std::getline(fields, kind, '\t');
        std::getline(fields, first, '\t');
        if (kind == "box") {
            std::getline(fields, second, '\t');
            // Cut by length, not read as a field, so that tabs in the text survive. With icon
            // "stop" and an empty title the text starts at 3 + 4 + 0 + 3 = 10, the last 3 being
            // the tabs.
            report.Boxes.push_back(
                {first, second, line.substr(kind.size() + first.size() + second.size() + 3), {}});
        } else if (kind == "further" && !report.Boxes.empty()) {
            std::string& further = report.Boxes.back().Further;
            further = line.substr(kind.size() + 1);
            for (std::size_t at = further.find("\\n"); at != std::string::npos;
                 at = further.find("\\n", at + 1))
                further.replace(at, 2, "\n");
        } else if (kind == "caption") {
            report.Captions.push_back(line.substr(kind.size() + first.size() + 2));
        } else if (kind == "link") {
            report.Link = first;
        } else if (kind == "credit") {
            report.Credit = first;
        }
    }
    return report;
}

StartupRun::StartupRun(const std::string& CaseName) : FFolder("startup-" + CaseName) {}

void StartupRun::Write(const char* Name, std::string Bytes) const {
    // Only the first "@PORT@" is replaced.
    if (const std::size_t at = Bytes.find("@PORT@"); at != std::string::npos)
        Bytes.replace(at, 6, Device.SlavePath());
    FFolder.Write(Name, Bytes);
}

void StartupRun::MakeFolder(const char* Name) const {
    std::filesystem::create_directory(FFolder.Path() / Name);
}

// With no writer at the other end, a plain blocking open for reading would wait.
void StartupRun::MakeFifo(const char* Name) const {
    if (::mkfifo((FFolder.Path() / Name).c_str(), 0600) != 0)
        throw std::runtime_error("cannot make the FIFO " + (FFolder.Path() / Name).string());
}

void StartupRun::MakeLink(const char* Name, const std::string& Target) const {
    std::filesystem::create_symlink(Target, FFolder.Path() / Name);
}

std::optional<int> StartupRun::Probe(std::chrono::seconds Bound, std::optional<uid_t> User) {
    ChildProcess probe(BA_STARTUP_PROBE, {},
                       {.Folder = FFolder.Path().string(),
                        .Environment = {"QT_QPA_PLATFORM=offscreen"},
                        .User = User});
    const std::optional<int> exitCode = probe.Wait(Bound);
    // Parsed after a timeout too, so Report() then holds what was collected.
    FReport = ParseProbeReport(probe.Output());
    return exitCode;
}
