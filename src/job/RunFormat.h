#pragma once

#include "devlink/DevModeLib.h"

class TThreadFmt;

// Connects the job's handset in META mode, runs the system-file pass and,
// when the scheme asks for it, the custom pass, and disconnects. True when
// the handset was connected and every pass that ran succeeded; whether the
// job was abandoned meanwhile is the thread body's to weigh.
bool RunFormat(TThreadFmt &job);

// The request DevConnectMeta gets from this job.
ConnectRequest connectRequest(const TThreadFmt &job);
