/*
 * Shows the program's two modal message boxes through one helper, which builds a box with a single
 * Yes button and the given icon and caption, and blocks until it is dismissed.
 */
#include "app/SystemBoxes.h"

#include <QMessageBox>

namespace {

void showYesBox(QWidget *parent, QMessageBox::Icon icon, const char *caption, const QString &text)
{
    QMessageBox box(icon, QString::fromLatin1(caption), text, QMessageBox::Yes, parent);
    box.setObjectName(QString::fromLatin1(caption));
    box.exec();
}

} // namespace

void showErrorBox(QWidget *parent, const QString &text)
{
    showYesBox(parent, QMessageBox::Critical, "Error", text);
}

void showConfirmBox(QWidget *parent, const QString &text)
{
    showYesBox(parent, QMessageBox::Question, "Confirm", text);
}
