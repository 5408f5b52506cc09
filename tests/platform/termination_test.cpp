// Requests to end the process, in a child process each: the handlers are the
// process's own, and a forced end ends the process it runs in.
#include "platform/termination.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/forced_end_file.h"
#include "tests/test_support.h"
#include "text/failure.h"
#include "text/utf.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct ChildEnd {
  int status = -1;       // the exit status; -1 when it ended otherwise or not in time
  std::string err;       // what it wrote to standard error
  milliseconds after{};  // from the signal (or the ready report) to its end
};

// Forks a child that installs the handlers (caption "proba"), runs `prepare`,
// reports that it is ready and then waits without end, so that only a forced
// end can end it. `signal` (0 for none) is sent once the child is ready.
ChildEnd RunChild(const std::function<void()>& prepare, int signal) {
  int err_pipe[2];
  int ready_pipe[2];
  if (pipe2(err_pipe, O_CLOEXEC) != 0 || pipe2(ready_pipe, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe failed";
    return {};
  }
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(err_pipe[1], STDERR_FILENO);
    for (int number : {SIGTERM, SIGINT, SIGHUP}) ::signal(number, SIG_DFL);
    InstallTerminationHandlers(u"proba", 2);
    prepare();
    const char ready = 'r';
    if (write(ready_pipe[1], &ready, 1) != 1) _exit(90);
    for (;;) pause();
  }
  close(err_pipe[1]);
  close(ready_pipe[1]);
  ChildEnd end;
  char ready = 0;
  if (read(ready_pipe[0], &ready, 1) != 1) ADD_FAILURE() << "the child did not get ready";
  close(ready_pipe[0]);
  const auto start = Clock::now();
  if (signal != 0) kill(pid, signal);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() - start > std::chrono::seconds(5)) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    usleep(5000);
  }
  end.after = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
  if (WIFEXITED(status)) end.status = WEXITSTATUS(status);
  char buffer[4096];
  ssize_t n;
  while ((n = read(err_pipe[0], buffer, sizeof buffer)) > 0)
    end.err.append(buffer, static_cast<size_t>(n));
  close(err_pipe[0]);
  return end;
}

TEST(Termination, AForcedEndEmptiesTheFileSaysWhyAndExitsWithTheStatusSet) {
  TempDir dir;
  const std::string file = dir.File("etykiety.csv");
  const struct {
    int signal;
    bool file_set;
    int status_set;  // -1: not set
    bool failure_shown;
    int status;
    std::string err;
    std::string file_after;
  } cases[] = {
      {SIGTERM, false, -1, false, 2, "proba: error: Interrupted by SIGTERM.\n", "partial"},
      {SIGINT, true, -1, false, 2, "proba: error: Interrupted by SIGINT.\n", ""},
      // After the job has completed its file is set to none again.
      {SIGHUP, false, 0, false, 0, "proba: error: Interrupted by SIGHUP.\n", "partial"},
      // The job told its failure before its end came too late: told once.
      {SIGTERM, true, -1, true, 2, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err.empty() ? "after the failure was shown" : c.err);
    WriteFileBytes(file, "partial");
    const ChildEnd end = RunChild(
        [&] {
          if (c.file_set) SetForcedEndFile(FromUtf8(file));
          if (c.status_set >= 0) {
            SetForcedEndFile(FromUtf8(file));
            SetForcedEndFile(u"");
            SetForcedEndStatus(c.status_set);
          }
          if (c.failure_shown) NoteFailureShown();
        },
        c.signal);
    EXPECT_EQ(end.status, c.status);
    EXPECT_EQ(end.err, c.err);
    EXPECT_EQ(ReadFileBytes(file), c.file_after);
    EXPECT_GE(end.after, milliseconds(kForcedEndDelayMs));
    EXPECT_LT(end.after, milliseconds(1000));
  }
}

// The label file open for writing is cut through the run's own handle; one
// that another run holds is that run's to finish, and stays as it writes it.
TEST(Termination, AForcedEndEmptiesTheRunsOwnLabelFileButNotOneAnotherHolds) {
  TempDir dir;
  const std::string own = dir.File("own.csv");
  std::optional<OutputFile> kept;  // the child's, open when the forced end comes
  ChildEnd end = RunChild(
      [&] {
        kept.emplace(OutputFile::Create(FromUtf8(own), OnForcedEnd::kEmpty));
        kept->Write("partial");
      },
      SIGTERM);
  EXPECT_EQ(end.status, 2);
  EXPECT_EQ(ReadFileBytes(own), "");

  const std::string held = dir.File("held.csv");
  OutputFile holder = OutputFile::Create(FromUtf8(held));
  holder.Write("another run's");
  end = RunChild([&] { SetForcedEndFile(FromUtf8(held)); }, SIGTERM);
  EXPECT_EQ(end.status, 2);
  holder.Close();
  EXPECT_EQ(ReadFileBytes(held), "another run's");
}

