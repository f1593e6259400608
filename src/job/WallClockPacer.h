#pragma once

#include "job/Pacer.h"

// Real pauses, cut short when the job is abandoned.
class WallClockPacer : public Pacer
{
public:
    void pause(int ms, AbandonFlag &abandon) override;
};
