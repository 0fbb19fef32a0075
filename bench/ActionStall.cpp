// bench_action_stall: how long an operator's action holds the window's thread, seen from the
// line. The real window runs in this process (offscreen) with a pseudo-terminal as its port. The
// device writes a lone 0x80; 45 ms later, shortly before the receiver hands it over (a read ends
// once 50 ms have passed after its last byte), the action is started on the window's thread with
// the events the operator's mouse or keys would send: Readme on a readme.txt of 8,388,608 lines
// (16 MiB), Select All + Copy of the log at its cap, a click on a switch whose caption is one line
// of 1 MiB, Clear Memo with the log at its cap. The 0x02 is timed from the write, and its delay
// beyond the quiet line's (the same 0x80 with no action, measured in the same run) is the
// answer's share of the stall. Beside it, the longest gap between two ticks of a 1 ms timer on
// the window's thread, from the action's start until 100 ms after its end can be seen (the
// read-me's last line in the log, the clipboard changed, the switch repainted, the log empty).
// Each figure is the median of a few trials. Every trial must get exactly its one answer and
// leave the log in order (the 0x80's two lines after the action's); the run fails otherwise.
#include "AnswerClock.h"
#include "BenchFolder.h"
#include "CodeStream.h"
#include "Figures.h"
#include "OperatorActions.h"
#include "PtyFixture.h"
#include "TickGaps.h"
#include "Unit1.h"
#include "WindowFeed.h"

#include <QApplication>
#include <QEventLoop>

#include <iostream>
#include <optional>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto ActionAfterWrite = 45ms;
constexpr auto GapsAfterDone = 100ms;
constexpr auto TrialBound = 60s;
constexpr int FloorTrials = 5;
constexpr int ActionTrials = 3;
constexpr double BoundMs = 50;
// Enough codes 0x2F/0x80 to fill the log to its cap: three lines for every two codes.
constexpr std::size_t CodesToCap = 666668;

double MillisecondsBetween(Clock::time_point From, Clock::time_point To) {
    return std::chrono::duration<double, std::milli>(To - From).count();
}

// Serves the window's event loop for a while: the window catches up and the line falls quiet.

// Codes handed over as the receiver hands them, until the log is at its cap; their answers
// awaited.
void FillLog(const AnswerClock& Answers) {
    const Bytes codes = LoggedCodes(CodesToCap);
    const std::size_t due = Answers.Accepts() + AnswersTo(codes);
    HandOver(codes);
    if (!Answers.WaitForAccepts(due, 10s))
        throw std::runtime_error("the codes that fill the log were not all answered");
}

struct Trial {
    double AnswerMs;
    double LongestGapMs;
    bool Complete; // answered once, nothing else sent, and all left as expected
};

// One 0x80 written while Action runs, as the header says.
Trial RunTrial(PtyFixture& Device, const AnswerClock& Answers, OperatorAction& Action) {
    Action.Prepare();
    Serve(300ms);
    const std::size_t accepts = Answers.Accepts() + 1;
    const std::size_t others = Answers.Others();
    QEventLoop waiting;
    std::optional<Clock::time_point> doneAt;
    std::optional<double> gapMs;
    TickGaps ticks([&] {
        const auto now = Clock::now();
        if (!doneAt && Action.Done())
            doneAt = now;
        if (doneAt && !gapMs && now - *doneAt >= GapsAfterDone)
            gapMs = ticks.LongestMs();
        if (gapMs && Answers.Accepts() >= accepts)
            waiting.quit();
    });
    QTimer::singleShot(TrialBound, &waiting, [&] { waiting.quit(); });
    Device.Write({0x80});
    const auto written = Clock::now();
    QTimer::singleShot(ActionAfterWrite, Qt::PreciseTimer, &waiting, [&] {
        ticks.Start();
        Action.Start();
    });
    waiting.exec();
    ticks.Stop();
    const bool complete = gapMs && Answers.Accepts() == accepts && Answers.Others() == others &&
                          Action.LeftAsExpected();
    return {.AnswerMs = MillisecondsBetween(written, Answers.LatestAccept()),
            .LongestGapMs = gapMs.value_or(0),
            .Complete = complete};
}

// The medians of an action's complete trials, and how many were complete.
struct Trials {
    std::string Name;
    double AnswerMs = 0;
    double LongestGapMs = 0;
    int Complete = 0;
    int Run = 0;
};