// What a forced end does to the output files the child made, as their
// creation asked: the first copy is emptied even once closed, the saved file
// until it is closed whole; the last file created that asks is the one.
TEST(Termination, AForcedEndEmptiesAnOutputFileAsItsCreationAsked) {
  TempDir dir;
  const std::string file = dir.File("label.csv");
  struct Step {
    OnForcedEnd forced_end;
    bool closed;
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
    std::string file_after;
  } cases[] = {
      {"kept, open", {{OnForcedEnd::kKeep, false}}, "written"},
      {"first copy, closed", {{OnForcedEnd::kEmpty, true}}, ""},
      {"saved file, open", {{OnForcedEnd::kEmptyUntilClosed, false}}, ""},
      {"first copy, then the saved file closed whole",
       {{OnForcedEnd::kEmpty, true}, {OnForcedEnd::kEmptyUntilClosed, true}},
       "written"},
      {"first copy, then the saved file open",
       {{OnForcedEnd::kEmpty, true}, {OnForcedEnd::kEmptyUntilClosed, false}},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<OutputFile> files;  // the child's, the open ones open at its forced end
    const ChildEnd end = RunChild(
        [&] {
          for (const Step& step : c.steps) {
            files.push_back(OutputFile::Create(FromUtf8(file), step.forced_end));
            files.back().Write("written");
            if (step.closed) files.back().Close();
          }
        },
        SIGTERM);
    EXPECT_EQ(end.status, 2);
    EXPECT_EQ(ReadFileBytes(file), c.file_after);
  }
}

TEST(Termination, TheProgramsOwnRequestEndsByForceWithItsText) {
  const ChildEnd end =
      RunChild([] { RequestTermination(u"Lost the connection to the display \":9\"."); }, 0);
  EXPECT_EQ(end.status, 2);
  EXPECT_EQ(end.err, "proba: error: Lost the connection to the display \":9\".\n");
  EXPECT_LT(end.after, milliseconds(1000));
}

// The orderly side, checked inside the child before its forced end: the
// first request counts, ThrowIfTerminationRequested carries its text, the
// handlers come back after another library's, an ignored signal stays so.
TEST(Termination, TheFirstRequestCountsAndTheHandlersComeBack) {
  const ChildEnd end = RunChild(
      [] {
        auto check = [](bool ok, const char* what) {
          if (!ok) {
            const std::string line = std::string("check failed: ") + what + "\n";
            if (write(STDERR_FILENO, line.data(), line.size()) < 0) _exit(91);
          }
        };
        check(!TerminationRequested(), "no request at first");
        check(TerminationText().empty(), "no text at first");
        // Another library puts its own handler in place, as the Firebird
        // client does at its first attach.
        struct sigaction foreign {};
        foreign.sa_handler = [](int) {};
        sigaction(SIGTERM, &foreign, nullptr);
        ReinstallTerminationHandlers();
        raise(SIGTERM);
        check(TerminationRequested(), "SIGTERM is a request again");
        raise(SIGHUP);
        check(TerminationText() == u"Interrupted by SIGTERM.", "the first request counts");
        try {
          ThrowIfTerminationRequested();
          check(false, "ThrowIfTerminationRequested throws");
        } catch (const Failure& failure) {
          check(failure.Message() == u"Interrupted by SIGTERM.", "the failure's text");
        }
        RequestTermination(u"later");
        check(TerminationText() == u"Interrupted by SIGTERM.", "a later request changes nothing");
      },
      0);
  EXPECT_EQ(end.status, 2);
  EXPECT_EQ(end.err, "proba: error: Interrupted by SIGTERM.\n");
}

TEST(Termination, ASignalIgnoredAtStartStaysIgnored) {
  TempDir dir;
  const std::string file = dir.File("stays");
  WriteFileBytes(file, "kept");
  // SIGHUP ignored, as nohup leaves it; SIGTERM then shows the child still ran.
  const ChildEnd end = RunChild(
      [&] {
        ::signal(SIGHUP, SIG_IGN);
        InstallTerminationHandlers(u"proba", 2);
        SetForcedEndFile(FromUtf8(file));
        raise(SIGHUP);
        if (TerminationRequested()) _exit(92);
      },
      SIGTERM);
  EXPECT_EQ(end.status, 2) << end.err;
  EXPECT_EQ(end.err, "proba: error: Interrupted by SIGTERM.\n");
  EXPECT_EQ(ReadFileBytes(file), "");
}

}  // namespace
