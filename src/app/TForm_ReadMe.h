#pragma once

#include <QDialog>

#include <cstddef>
#include <string>

class QPlainTextEdit;

// Shows readme.txt from the start directory, read anew at each opening.
class TForm_ReadMe : public QDialog
{
public:
    // The most text the memo takes, counted in characters after every line
    // end has become a carriage return plus line feed. Far more than a readme
    // needs, and small enough that even one unbroken line is wrapped in
    // about a second rather than minutes.
    static constexpr size_t kMemoCapacity = 64 * 1024;

    TForm_ReadMe(QWidget *owner, std::string startDirectory);

    QPlainTextEdit *Memo_ReadMe;

    // Replaces the memo's text with readme.txt. Throws Exception "Cannot open
    // file <path>" or "Text exceeds memo capacity", leaving the memo empty.
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    std::string m_startDirectory;
};
