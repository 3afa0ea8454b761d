// A disk that fills up after a few bytes: writes past the limit fail with EFBIG
// (its signal ignored) until the object goes.
#pragma once

#include <csignal>
#include <sys/resource.h>

struct LimiteFichero {
    rlimit antes{};
    void (*senal)(int);
    explicit LimiteFichero(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &antes);
        senal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = antes;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~LimiteFichero() {
        setrlimit(RLIMIT_FSIZE, &antes);
        std::signal(SIGXFSZ, senal);
    }
};
