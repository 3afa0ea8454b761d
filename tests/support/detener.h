// Runs a save in a child process that stops dead between writing the new file
// and renaming it over the old one, as a crash or a power cut would.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "files/files.h"

// True when the child reached the rename and stopped there.
inline bool detenido_antes_de_renombrar(const std::function<void()> &guarda) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        files::test::set_commit_hook([](const char *) { _exit(42); });
        guarda();
        _exit(0); // never reached the rename
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 42;
}
