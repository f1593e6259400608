// The yardstick for start-up: a Qt Widgets program that shows one empty
// window of the main window's size and does nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(648, 535);
    window.show();
    return application.exec();
}
