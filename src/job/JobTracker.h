#pragma once

#include <QList>
#include <QMutex>
#include <QObject>

class TThreadFmt;

// The process's running format jobs, from a job's creation until its thread
// body ends. Lets the station refuse a second job for a busy fixture and lets
// the close sequence wind every job down.
class JobTracker : public QObject
{
    Q_OBJECT

public:
    static JobTracker &instance();

    bool anyRunning() const;
    bool isRunning(int fixtureIndex) const;
    // Every running job gives up: a pending connect through the stop value, a
    // running pass at its next library call or pause.
    void abandonAll();
    // Runs a local event loop (the caller's thread keeps serving its events)
    // until no job runs.
    void waitAll();

signals:
    // Emitted on the thread of the job that ended last, after it left the
    // table; connect with an automatic or queued connection.
    void allFinished();

private:
    friend class TThreadFmt;
    JobTracker() = default;
    // False when a job for the same fixture is already running.
    bool add(TThreadFmt *job);
    void remove(TThreadFmt *job);

    mutable QMutex m_mutex;
    QList<TThreadFmt *> m_running;
};
