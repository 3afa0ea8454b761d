// The fuzz input as a file the readers can open by name, kept in memory so that
// each run costs no disk writes.
#pragma once

#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

class FicheroMemoria {
  public:
    FicheroMemoria()
        : fd_(memfd_create("fuzz", 0)), ruta_("/proc/self/fd/" + std::to_string(fd_)) {}
    // Replaces the contents; returns the name to open.
    const char *pon(const uint8_t *data, size_t size) {
        if (ftruncate(fd_, 0) != 0) return ruta_.c_str();
        size_t hecho = 0;
        while (hecho < size) {
            ssize_t n = pwrite(fd_, data + hecho, size - hecho, off_t(hecho));
            if (n <= 0) break;
            hecho += size_t(n);
        }
        return ruta_.c_str();
    }

  private:
    int fd_;
    std::string ruta_;
};
