// Reader of the game's "label: value" text files. Blanks in a label match any
// amount of white space, also none; values are one word or a decimal integer.
// Whatever does not fit ends the program naming the file, or, in the forgiving
// mode of a program that repairs the file, throws CfgScan::Danado.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class CfgScan {
  public:
    struct Danado {
        std::string msg;
    };

    // Over a text already in memory, or an empty one for load.
    CfgScan(std::string text, const char *file_name);
    // Reads the whole file at `path` in place of the text; false when it cannot be
    // opened. A directory or a file far too large fails.
    bool load(const char *path);

    // Matches the label, then reads one word (at most size - 1 characters).
    void label_word(const char *label, char *out, size_t size);
    // Matches the label, then reads a signed decimal that fits 32 bits.
    int32_t label_int(const char *label);
    // Matches literal text (blanks as above); false, consuming nothing, if absent.
    bool literal(const char *text);
    // Skips everything up to and including the next occurrence of c; false at the end.
    bool skip_past(char c);
    // Reads one word, ending also at `stop` when given; false when the text has ended.
    bool word(char *out, size_t size, const char *what, char stop = 0);
    int32_t integer(const char *what);
    // A signed decimal that fits 32 bits, or false, consuming nothing.
    bool try_integer(int32_t *out);
    bool at_end();
    const char *file_name() const { return name_; }
    // A sentence added to every failure message, saying how to mend the file.
    void set_hint(const char *hint) { hint_ = hint; }
    const char *hint() const { return hint_; }
    void set_forgiving(bool forgiving) { forgiving_ = forgiving; }
    [[noreturn]] void fail(const char *what) const;

  private:
    void skip_space();
    std::string text_;
    size_t pos_ = 0;
    const char *name_;
    const char *hint_ = "";
    bool forgiving_ = false;
};
