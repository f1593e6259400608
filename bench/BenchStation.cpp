/*
 * Sets up a two-fixture station for the bench: two station windows in an MDI area, each bound to a
 * row of the process-wide fixture table with its device handle acquired and initialised. All of
 * this happens while the current directory is a temporary folder. runJobs presses Start on the
 * chosen fixtures and blocks in TThreadFmt::waitAll until their jobs end. The destructor abandons
 * and waits for jobs before it releases handles and restores the directory.
 */
#include "BenchStation.h"

#include "devlink/DevLink.h"
#include "job/FixtureTable.h"
#include "job/TThreadFmt.h"
#include "station/TForm_Child.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

#include <stdexcept>

BenchStation::BenchStation()
    : m_previousDir(QDir::currentPath())
{
    // The temporary folder must be current before any window or handle exists, so a failure here
    // throws before anything needs releasing.
    if (!m_dir.isValid() || !QDir::setCurrent(m_dir.path()))
        throw std::runtime_error("no temporary station folder");
    const DevApi &api = linkedDevApi();
    FixtureRow *rows = fixtureTable();
    const char *const names[2] = {"Fix1", "Fix2"};
    for (int i = 0; i < 2; ++i) {
        auto *window = new TForm_Child(&m_area, QString::fromLatin1(names[i]));
        m_area.addSubWindow(window, Qt::FramelessWindowHint);
        window->setGeometry(i * 317, 0, 316, 412);
        window->show();
        m_stations[size_t(i)] = window;
        FixtureRow &row = rows[i];
        row.station = window;
        row.enabled = true;
        // Fixture 0 gets COM3 and fixture 1 gets COM4, the ports fillHandset lays handsets out
        // under.
        row.comPort = comPort(i);
        // What Select does for an enabled fixture.
        if (api.DevAcquireHandle(&row.deviceHandle) != 0 || api.DevInit(row.deviceHandle, 0) != 0)
            throw std::runtime_error("the device-mode library refused a handle");
        window->BitBtn_Start->setEnabled(true);
    }
    m_area.resize(640, 420);
    m_area.show();
}

BenchStation::~BenchStation()
{
    // Jobs are stopped and waited for first, so handles are released only after their jobs have
    // ended.
    TThreadFmt::abandonAll();
    TThreadFmt::waitAll();
    FixtureRow *rows = fixtureTable();
    for (int i = 0; i < 2; ++i) {
        // The table's pointer is cleared because the windows go away with m_area once this
        // destructor returns.
        rows[i].station = nullptr;
        linkedDevApi().DevReleaseHandle(&rows[i].deviceHandle);
    }
    QDir::setCurrent(m_previousDir);
}

std::filesystem::path BenchStation::folder() const
{
    return std::filesystem::path(m_dir.path().toStdString());
}

double BenchStation::runJobs(std::initializer_list<int> fixtures)
{
    QElapsedTimer clock;
    clock.start();
    for (int f : fixtures)
        station(f)->BitBtn_StartClick();
    // The last job's end notice is queued behind its caption change, so every
    // caption has landed when this returns.
    TThreadFmt::waitAll();
    // The time covers the presses and the whole wait, so event handling for both jobs is included.
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    for (int f : fixtures) {
        if (station(f)->BitBtn_Start->text() != QLatin1String("Start"))
            throw std::runtime_error("a caption did not come back to Start");
    }
    return seconds;
}

QString BenchStation::verdict(int fixtureIndex) const
{
    return station(fixtureIndex)->Panel_Msg->text();
}
