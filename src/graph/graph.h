// The graphics library: display profile and presentation, image blocks, PCX
// pictures, palettes, sprite blitters and drawing primitives.
#pragma once

#include <cstdint>

#include "graph/block.h"

// ---- Display profile (filled by gestiona_modo_video from MODO) -------------
constexpr int16_t MODO_320x200 = 0x13;
constexpr int16_t MODO_640x480 = 0x101;

extern int16_t MODO;   // 13h or 101h, set by the program
extern int16_t XMAX;   // frame width
extern int16_t YMAX;   // frame height
extern int16_t _MUL1_; // (y << _MUL1_) + (y << _MUL2_) == y * XMAX
extern int16_t _MUL2_;
extern int16_t MAX_MENU;         // left clip edge of the shade operations
extern uint8_t VELOCIDAD_SCROLL; // background rows per game frame

extern void (*PutFondo)(int16_t PosMapa, Block *fondo);
extern void (*copy_screen)(Block *frame);
extern void (*PutSprite)(int16_t x, int16_t y, const Block *b);
extern Block *(*loadpcx_modos)(const char *name, uint8_t *pal);

// Configuration flags read by the program before gestiona_modo_video.
extern uint8_t INTERLACE;    // 1: interlaced presentation in 640x480
extern uint8_t ANTIALIASING; // 1: edge-smoothing sprite blitter

// The off-screen frame (`virtual` is a C++ keyword) and the drawing target.
// SET_VESA points abuf at video memory; the program re-points it at its frame.
extern Block *virtual_;
extern uint8_t *abuf;

// VBE controller (512 bytes) and mode (256 bytes) information; null when the
// query failed. Window granularity of the mode block: 64 KB.
extern uint8_t *_VesaInfo;
extern uint8_t *_ModeInfo;
extern int32_t ActualBank; // last bank selected by a presenter

void gestiona_modo_video();
int SET_VESA(); // 1 when the mode is supported
uint8_t *GetVesaInfo();
uint8_t *GetModeInfo(int16_t mode);

// Presenters: the frame to video memory. The interlaced one writes only the even
// rows; odd rows keep what they showed.
void copy_screen_320x200(Block *frame);
void copy_screen_640x480(Block *frame);
void copy_screen_640x480_Interlace(Block *frame);

// Background copiers: XMAX x YMAX from background row PosMapa into the frame.
void PutFondo320x200(int16_t PosMapa, Block *fondo);
void PutFondo640x480(int16_t PosMapa, Block *fondo);
void PutFondo640x480Interlace(int16_t PosMapa, Block *fondo);

void wait_retrace();
void vgatext(); // back to text mode: the window is closed

// ---- Image blocks and PCX pictures -----------------------------------------
// A block of (x2+1-x1) x (y2+1-y1) pixels, not initialised; null for zero size.
Block *newblock(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
int16_t get_x(const Block *b);
int16_t get_y(const Block *b);
int freeblock(Block *b); // null: 1; else frees, 0

// Loads a PCX picture through FOpen; the palette buffer (768 bytes) receives its
// palette in 0-63. A missing or malformed file is fatal naming the file.
Block *loadpcx(const char *name, uint8_t *pal);
Block *loadpcx_320x200(const char *name, uint8_t *pal); // halved; null below 2x2

// ---- Palettes (the emulated DAC) -------------------------------------------
void setpalette(uint8_t first, uint8_t last, const uint8_t *pal);
void getrgb(uint8_t index, uint8_t *pal);
void fade_out(uint8_t first, uint8_t last, int16_t time, const uint8_t *pal);
void fade_out1(uint8_t first, uint8_t last, int16_t time, uint8_t *pal);
void fade_in(uint8_t first, uint8_t last, int16_t time, const uint8_t *pal);
void fade_in1(uint8_t first, uint8_t last, int16_t time, const uint8_t *pal);
void cambia_brillo_monitor(uint8_t *pal);

// ---- Blitters (clipped to the frame; index 0 transparent but in put_block) ---
void put_block0(int16_t x, int16_t y, const Block *b);
void put_block(int16_t x, int16_t y, const Block *b);
void put_block0_anti(int16_t x, int16_t y, const Block *b);

// ---- Primitives ------------------------------------------------------------
void putpixel(int16_t x, int16_t y, uint8_t colour);
void putpixel_trans(int16_t x, int16_t y, uint8_t colour);
void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
void line_per_trans(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
void cuadrado(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t fill, uint8_t light,
              uint8_t dark);
void cuadrado_simple(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t light, uint8_t dark);
void elipse_normal(int16_t cx, int16_t cy, int16_t rx, int16_t ry, uint8_t colour);
void Set4Pixels_normal(int16_t dx, int16_t dy, int16_t cx, int16_t cy, int16_t unused,
                       uint8_t colour);
