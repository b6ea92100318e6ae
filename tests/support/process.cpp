/*
 * Starts other programs for tests with a chosen environment and with their output sent to files,
 * then waits for them with a time limit. StartedProcess leaves the child running beside the test
 * and kills it at the latest in its destructor, while RunProcess sees one run through and returns
 * its output and status. Both poll waitpid without blocking, so a hanging child cannot hang the
 * test beyond its limit. Output goes to files instead of pipes, so a child never stalls because
 * nobody is reading.
 */
#include "process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

extern char** environ;

namespace pmtest {

namespace {

// The environment strings: this process's, with `env` on top.
std::vector<std::string> EnvironmentFor(const Environment& env) {
    // The map keeps one entry for each name, so a value from env replaces the inherited one
    // instead of standing beside it.
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        if (eq) {
            // Splits at the first equals sign only: "A=b=c" gives the name A and the value "b=c".
            // Entries without one are dropped.
            vars[std::string(*e, static_cast<std::size_t>(eq - *e))] = eq + 1;
        }
    }
    for (const auto& [name, value] : env) {
        // An empty value removes the variable from the child's environment; it cannot be used to
        // pass an empty one.
        if (value.empty()) {
            vars.erase(name);
        } else {
            vars[name] = value;
        }
    }
    std::vector<std::string> out;
    for (const auto& [name, value] : vars) {
        out.push_back(name + "=" + value);
    }
    return out;
}

// The pointers lead into the caller's strings, which must stay alive and unchanged until the spawn
// call returns. The closing null is the end mark that argv and envp need.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings) {
        p.push_back(s.data());
    }
    p.push_back(nullptr);
    return p;
}

} // namespace

StartedProcess::StartedProcess(const std::string& binary, const std::vector<std::string>& args,
                               const Environment& env, const std::string& outPath,
                               const std::string& errPath) {
    std::vector<std::string> envStrings = EnvironmentFor(env);
    std::vector<std::string> argStrings{binary};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> envp = Pointers(envStrings);
    std::vector<char*> argv = Pointers(argStrings);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Reading standard input gives end of file at once, so the child cannot wait for a terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    // The binary is taken as a path, without a search through PATH. pid_ is set only on success,
    // and WaitEnd and Kill treat a pid_ of zero or less as nothing to wait for.
    if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        pid_ = pid;
    }
    posix_spawn_file_actions_destroy(&actions);
}

StartedProcess::~StartedProcess() {
    Kill();
}

// Returns true once the child has ended or if none was started, false when the limit passes first.
// The child is polled before the clock is checked, so a limit of zero still looks once.
bool StartedProcess::WaitEnd(std::chrono::milliseconds limit) {
    if (pid_ <= 0 || ended_) {
        return true;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int wstatus = 0;
        const pid_t r = waitpid(pid_, &wstatus, WNOHANG);
        // Zero from waitpid means still running. An error other than an interruption also counts
        // as ended, since waiting longer would bring nothing, and leaves status -1, as does death
        // by a signal.
        if (r == pid_ || (r < 0 && errno != EINTR)) {
            // Once the child is reaped its id may be given to another process; this flag keeps
            // later calls from waiting for it or killing it.
            ended_ = true;
            status_ = r == pid_ && WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void StartedProcess::Kill() {
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        // Waits until the killed child is reaped, so that no zombie stays behind.
        while (!WaitEnd(std::chrono::seconds(10))) {
        }
    }
}

ProcessRun RunProcess(const std::string& binary, const std::vector<std::string>& args,
                      const Environment& env, std::chrono::seconds limit) {
    // The folder is deleted when this function returns, so both output files are read into the
    // result before that.
    TempFolder files;
    const std::string outPath = files.Path("out");
    const std::string errPath = files.Path("err");

    // A window registry of its own unless the caller names one, so that runs
    // side by side never take one another for a second copy.
    Environment full = env;
    // Only the name is compared: a caller that passes PM_RUNTIME_DIR with an empty value gets no
    // registry from here, and EnvironmentFor then removes the variable.
    if (std::none_of(env.begin(), env.end(),
                     [](const auto& v) { return v.first == "PM_RUNTIME_DIR"; })) {
        full.emplace_back("PM_RUNTIME_DIR", files.Path("run"));
    }
    std::vector<std::string> envStrings = EnvironmentFor(full);
    std::vector<char*> envp;
    for (std::string& s : envStrings) {
        envp.push_back(s.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> argStrings{binary};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : argStrings) {
        argv.push_back(s.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ProcessRun run;
    if (spawned != 0) {
        // posix_spawn returns the error number itself, so the text comes from that value and not
        // from errno.
        run.err = binary + ": cannot start: " + std::strerror(spawned);
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int wstatus = 0;
    for (;;) {
        const pid_t r = waitpid(pid, &wstatus, WNOHANG);
        if (r == pid) {
            break;
        }
        if (r < 0 && errno != EINTR) {
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            run.timedOut = true;
            kill(pid, SIGKILL);
            // This wait may block, because SIGKILL cannot be caught or ignored. It also fills
            // wstatus, so a run that was cut off gets the signal note in err too.
            waitpid(pid, &wstatus, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A child that exits just as the limit passes still counts as timed out, and its status is not
    // taken over.
    if (!run.timedOut && WIFEXITED(wstatus)) {
        run.status = WEXITSTATUS(wstatus);
    }
    run.out = ReadText(outPath);
    run.err = ReadText(errPath);
    if (WIFSIGNALED(wstatus)) {
        run.err += "\n(ended by signal " + std::to_string(WTERMSIG(wstatus)) + ")";
    }
    return run;
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pmtest-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern holds the real name afterwards.
    if (mkdtemp(pattern.data())) {
        path_ = pattern;
    } else {
        std::abort(); // no test can run without its files
    }
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code form does not throw on a file system error, which would end the process from
    // inside a destructor.
    std::filesystem::remove_all(path_, ec);
}

// A file that is missing or cannot be opened gives an empty string, not an error.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const std::string& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text has been handed to the
    // system before a child started next reads it. Earlier content is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace pmtest
