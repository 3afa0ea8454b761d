// Bitmap fonts: a loaded JLF font of multicolour glyph blocks, or the built-in
// 8x8 one-colour font (codes 128-255 of the built-in font draw blank cells:
// nothing in the ink colour, the background colour where it is not 0).
#pragma once

#include <cstdint>

extern uint8_t *_Ptr_Font;        // body of the loaded JLF font, null: built-in
extern uint8_t _Font_Header[516]; // header of the loaded JLF font
extern int32_t TextWidth;         // character advance
extern int32_t TextHeight;        // line height

// Frees any loaded font, returns to the built-in one, then loads the named JLF
// font (plain file). 1 on success or for an empty name, 0 for null or failure.
// A font whose glyph offsets or sizes point outside the file is refused (0).
int ReadJlf(const char *name);

// Draws the text with its top-left at (x, y); returns the width drawn.
int32_t DrawText(int16_t x, int16_t y, const char *text, uint8_t colour, uint8_t fondo);

// The darkest opaque shade, the ink that rings the sprites.
constexpr uint8_t COLOR_TINTA = 1;

// The text in its colour over a one-pixel ring of ink (no background): text that
// passes over a scrolling ground reads on both its dark and its bright ends.
void DrawTextTinta(int16_t x, int16_t y, const char *text, uint8_t colour);
