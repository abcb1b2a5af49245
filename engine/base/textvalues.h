#pragma once
// Scaling shared by the text helpers of the device.

// Windows MulDiv: a * b / c rounded half away from zero; -1 when c is 0.
int MulDivRounded(int a, int b, int c);
