/*
 * Shows an exception's message in a modal critical box titled with the application's name.
 */
#include "widgets/ErrorDisplay.h"

#include <QApplication>
#include <QMessageBox>

void showException(QWidget *parent, const std::exception &error)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(),
                    QString::fromLocal8Bit(error.what()), QMessageBox::Ok, parent);
    box.exec();
}
