// Display profile, mode switch, presenters and background copiers.
#include "graph/graph.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"

// The defaults are the 640x480 non-interlaced profile, so the globals agree with each other before
// gestiona_modo_video runs.
int16_t MODO = MODO_640x480;
int16_t XMAX = 640;
int16_t YMAX = 480;
// 512 + 128 = 640. In 13h, 8 and 6 give 256 + 64 = 320.
int16_t _MUL1_ = 9;
int16_t _MUL2_ = 7;
int16_t MAX_MENU = 0;
uint8_t VELOCIDAD_SCROLL = 2;

uint8_t INTERLACE = 0;
uint8_t ANTIALIASING = 0;

Block *virtual_ = nullptr;
uint8_t *abuf = nullptr;

uint8_t *_VesaInfo = nullptr;
uint8_t *_ModeInfo = nullptr;
int32_t ActualBank = 0;

void (*PutFondo)(int16_t, Block *) = PutFondo640x480;
void (*copy_screen)(Block *) = copy_screen_640x480;
void (*PutSprite)(int16_t, int16_t, const Block *) = put_block0;
Block *(*loadpcx_modos)(const char *, uint8_t *) = loadpcx;

// INTERLACE and ANTIALIASING are read here, so they must be set before the call. A MODO other than
// the two modes returns early and changes nothing, not even PutSprite.
void gestiona_modo_video() {
    if (MODO == MODO_320x200) {
        XMAX = 320;
        YMAX = 200;
        _MUL1_ = 8;
        _MUL2_ = 6;
        MAX_MENU = 0;
        VELOCIDAD_SCROLL = 1;
        PutFondo = PutFondo320x200;
        copy_screen = copy_screen_320x200;
        loadpcx_modos = loadpcx_320x200;
    } else if (MODO == MODO_640x480) {
        XMAX = 640;
        YMAX = 480;
        _MUL1_ = 9;
        _MUL2_ = 7;
        MAX_MENU = 0;
        VELOCIDAD_SCROLL = 2;
        PutFondo = INTERLACE ? PutFondo640x480Interlace : PutFondo640x480;
        copy_screen = INTERLACE ? copy_screen_640x480_Interlace : copy_screen_640x480;
        loadpcx_modos = loadpcx;
    } else {
        return;
    }
    PutSprite = ANTIALIASING ? put_block0_anti : put_block0;
}

// ---- VESA information ------------------------------------------------------
// There is no video BIOS: the blocks are synthetic VBE 2.0 blocks describing the
// two modes the emulated VGA offers.
static uint8_t vesa_info[512];
static uint8_t mode_info[256];

