#include "app/RunProgram.h"

#include "app/TForm_Main.h"
#include "job/TThreadFmt.h"
#include "widgets/ErrorDisplay.h"

#include <QApplication>

int runProgram(const DevApi &api)
{
    try {
        TForm_Main form(api);
        form.show();
        QApplication::exec();
        // However the loop ended, no job starts any more and none outlives
        // the windows and handles it works with.
        TThreadFmt::shutDown();
        TThreadFmt::waitAll();
    } catch (const std::exception &error) {
        showException(nullptr, error);
    }
    return 0;
}
