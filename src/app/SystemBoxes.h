#pragma once

class QString;
class QWidget;

// The program's own message boxes: a single button "Yes".
// Caption "Error", error sign: the start-up failure.
void showErrorBox(QWidget *parent, const QString &text);
// Caption "Confirm", question sign: the restart after a COM change.
void showConfirmBox(QWidget *parent, const QString &text);
