#pragma once

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <chrono>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace tirsa::bench {

struct Run {
    double seconds = 0;
    long peakKb = 0;       // the largest resident size of the processes of the run
    double cpuSeconds = 0; // user and system time: what a busy machine changes least
};

// Runs a program to its end; its output goes nowhere. Seconds -1 when it could not start or failed.
// The peak counts the memory of this program at the start too: measure while it is small.
inline Run spawn(const QStringList& argv)
{
    std::vector<QByteArray> args;
    for (const QString& a : argv) args.push_back(QFile::encodeName(a));
    std::vector<char*> raw;
    for (QByteArray& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, raw[0], &files, nullptr, raw.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&files);
        return {-1, 0};
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    posix_spawn_file_actions_destroy(&files);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {-1, 0};
    const auto cpu = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return {took.count(), usage.ru_maxrss, cpu(usage.ru_utime) + cpu(usage.ru_stime)};
}

} // namespace tirsa::bench