Trials RunTrials(PtyFixture& Device, const AnswerClock& Answers, OperatorAction& Action,
                 int Times) {
    std::vector<double> answers;
    std::vector<double> gaps;
    for (int i = 0; i < Times; ++i) {
        const Trial trial = RunTrial(Device, Answers, Action);
        std::cerr << Action.Name() << ": answer " << trial.AnswerMs << " ms, longest gap "
                  << trial.LongestGapMs << " ms" << (trial.Complete ? "" : ", NOT complete")
                  << std::endl;
        if (!trial.Complete)
            continue;
        answers.push_back(trial.AnswerMs);
        gaps.push_back(trial.LongestGapMs);
    }
    Trials result{
        .Name = Action.Name(), .Complete = static_cast<int>(answers.size()), .Run = Times};
    if (!answers.empty()) {
        result.AnswerMs = Median(answers);
        result.LongestGapMs = Median(gaps);
    }
    return result;
}

bool AllComplete(const Trials& Measured) {
    return Measured.Complete == Measured.Run;
}

std::string Answered(const Trials& Measured) {
    return std::to_string(Measured.Complete) + "/" + std::to_string(Measured.Run) +
           " answered, log in order";
}

Row FloorRow(const Trials& Floor) {
    return {.Measure = "Reply to a lone 0x80 on a quiet line, window in-process (median of " +
                       std::to_string(Floor.Run) + ")",
            .Figure = Fixed(Floor.AnswerMs, 2) + " ms, longest gap " +
                      Fixed(Floor.LongestGapMs, 2) + " ms, " + Answered(Floor),
            .Reference = "floor 50 ms",
            .Ratio = Floor.AnswerMs / 50};
}

Row ActionRow(const Trials& Measured, const Trials& Floor) {
    const double delayMs = Measured.AnswerMs - Floor.AnswerMs;
    return {.Measure = "Operator's action while an 0x80 is answered: " + Measured.Name +
                       " (median of " + std::to_string(Measured.Run) + ")",
            .Figure = "answer " + std::string(delayMs < 0 ? "" : "+") + Fixed(delayMs, 2) +
                      " ms, longest gap " + Fixed(Measured.LongestGapMs, 2) + " ms, " +
                      Answered(Measured),
            .Reference = "quiet line " + Fixed(Floor.AnswerMs, 2) + " ms",
            .Ratio = Measured.AnswerMs / Floor.AnswerMs,
            .Target = "<= " + Fixed(BoundMs, 0) + " ms",
            .Met = AllComplete(Measured) && delayMs <= BoundMs && Measured.LongestGapMs <= BoundMs};
}

// The quiet line first, then each action: Readme, Copy and Clear in a window made with the usual
// files, the click on the switch in one made with a BILLVALUE.TXT of one line of 1 MiB.
std::vector<Trials> MeasureAll(PtyFixture& Device, const AnswerClock& Answers) {
    const LogFill fill = [&] { FillLog(Answers); };
    std::vector<Trials> measured;
    {
        const BenchFolder folder(Device.SlavePath());
        const auto readme = Readme(folder);
        const auto copy = SelectAllAndCopy(fill);
        const auto clear = ClearMemo(fill);
        const ShownWindow window(folder);
        measured.push_back(RunTrials(Device, Answers, *NoAction(), FloorTrials));
        for (OperatorAction* action : {readme.get(), copy.get(), clear.get()})
            measured.push_back(RunTrials(Device, Answers, *action, ActionTrials));
    }
    const BenchFolder folder(Device.SlavePath());
    const auto toggle = SwitchClick(folder);
    const ShownWindow window(folder);
    measured.push_back(RunTrials(Device, Answers, *toggle, ActionTrials));
    return measured;
}

} // namespace

int main() {
    try {
        StartApplication();
        PtyFixture device;
        AnswerClock answers(device);
        const std::vector<Trials> measured = MeasureAll(device, answers);
        const Trials& floor = measured.front();
        Print(FloorRow(floor));
        bool complete = AllComplete(floor);
        for (std::size_t i = 1; i < measured.size(); ++i) {
            Print(ActionRow(measured[i], floor));
            complete = complete && AllComplete(measured[i]);
        }
        std::cout.flush();
        ExitProcess(complete ? 0 : 1); // at once, as the program ends
    } catch (const std::exception& E) {
        std::cerr << "bench_action_stall: " << E.what() << std::endl;
        return 1;
    }
}
