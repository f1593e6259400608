#pragma once

// Figure 4, the paint itself: the station's gauge (326 by 25, its fonts and
// colours) against a QProgressBar of the same size, each taken through the
// same number of whole-percent steps, each step one synchronous repaint.
struct GaugeFigures
{
    int paints = 0; // per widget and round
    double gaugeMicroseconds = 0; // per paint, median over rounds
    double barMicroseconds = 0;
    double ratio = 0; // median of the rounds' ratios
};

GaugeFigures measureGaugePaint(int rounds, int steps);
