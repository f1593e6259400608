#include "app/TForm_Main.h"
#include "devlink/DevLink.h"
#include "job/TThreadFmt.h"
#include "widgets/ErrorDisplay.h"

#include <QApplication>
#include <QTimer>

// The application object: an exception that escapes any handler is shown by
// the general error display, and the program goes on.
class TApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception &error) {
            showException(activeWindow(), error);
        }
        return false;
    }
};

int main(int argc, char **argv)
{
    TApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Brisklon2"));
    try {
        TForm_Main form(linkedDevApi());
        form.show();
        if (!form.schemeListRead())
            QTimer::singleShot(0, &application, &QApplication::quit);
        application.exec();
        // However the loop ended, no job may outlive the windows and handles
        // it works with.
        TThreadFmt::abandonAll();
        TThreadFmt::waitAll();
    } catch (const std::exception &error) {
        showException(nullptr, error);
    }
    return 0;
}
