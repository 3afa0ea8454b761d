/*
 * Tokenises a configuration text held in one string with a single read position. load fills the
 * text, literal matches labels, and word and try_integer read values. label_word and label_int
 * combine a label with its value. Every reader skips leading white space first. Failures go
 * through fail, which builds a message with the file name and the optional hint, then throws
 * Danado in forgiving mode or calls GERROR otherwise.
 */
#include "runtime/cfgscan.h"

#include <cctype>
#include <cstring>

#include <sys/stat.h>

#include "runtime/memoria.h"

namespace {
constexpr size_t kMaxFile = 1 << 20; // far beyond any real configuration file

bool is_space(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}
} // namespace

CfgScan::CfgScan(std::string text, const char *file_name)
    : text_(std::move(text)), name_(file_name) {}

bool CfgScan::load(const char *path) {
    struct stat st;
    // A failed stat is not an error here: a missing file goes on to fopen, and load returns false.
    if (::stat(path, &st) == 0 && S_ISDIR(st.st_mode)) fail("es un directorio, no un fichero");
    FILE *f = std::fopen(path, "rb");
    if (!f) return false;
    text_.clear();
    pos_ = 0;
    char buf[4096];
    size_t n;
    // Reading stops once the text passes kMaxFile, so an oversized file is detected after at most
    // one extra 4096-byte chunk.
    while (text_.size() <= kMaxFile && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text_.append(buf, n);
    std::fclose(f);
    if (text_.size() > kMaxFile) fail("el fichero es demasiado grande");
    return true;
}

void CfgScan::fail(const char *what) const {
    char msg[300];
    std::snprintf(msg, sizeof msg, "Error en el fichero %s: %s.%s%s", name_, what,
                  hint_[0] ? " " : "", hint_);
    if (forgiving_) throw Danado{msg};
    GERROR(msg);
}

void CfgScan::skip_space() {
    while (pos_ < text_.size() && is_space(text_[pos_])) pos_++;
}

bool CfgScan::at_end() {
    skip_space();
    return pos_ >= text_.size();
}

bool CfgScan::literal(const char *text) {
    size_t p = pos_;
    while (p < text_.size() && is_space(text_[p])) p++;
    for (const char *c = text; *c; c++) {
        // A blank in the pattern skips any white space, also none: "a : b" matches both "a:b" and
        // "a  :\tb".
        if (*c == ' ') {
            while (p < text_.size() && is_space(text_[p])) p++;
            continue;
        }
        if (p >= text_.size() || text_[p] != *c) return false;
        p++;
    }
    pos_ = p;
    return true;
}

bool CfgScan::skip_past(char c) {
    size_t p = text_.find(c, pos_);
    if (p == std::string::npos) {
        pos_ = text_.size();
        return false;
    }
    pos_ = p + 1;
    return true;
}

bool CfgScan::word(char *out, size_t size, const char *what, char stop) {
    skip_space();
    if (pos_ >= text_.size()) return false;
    size_t start = pos_;
    while (pos_ < text_.size() && !is_space(text_[pos_]) && (!stop || text_[pos_] != stop)) pos_++;
    size_t len = pos_ - start;
    if (len >= size) {
        char msg[160];
        std::snprintf(msg, sizeof msg, "valor de \"%s\" demasiado largo (maximo %zu caracteres)",
                      what, size - 1);
        fail(msg);
    }
    std::memcpy(out, text_.data() + start, len);
    out[len] = 0;
    return true;
}

bool CfgScan::try_integer(int32_t *out) {
    skip_space();
    size_t p = pos_;
    bool neg = false;
    if (p < text_.size() && (text_[p] == '-' || text_[p] == '+')) neg = text_[p++] == '-';
    int64_t v = 0;
    size_t digits = 0;
    while (p < text_.size() && std::isdigit(static_cast<unsigned char>(text_[p]))) {
        v = v * 10 + (text_[p++] - '0');
        // Accumulation stops past 2^31, so v cannot overflow; 2147483648 itself is kept because
        // "-2147483648" needs it.
        if (v > 2147483648LL) return false;
        digits++;
    }
    if (neg) v = -v;
    // Nothing past the white space is consumed on failure: a lone sign or an out-of-range value
    // leaves pos_ where skip_space put it.
    if (digits == 0 || v > INT32_MAX || v < INT32_MIN) return false;
    pos_ = p;
    *out = static_cast<int32_t>(v);
    return true;
}

int32_t CfgScan::integer(const char *what) {
    int32_t v;
    if (try_integer(&v)) return v;
    char msg[160];
    std::snprintf(msg, sizeof msg, "se esperaba un numero tras \"%s\"", what);
    fail(msg);
}

void CfgScan::label_word(const char *label, char *out, size_t size) {
    char msg[160];
    if (!literal(label)) {
        std::snprintf(msg, sizeof msg, "se esperaba \"%s\"", label);
        fail(msg);
    }
    if (!word(out, size, label)) {
        std::snprintf(msg, sizeof msg, "falta el valor de \"%s\"", label);
        fail(msg);
    }
}

int32_t CfgScan::label_int(const char *label) {
    if (!literal(label)) {
        char msg[160];
        std::snprintf(msg, sizeof msg, "se esperaba \"%s\"", label);
        fail(msg);
    }
    return integer(label);
}
