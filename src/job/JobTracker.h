#pragma once

#include <QList>
#include <QMutex>
#include <QObject>

#include <atomic>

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
    // One way, for the rest of the process: no job is added any more, then
    // every running job gives up as abandonAll() makes it.
    void shutDown();
    bool isShutDown() const { return m_shutDown.load(); }
    // Takes jobs again after a shut-down, once none runs: for a test program
    // that plays several runs of the tool in one process.
    void reopen();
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
    enum class Added { Yes, FixtureBusy, ShutDown };
    Added add(TThreadFmt *job);
    void remove(TThreadFmt *job);

    mutable QMutex m_mutex;
    QList<TThreadFmt *> m_running;
    // Set under m_mutex, which add() holds; read without it by whoever only asks.
    std::atomic<bool> m_shutDown{false};
};
