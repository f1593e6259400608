// The yardstick for start-up: a Qt Widgets program that shows one empty
// window of the main window's size and does nothing else. With --text the
// window holds one line of text, so that the font system starts too: the
// share of the tool's start-up that any window with text pays.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    // The main window's own area: its outer size less the frame the layout counts.
    window.resize(640, 505);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0)
        (new QLabel(QStringLiteral("Select Scheme"), &window))->move(8, 10);
    window.show();
    return application.exec();
}
