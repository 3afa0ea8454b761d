// Loudness and brightness of a mix read back from the disk writer: peak and RMS in
// dBFS, and how far the energy above 16 kHz lies under the total.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "sound/audio.h"

namespace sndtest {

struct Loudness {
    double peak_db = -999; // loudest sample against full scale (128 steps of the mix)
    double rms_db = -999;  // both sides over the whole mix
    double high_db = 0;    // energy above 16 kHz against the total, in dB (negative)
};

// In-place radix-2 transform; the size must be a power of two.
inline void fft(std::vector<std::complex<double>> &a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; i++) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        double ang = -2 * M_PI / static_cast<double>(len);
        std::complex<double> w1(std::cos(ang), std::sin(ang));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (size_t k = 0; k < len / 2; k++, w *= w1) {
                std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// Share of the energy in [cut_hz, Nyquist) of one side, by Hann-windowed blocks;
// the mean (any offset of the mix) is left out.
inline void band_energy(const std::vector<double> &x, double cut_hz, double *high, double *all) {
    constexpr size_t kN = 4096;
    std::vector<double> win(kN);
    for (size_t i = 0; i < kN; i++) win[i] = 0.5 - 0.5 * std::cos(2 * M_PI * i / kN);
    const size_t cut = static_cast<size_t>(std::ceil(cut_hz * kN / 44100));
    std::vector<std::complex<double>> a(kN);
    for (size_t at = 0; at + kN <= x.size(); at += kN / 2) {
        double mean = 0;
        for (size_t i = 0; i < kN; i++) mean += x[at + i];
        mean /= kN;
        for (size_t i = 0; i < kN; i++) a[i] = (x[at + i] - mean) * win[i];
        fft(a);
        for (size_t k = 1; k < kN / 2; k++) {
            double e = std::norm(a[k]);
            *all += e;
            if (k >= cut) *high += e;
        }
    }
}

inline Loudness loudness(const Mix &m) {
    Loudness l;
    double peak = 0;
    double sum = 0;
    for (size_t i = 0; i < m.frames(); i++) {
        peak = std::max({peak, std::abs(m.left[i]), std::abs(m.right[i])});
        sum += double(m.left[i]) * m.left[i] + double(m.right[i]) * m.right[i];
    }
    if (m.frames() == 0) return l;
    l.peak_db = 20 * std::log10(std::max(peak, 1.0 / 256) / 128.0);
    l.rms_db = 10 * std::log10(std::max(sum / (2.0 * m.frames()), 1e-12) / (128.0 * 128.0));
    double high = 0, all = 0;
    band_energy(m.left, 16000, &high, &all);
    band_energy(m.right, 16000, &high, &all);
    l.high_db = all > 0 ? 10 * std::log10(std::max(high, 1e-30) / all) : 0;
    return l;
}

} // namespace sndtest
