// The stand-in for DOS and the PC hardware. Game, graphics and runtime code reach
// the screen, keyboard, mouse, game port, timer, text console and file names only
// through these calls; only this layer sees SDL.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/scaling.h"

namespace plat {

// ---- Exits ---------------------------------------------------------------
// Hooks run (last registered first) before any exit through the layer, e.g. to
// close the audio output.
void register_exit_hook(void (*hook)());
// Runs the hooks, closes the window, flushes stdout and ends the process.
[[noreturn]] void exit_program(int status);
// Back to "text mode": the window (graphics or console) is closed; the terminal
// stays usable. Harmless when nothing is open.
void close_display();
// Called when the user closes the window; with none set the program ends as with
// F12 (exit_program(255)).
void set_quit_handler(void (*fn)());
void (*current_quit_handler())(); // the one in place, or null

// ---- Emulated VGA --------------------------------------------------------
// Sets a graphics mode: video memory becomes width*height bytes, all 0, and the
// window (opened on first use) shows it through the DAC.
void set_video_mode(int width, int height);
int video_width();
int video_height();
uint8_t *video_memory();
// Writers of video memory call this so the window is redrawn at the next pump.
void video_changed();
// DAC entries, components 0-63. A change is shown without a new presentation.
void set_dac(int index, uint8_t r, uint8_t g, uint8_t b);
void get_dac(int index, uint8_t *r, uint8_t *g, uint8_t *b);
// How the picture fills the window (smooth by default).
void set_scaling(Scaling s);
Scaling scaling();
// Presentation waits for the display's refresh where the renderer offers it:
// wanted by the player (on by default), and allowed unless the programs run unpaced.
void set_vsync(bool on);
bool vsync();
void allow_vsync(bool on);
// Waits for the next tick of the virtual 70 Hz retrace (pumps events).
void wait_retrace();

// ---- Window conveniences ------------------------------------------------
// The pointer steers the game: capture it while the window has focus, the game
// is not paused and graphics are shown. Off by default.
void capture_pointer(bool on);
// A paused game: the title says so, the picture shown is dimmed with "PAUSA" in
// the middle, and the pointer goes back to the desktop.
void set_paused(bool on);
// A small "DEMO" label over the picture shown (never in video memory).
void show_demo_label(bool on);
// The folder where screenshots and the port's own files go (default: the
// current folder).
void set_files_dir(const std::string &dir);
const std::string &files_dir();

// ---- Events and time -----------------------------------------------------
// Handles pending window/input events and redraws when video memory or the DAC
// changed. Every waiting loop of the programs goes through here.
void pump();
// A key's state stays with the program for a frame, or 30 ms where no frame is
// shown. An unpaced run (-norealtime) counts the latter in pumps instead, so
// that a slow frame on a busy machine never changes what the next one sees.
void set_unpaced(bool on);
void delay_ms(uint32_t ms); // sleeps in short slices, pumping
// Keys, mouse buttons and joystick or controller buttons pressed so far: a
// change means the player did something.
uint32_t input_presses();
long clock_hundredths(); // hundredths of a second since start
uint32_t ticks_ms();     // milliseconds since start
double now_ms();         // the same clock, with the fraction of a millisecond

// ---- Frame pacing --------------------------------------------------------
// Frames shown one period apart. A frame drawn before its due time waits for it;
// one ready after it is shown at once and the schedule starts again from that
// moment, so a stall never brings a burst of catch-up frames.
class FrameSchedule {
  public:
    FrameSchedule(double period_ms, double start_ms) : period_(period_ms), next_(start_ms) {}
    // When the frame that is ready at `ready` is to be shown; the schedule then
    // moves on by one period.
    double due(double ready);

  private:
    double period_;
    double next_; // due time of the next frame
};
void wait_until_ms(double due);           // pumps while it waits
void pace_frame(FrameSchedule &schedule); // waits until the frame drawn is due

// ---- Keyboard (int 9) ----------------------------------------------------
// Receives set-1 bytes as the controller port would deliver them: E0h before an
// extended key, bit 7 set on release. Called from pump() on the main thread.
void set_keyboard_handler(void (*handler)(uint8_t byte));
void (*keyboard_handler())(uint8_t byte); // the one in place, or null

// ---- Mouse (int 33h) -----------------------------------------------------
bool mouse_present();
// Position in screen pixels and button bits (1 left, 2 right, 4 middle).
void mouse_state(int16_t *x, int16_t *y, uint16_t *buttons);
void mouse_set_position(int16_t x, int16_t y);
void mouse_set_range_x(int16_t min, int16_t max);
void mouse_set_range_y(int16_t min, int16_t max);

// ---- Game port 201h ------------------------------------------------------
// A write starts the four axis timers; each read returns bits 0-3 (timers still
// running: stick 1 x, y, stick 2 x, y) and bits 4-7 (buttons, 0 = pressed). Axis
// counts come from the SDL joysticks by a stable linear map; without a device the
// timers read 0 at once and the buttons 1.
void gameport_write();
uint8_t gameport_read();

// ---- Periodic tick (int 1Ch) ---------------------------------------------
// Calls fn about hz times a second on a thread of its own until stop_tick().
void start_tick(void (*fn)(), double hz);
void stop_tick();

// ---- DOS file names ------------------------------------------------------
// ".\MENUS\start.pcx" -> "./MENUS/start.pcx", each component matched without
// regard to case against what exists; missing components keep their spelling.
// A relative name is taken from the installed data folder when there is one.
std::string dos_path(const char *name);
FILE *dos_fopen(const char *name, const char *mode);

// ---- Fonts drawn by this project -----------------------------------------
extern const uint8_t font8x8[128][8];   // codes 0-127, bit 7 leftmost
extern const uint8_t font8x16[256][16]; // code page 437, for the text console

// ---- Emulated 80x25 colour text console ----------------------------------
// Coordinates are 1-based as in the console library the programs were written for.
void con_open(); // shows the text screen
void con_window(int left, int top, int right, int bottom);
void con_gotoxy(int x, int y); // relative to the window
int con_wherex();
int con_wherey();
void con_textcolor(int colour);
void con_textbackground(int colour);
void con_clrscr(); // clears the window
void con_clreol();
void con_setcursortype(int type); // 0 none, 1 solid, 2 normal
void con_puts(const char *text);  // writes at the position, advancing
int con_getch();                  // 0 then scan code for extended keys
bool con_kbhit();
// Character and attribute at a screen cell (1-based), for tests and screenshots.
uint16_t con_cell(int x, int y);

} // namespace plat
