#pragma once

class AbandonFlag;

// The pauses of the clean-up passes. The station waits on the wall clock;
// tests record the pauses instead of sleeping through them.
class Pacer
{
public:
    virtual ~Pacer() = default;
    // Pauses ms milliseconds; returns early once `abandon` is raised.
    virtual void pause(int ms, AbandonFlag &abandon) = 0;
};
