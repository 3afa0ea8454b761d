// The mouse over the platform's pointer.
#include "runtime/raton.h"

#include "platform/platform.h"
#include "runtime/entrada.h"

int16_t m_init() {
    return plat::mouse_present() ? int16_t(-1) : int16_t(0);
}

int16_t m_getpos(int16_t *x, int16_t *y) {
    uint16_t buttons;
    Entrada->mouse_state(x, y, &buttons);
    return int16_t(buttons);
}

void ms_define_window(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    plat::mouse_set_range_x(x1, x2);
    plat::mouse_set_range_y(y1, y2);
}

void m_espera(int16_t, int16_t espera) {
    if (!espera) return;
    int16_t x, y;
    while (m_getpos(&x, &y) != 0) plat::delay_ms(1);
}

uint8_t GestionaRaton(int16_t *x, int16_t *y) {
    // the screen's centre; the width and height of the mode are the frame's
    int16_t cx = int16_t(plat::video_width() / 2), cy = int16_t(plat::video_height() / 2);
    int16_t px, py;
    int16_t buttons = m_getpos(&px, &py);
    uint8_t bits = 0;
    // Only exact values count: both buttons together (3) set neither bit.
    if (buttons == 1) bits |= 0x10;
    if (buttons == 2) bits |= 0x20;
    // At 320x200 the centre is 160,100, so px=150 sets 0x04 and py=100 sets no vertical bit.
    if (px < cx) bits |= 0x04;
    if (px > cx) bits |= 0x08;
    if (py < cy) bits |= 0x01;
    if (py > cy) bits |= 0x02;
    *x = px;
    *y = py;
    // Putting the pointer back at the centre makes the next call's offset the movement since this
    // one.
    Entrada->mouse_set_position(cx, cy);
    return bits;
}
