#pragma once

#include <QString>
#include <QStringList>
#include <QTimer>

// Answers the message boxes a handler opens while a test drives it: each box
// is noted (caption, text, buttons) and then closed with its first button, so
// the handler runs on as it would after the operator's click.
class ModalBoxCatcher : public QObject
{
public:
    struct Box
    {
        QString caption;
        QString text;
        QStringList buttons;
        int icon = 0;
    };

    ModalBoxCatcher();

    const QList<Box> &boxes() const { return m_boxes; }

private:
    void poll();

    QTimer m_timer;
    QList<Box> m_boxes;
};