// Stores v little-endian, as the VBE blocks hold their words.
static void pon16(uint8_t *p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

static bool medidas_modo(int16_t mode, int *w, int *h) {
    if (mode == MODO_320x200) {
        *w = 320;
        *h = 200;
    } else if (mode == MODO_640x480) {
        *w = 640;
        *h = 480;
    } else {
        return false;
    }
    return true;
}

// Rebuilds the same static block on every call: signature, version 2.0, and 16 blocks of 64 KB.
uint8_t *GetVesaInfo() {
    std::memset(vesa_info, 0, sizeof vesa_info);
    std::memcpy(vesa_info, "VESA", 4);
    pon16(vesa_info + 4, 0x0200); // version
    pon16(vesa_info + 18, 16);    // total memory in 64 KB blocks (1 MB)
    return vesa_info;
}

// Null for any mode but the two. Every call overwrites the one static block, so earlier returned
// pointers see the new contents.
uint8_t *GetModeInfo(int16_t mode) {
    int w, h;
    if (!medidas_modo(mode, &w, &h)) return nullptr;
    std::memset(mode_info, 0, sizeof mode_info);
    pon16(mode_info + 0, 0x009B); // supported, colour, graphics
    mode_info[2] = 0x07;          // window A readable and writable
    pon16(mode_info + 4, 64);     // window granularity, KB
    pon16(mode_info + 6, 64);     // window size, KB
    pon16(mode_info + 8, 0xA000); // window A segment
    // Bytes per scan line equal the width, with one byte per pixel and no padding. Width and
    // height follow at 18 and 20.
    pon16(mode_info + 16, uint16_t(w));
    pon16(mode_info + 18, uint16_t(w));
    pon16(mode_info + 20, uint16_t(h));
    mode_info[22] = 8; // character cell
    mode_info[23] = 16;
    mode_info[24] = 1; // planes
    mode_info[25] = 8; // bits per pixel
    mode_info[27] = 4; // packed pixel
    return mode_info;
}

int SET_VESA() {
    _VesaInfo = GetVesaInfo();
    int w, h;
    const bool soportado = medidas_modo(MODO, &w, &h);
    if (soportado) plat::set_video_mode(w, h);
    // abuf is pointed at video memory even when the mode is unsupported. _ModeInfo then keeps its
    // earlier value.
    abuf = plat::video_memory();
    if (!soportado) return 0;
    _ModeInfo = GetModeInfo(MODO);
    return 1;
}

// ---- Presenters ------------------------------------------------------------
// Video memory is taken as rows of XMAX bytes; copies never go past the end of
// the frame block or of video memory.
static size_t bytes_bloque(const Block *b) {
    return size_t(b->width) * b->height;
}

static void presenta(Block *frame, size_t bytes) {
    uint8_t *vram = plat::video_memory();
    if (!vram || !frame) return;
    size_t tam = size_t(plat::video_width()) * size_t(plat::video_height());
    // The copy is limited by the requested size, the window's pixel count and the block's own
    // size. For example, a 320x100 block presented in 320x200 copies 32000 bytes.
    bytes = std::min({bytes, tam, bytes_bloque(frame)});
    std::memcpy(vram, block_pixels(frame), bytes);
    plat::video_changed();
    plat::pump();
}

void copy_screen_320x200(Block *frame) {
    presenta(frame, 64000);
}

void copy_screen_640x480(Block *frame) {
    presenta(frame, 307200);
    // 307200 bytes span banks 0 to 4 of 64 KB, so 4 is the last one.
    ActualBank = 4;
}

void copy_screen_640x480_Interlace(Block *frame) {
    uint8_t *vram = plat::video_memory();
    if (!vram || !frame || XMAX <= 0) return;
    const size_t ancho = size_t(XMAX);
    const size_t tam = size_t(plat::video_width()) * size_t(plat::video_height());
    const size_t fuente = bytes_bloque(frame);
    const uint8_t *src = block_pixels(frame);
    for (size_t y = 0; y < size_t(YMAX); y += 2) {
        size_t ini = y * ancho;
        // Stops at the first even row that starts beyond video memory or the frame block. n trims
        // a partial last row.
        if (ini >= tam || ini >= fuente) break;
        size_t n = std::min({ancho, tam - ini, fuente - ini});
        std::memcpy(vram + ini, src + ini, n);
    }
    // The last byte's 64 KB bank. For example, (480 x 640 - 1) / 65536 = 4.
    ActualBank = int32_t((size_t(YMAX) * ancho - 1) / 65536);
    plat::video_changed();
    plat::pump();
}

// ---- Background copiers ----------------------------------------------------
// Rows of the background that do not exist (a caller's PosMapa out of range)
// are not copied: the frame keeps what it had there.
static void copia_fila(int16_t PosMapa, Block *fondo, int fila_fondo, int fila_frame) {
    // Copies the narrower of the frame width and the background width. If the background is
    // narrower, the rest of the frame row keeps its old pixels. The destination offset uses the
    // shifts, which equal fila_frame x XMAX.
    int fila = PosMapa + fila_fondo;
    if (fila < 0 || fila >= fondo->height) return;
    size_t n = std::min<size_t>(size_t(XMAX), fondo->width);
    std::memcpy(abuf + (size_t(fila_frame) << _MUL1_) + (size_t(fila_frame) << _MUL2_),
                block_pixels(fondo) + size_t(fila) * fondo->width, n);
}

static void fondo_completo(int16_t PosMapa, Block *fondo) {
    if (!abuf || !fondo) return;
    // A background exactly XMAX wide with the whole window inside it is copied in one memcpy. For
    // example, with a height of 2000 and YMAX 480, PosMapa runs 0 to 1520.
    if (fondo->width == XMAX && PosMapa >= 0 && PosMapa + YMAX <= fondo->height) {
        std::memcpy(abuf, block_pixels(fondo) + size_t(PosMapa) * XMAX,
                    size_t(XMAX) * size_t(YMAX));
        return;
    }
    for (int y = 0; y < YMAX; y++) copia_fila(PosMapa, fondo, y, y);
}

void PutFondo320x200(int16_t PosMapa, Block *fondo) {
    fondo_completo(PosMapa, fondo);
}
void PutFondo640x480(int16_t PosMapa, Block *fondo) {
    fondo_completo(PosMapa, fondo);
}

void PutFondo640x480Interlace(int16_t PosMapa, Block *fondo) {
    if (!abuf || !fondo) return;
    // Only the even rows, matching the interlaced presenter. Odd frame rows keep earlier contents.
    for (int k = 0; k < YMAX / 2; k++) copia_fila(PosMapa, fondo, 2 * k, 2 * k);
}

void wait_retrace() {
    plat::wait_retrace();
}

void vgatext() {
    plat::close_display();
}
