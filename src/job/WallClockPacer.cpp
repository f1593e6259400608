/*
 * Pauses by waiting on the job's abandon flag, so raising it ends the pause early.
 */
#include "job/WallClockPacer.h"

#include "job/AbandonFlag.h"

void WallClockPacer::pause(int ms, AbandonFlag &abandon)
{
    abandon.waitFor(ms);
}
