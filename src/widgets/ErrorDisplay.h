#pragma once

#include <exception>

class QWidget;

// The application's general error display: an error box holding the
// exception's message. The program goes on afterwards.
void showException(QWidget *parent, const std::exception &error);

// Runs a handler body; an exception that escapes it abandons the rest of the
// handler and is shown by the general error display (Qt must never see it).
template <typename Body>
void runHandler(QWidget *parent, Body &&body)
{
    try {
        body();
    } catch (const std::exception &error) {
        showException(parent, error);
    }
}
