#include "job/JobTracker.h"

#include "job/TThreadFmt.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMutexLocker>
#include <QThread>

JobTracker &JobTracker::instance()
{
    static JobTracker *tracker = [] {
        auto *t = new JobTracker;
        // Its queued signals are served by the main thread's event loop,
        // whichever thread asked first.
        if (QCoreApplication::instance())
            t->moveToThread(QCoreApplication::instance()->thread());
        return t;
    }();
    return *tracker;
}

bool JobTracker::anyRunning() const
{
    QMutexLocker lock(&m_mutex);
    return !m_running.isEmpty();
}

bool JobTracker::isRunning(int fixtureIndex) const
{
    QMutexLocker lock(&m_mutex);
    for (const TThreadFmt *job : m_running) {
        if (job->fixtureIndex() == fixtureIndex)
            return true;
    }
    return false;
}

void JobTracker::shutDown()
{
    {
        // Under the lock that add() holds: every job is either in the table
        // now, and abandoned below, or will be refused.
        QMutexLocker lock(&m_mutex);
        m_shutDown.store(true);
    }
    abandonAll();
}

void JobTracker::reopen()
{
    QMutexLocker lock(&m_mutex);
    if (m_running.isEmpty())
        m_shutDown.store(false);
}

void JobTracker::abandonAll()
{
    // A job leaves the table before its object can go, so every pointer
    // here is alive while the lock is held.
    QMutexLocker lock(&m_mutex);
    for (TThreadFmt *job : m_running)
        job->abandon();
}

void JobTracker::waitAll()
{
    QEventLoop loop;
    connect(this, &JobTracker::allFinished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    // Asked after connecting, so a job ending in between still quits the loop.
    while (anyRunning())
        loop.exec();
}

JobTracker::Added JobTracker::add(TThreadFmt *job)
{
    QMutexLocker lock(&m_mutex);
    if (m_shutDown.load())
        return Added::ShutDown;
    for (const TThreadFmt *other : m_running) {
        if (other->fixtureIndex() == job->fixtureIndex())
            return Added::FixtureBusy;
    }
    m_running.append(job);
    return Added::Yes;
}

void JobTracker::remove(TThreadFmt *job)
{
    bool last = false;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_running.removeOne(job))
            return;
        last = m_running.isEmpty();
    }
    if (last)
        emit allFinished();
}
