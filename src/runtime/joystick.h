// Joysticks on the game port, read by counting the axis timers.
#pragma once

#include <cstdint>

// Calibration: axis counts at the extremes and at the centre.
extern int32_t JOY_MAXUP;
extern int32_t JOY_MAXDOWN;
extern int32_t JOY_MAXLEFT;
extern int32_t JOY_MAXRIGHT;
extern int32_t JOY_CENTROX;
extern int32_t JOY_CENTROY;
// Last reading relative to the centre.
extern int16_t JOYX;
extern int16_t JOYY;

// One reading of stick 1 or 2; returns input bits (01h up, 02h down, 04h left,
// 08h right, 10h first button, 20h second button).
uint8_t GestionaJoystick(int16_t stick);
// Interactive calibration of stick 1 on the text console; returns 1.
int16_t CentraJoystick();
