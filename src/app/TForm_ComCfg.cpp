#include "app/TForm_ComCfg.h"

#include "app/ComboInteger.h"
#include "config/Config.h"
#include "job/FixtureTable.h"
#include "platform/SerialCommView.h"
#include "widgets/ErrorDisplay.h"
#include "widgets/Fonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Outer size 203 by 168 at 429, 273, less the standard sizeable frame.
constexpr int kClientWidth = 195;
constexpr int kClientHeight = 141;
constexpr int kLeft = 429;
constexpr int kTop = 273;

QComboBox *portCombo(QWidget *parent, int left, int top)
{
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    // A typed number is a choice for this opening, not a new list entry.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setGeometry(left, top, 57, combo->sizeHint().height());
    return combo;
}

std::string comboText(const QComboBox *combo)
{
    return combo->currentText().toLocal8Bit().toStdString();
}

} // namespace

TForm_ComCfg::TForm_ComCfg(QWidget *owner, std::string startDirectory,
                           const SerialCommView &serialComm)
    : QDialog(owner)
    , m_startDirectory(std::move(startDirectory))
    , m_serialComm(serialComm)
{
    setWindowTitle(QStringLiteral("COM Config"));
    setFont(stationFont("MS Sans Serif", 11, false));
    resize(kClientWidth, kClientHeight);
    move(kLeft, kTop);

    StaticText3 = new QLabel(QStringLiteral("Fixture 1"), this);
    StaticText3->setGeometry(8, 16, 44, 17);
    CheckBox_EnCom1 = new QCheckBox(QStringLiteral("COM"), this);
    CheckBox_EnCom1->setGeometry(64, 16, 57, 17);
    ComboBox_Com1 = portCombo(this, 120, 15);
    StaticText4 = new QLabel(QStringLiteral("Fixture 2"), this);
    StaticText4->setGeometry(8, 64, 44, 17);
    CheckBox_EnCom2 = new QCheckBox(QStringLiteral("COM"), this);
    CheckBox_EnCom2->setGeometry(64, 64, 57, 17);
    ComboBox_Com2 = portCombo(this, 120, 62);
    BitBtn_CfgOK = new QPushButton(QStringLiteral("OK"), this);
    BitBtn_CfgOK->setGeometry(16, 104, 75, 25);
    BitBtn_CfgOK->setDefault(true);
    BitBtn_CfgCan = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn_CfgCan->setGeometry(104, 104, 75, 25);

    // The static texts hold their places between the combo boxes and the check
    // boxes in the designed order, but never take the focus.
    QWidget *const order[] = {ComboBox_Com1, ComboBox_Com2, CheckBox_EnCom1, CheckBox_EnCom2,
                              BitBtn_CfgOK, BitBtn_CfgCan};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(BitBtn_CfgOK, &QPushButton::clicked, this, &TForm_ComCfg::BitBtn_CfgOKClick);
    connect(BitBtn_CfgCan, &QPushButton::clicked, this, &TForm_ComCfg::BitBtn_CfgCanClick);
}

void TForm_ComCfg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runHandler(this, [this] { FormShow(); });
}

void TForm_ComCfg::FormShow()
{
    const FixtureRow *rows = fixtureTable();
    QComboBox *const combos[kFixtureCount] = {ComboBox_Com1, ComboBox_Com2};
    QCheckBox *const checks[kFixtureCount] = {CheckBox_EnCom1, CheckBox_EnCom2};
    const std::vector<std::string> ports = ListSerialPorts();
    for (int i = 0; i < kFixtureCount; ++i) {
        // Shown again, the dialog lists the ports once, not twice.
        combos[i]->clear();
        for (const std::string &port : ports)
            combos[i]->addItem(QString::fromLocal8Bit(port));
        checks[i]->setChecked(rows[i].enabled);
        combos[i]->setEditText(QString::number(rows[i].comPort.load()));
    }
}

std::vector<std::string> TForm_ComCfg::ListSerialPorts() const
{
    std::vector<std::string> ports;
    for (const SerialPortEntry &entry : listSerialPorts(m_serialComm))
        ports.push_back(entry.data.size() > 3 ? entry.data.substr(3) : std::string());
    return ports;
}

void TForm_ComCfg::BitBtn_CfgOKClick()
{
    runHandler(this, [this] { storeSettings(); });
    accept();
}

void TForm_ComCfg::BitBtn_CfgCanClick()
{
    reject();
}

void TForm_ComCfg::storeSettings()
{
    // Each field is stored as soon as it is read: a bad second number leaves
    // both flags and the first number in the table, and cfg.ini untouched.
    FixtureRow *rows = fixtureTable();
    rows[0].enabled = CheckBox_EnCom1->isChecked();
    rows[1].enabled = CheckBox_EnCom2->isChecked();
    rows[0].comPort = comboInteger(comboText(ComboBox_Com1));
    rows[1].comPort = comboInteger(comboText(ComboBox_Com2));

    FixtureSettings settings;
    for (int i = 0; i < kFixtureCount; ++i) {
        settings.enabled[i] = rows[i].enabled;
        settings.comPort[i] = rows[i].comPort;
    }
    ProfileFile file(cfgPath(m_startDirectory));
    WriteFixtureSettings(file, settings);
}
