#include "joypad/launcher.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "files/files.h"

namespace {

// The log is made new under a temporary name and put in place before the game
// starts: a link or an old file at its name is replaced, never written through.
FILE *NuevoRegistro(const char *log) {
    files::NewFile nf;
    if (files::new_file_open(nf, log)) {
        if (::rename(nf.temp.c_str(), nf.target.c_str()) == 0) return nf.f;
        const int e = errno;
        files::new_file_abort(nf);
        errno = e;
    }
    std::fprintf(stderr, "No se puede crear el registro %s: %s.\n", log, files::reason(errno));
    return nullptr;
}

} // namespace

int LanzaJuego(const char *game, const char *log) {
    FILE *registro = NuevoRegistro(log);
    if (!registro) return 127;
    pid_t pid = fork();
    if (pid < 0) {
        std::fclose(registro);
        return 127;
    }
    if (pid == 0) {
        dup2(fileno(registro), STDOUT_FILENO);
        char *const argv[] = {const_cast<char *>(game), nullptr};
        execv(game, argv);
        _exit(127);
    }
    std::fclose(registro);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return 127;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 127;
}
