#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class SerialCommView;

// The modal dialog in which the operator chooses which fixtures are in use and
// on which COM port each sits. OK stores the choice in the fixture table and
// in cfg.ini; Cancel, Esc or the window frame change nothing.
class TForm_ComCfg : public QDialog
{
public:
    // `startDirectory` holds cfg.ini; `serialComm` is the serial-port key the
    // port list is read from, and must outlive the dialog.
    TForm_ComCfg(QWidget *owner, std::string startDirectory, const SerialCommView &serialComm);

    QLabel *StaticText3;
    QCheckBox *CheckBox_EnCom1;
    QComboBox *ComboBox_Com1;
    QLabel *StaticText4;
    QCheckBox *CheckBox_EnCom2;
    QComboBox *ComboBox_Com2;
    QPushButton *BitBtn_CfgOK;
    QPushButton *BitBtn_CfgCan;

    // Fills both port lists and shows the fixture table's current settings.
    void FormShow();
    // The ports of the values "\Device\Serial0" to "\Device\Serial19" in that
    // order, each without its first three characters ("COM3" -> "3").
    std::vector<std::string> ListSerialPorts() const;
    // Takes over the settings and writes cfg.ini; the dialog closes with the
    // OK result even when that fails, after the error box.
    void BitBtn_CfgOKClick();
    void BitBtn_CfgCanClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void storeSettings();

    std::string m_startDirectory;
    const SerialCommView &m_serialComm;
};
