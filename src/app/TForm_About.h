#pragma once

#include <QDialog>

#include <string>

class QFrame;
class QLabel;
class PictureBox;

// The About box: the logo, the maker's and the tool's names, and the caption
// text with the version. It stays on top and is centred on its owner.
class TForm_About : public QDialog
{
public:
    TForm_About(QWidget *owner, std::string captionText);

    QFrame *Panel1;
    PictureBox *Image1;
    QLabel *StaticText1;
    QLabel *Label2;
    QFrame *Panel2;
    QLabel *Label3;

    // Shows the caption text in the bottom band.
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::string m_captionText;
};
