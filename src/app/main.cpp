#include "app/RunProgram.h"
#include "devlink/DevLink.h"
#include "widgets/ErrorDisplay.h"

#include <QApplication>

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
    return runProgram(linkedDevApi());
}
