/*
 * Exercises the COM configuration dialog against a fake serial-port view and a cfg.ini in a
 * temporary folder. It checks what the dialog lists, what OK and the ways of cancelling do to the
 * fixture rows and the file, and its layout. SetUp and resetState write cfg.ini and set the first
 * two fixtureTable() rows before any dialog is built, because the dialog reads both and the rows
 * keep what a dialog stores. runDialog runs the dialog modally and lets a callback act as the
 * operator, while m_boxes gathers the message boxes raised meanwhile.
 */
#include "app/TForm_ComCfg.h"

#include "ModalBoxCatcher.h"
#include "config/Config.h"
#include "job/FixtureTable.h"
#include "platform/SerialCommView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Answers the dialog's port lookups from a map: opened() reports keyPresent, and value() gives the
// stored text or nullopt for an unknown name. The map orders names as strings, so Serial11 comes
// before Serial2, and any number order in the lists is the dialog's doing.
class FakeSerialComm : public SerialCommView
{
public:
    bool opened() const override { return keyPresent; }
    std::optional<std::string> value(const std::string &name) const override
    {
        const auto found = values.find(name);
        return found == values.end() ? std::nullopt : std::optional(found->second);
    }

    bool keyPresent = true;
    std::map<std::string, std::string> values;
};

// Compared byte for byte against cfg.ini afterwards: equal when nothing was written, and a prefix
// of the file after a successful OK.
const char kCfg[] = "[comm]\r\nSelected=0\r\nselectlist=A\r\n[A]\r\nSysFPath=c:\\sys\r\n";

class ComCfgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        resetState();
        m_ports.values = {{"\\Device\\Serial0", "COM1"}, {"\\Device\\Serial2", "COM3"}};
    }

    // cfg.ini as written above; fixture 1 in use on COM3, fixture 2 not, on COM5.
    void resetState()
    {
        QFile file(m_dir.filePath("cfg.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kCfg);
        file.close();
        FixtureRow *rows = fixtureTable();
        rows[0].enabled = true;
        rows[0].comPort = 3;
        rows[1].enabled = false;
        rows[1].comPort = 5;
    }

    std::string directory() const { return m_dir.path().toLocal8Bit().toStdString(); }
    // A missing or unreadable file reads as empty, which never equals kCfg.
    QByteArray cfgText() const
    {
        QFile file(m_dir.filePath("cfg.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Runs the dialog modally; `operate` acts as the operator once it is up.
    int runDialog(const std::function<void(TForm_ComCfg &)> &operate)
    {
        TForm_ComCfg dialog(nullptr, directory(), m_ports);
        // A zero-delay timer fires only after exec has entered its event loop, so operate acts on
        // the running modal dialog; the result is exec's Accepted or Rejected.
        QTimer::singleShot(0, &dialog, [&] { operate(dialog); });
        return dialog.exec();
    }

    // Sets the edit texts directly, so a value need not be a listed port, and blanks or letters
    // arrive as typed.
    static void choose(TForm_ComCfg &dialog, bool enable1, const char *com1, bool enable2, const char *com2)
    {
        dialog.CheckBox_EnCom1->setChecked(enable1);
        dialog.ComboBox_Com1->setEditText(com1);
        dialog.CheckBox_EnCom2->setChecked(enable2);
        dialog.ComboBox_Com2->setEditText(com2);
    }

    static QStringList items(const QComboBox *combo)
    {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i)
            list << combo->itemText(i);
        return list;
    }

    QTemporaryDir m_dir;
    FakeSerialComm m_ports;
    ModalBoxCatcher m_boxes;
};

TEST_F(ComCfgTest, listsSerialValuesInNumberOrderSkippingGapsAndOtherNames)
{
    m_ports.values = {{"\\Device\\Serial0", "COM1"},   {"\\Device\\Serial2", "COM3"},
                      {"\\Device\\Serial3", ""},       {"\\Device\\Serial11", "COM12"},
                      {"\\Device\\Serial19", "USB5"},  {"\\Device\\Serial20", "COM21"},
                      {"\\Device\\USBSER000", "COM7"}, {"\\Device\\ttyUSB0", "/dev/ttyUSB0"}};
    TForm_ComCfg dialog(nullptr, directory(), m_ports);
    dialog.show();
    // Serial0, Serial2, Serial11 and Serial19 in number order, with COM12 showing as 12 and USB5
    // as 5; the empty Serial3, Serial20 holding COM21, and names not of the form Serial<n> are
    // left out.
    const QStringList expected{"1", "3", "12", "5"};
    EXPECT_EQ(items(dialog.ComboBox_Com1), expected);
    EXPECT_EQ(items(dialog.ComboBox_Com2), expected);
    // The current settings, the numbers shown even when not listed.
    EXPECT_TRUE(dialog.CheckBox_EnCom1->isChecked());
    EXPECT_FALSE(dialog.CheckBox_EnCom2->isChecked());
    // 3 and 5 come from the rows set by resetState; 5 shows even though no listed port gives it.
    EXPECT_EQ(dialog.ComboBox_Com1->currentText(), "3");
    EXPECT_EQ(dialog.ComboBox_Com2->currentText(), "5");
}

TEST_F(ComCfgTest, withoutTheKeyTheListsAreEmptyAndTheNumbersStillShow)
{
    // opened() is now false: nothing is listed, yet the rows' numbers still show in the editable
    // boxes.
    m_ports.keyPresent = false;
    TForm_ComCfg dialog(nullptr, directory(), m_ports);
    dialog.show();
    EXPECT_EQ(dialog.ComboBox_Com1->count(), 0);
    EXPECT_EQ(dialog.ComboBox_Com2->count(), 0);
    EXPECT_EQ(dialog.ComboBox_Com1->currentText(), "3");
    EXPECT_EQ(dialog.ComboBox_Com2->currentText(), "5");
    EXPECT_TRUE(dialog.ComboBox_Com1->isEditable());
}

TEST_F(ComCfgTest, everyOneOfTheTwentyProbedPortsIsListed)
{
    m_ports.values.clear();
    for (int n = 0; n < 20; ++n)
        m_ports.values["\\Device\\Serial" + std::to_string(n)] = "COM" + std::to_string(n + 1);
    TForm_ComCfg dialog(nullptr, directory(), m_ports);
    dialog.show();
    ASSERT_EQ(dialog.ComboBox_Com1->count(), 20);
    EXPECT_EQ(dialog.ComboBox_Com1->itemText(19), "20");
}

TEST_F(ComCfgTest, eachShowingListsThePortsOnce)
{
    // Show, hide and show again, on two dialogs in turn: the two ports appear once, not once per
    // showing.
    for (int opening = 0; opening < 2; ++opening) {
        TForm_ComCfg dialog(nullptr, directory(), m_ports);
        dialog.show();
        dialog.hide();
        dialog.show();
        EXPECT_EQ(items(dialog.ComboBox_Com1), QStringList({"1", "3"}));
        EXPECT_EQ(items(dialog.ComboBox_Com2), QStringList({"1", "3"}));
    }
}

TEST_F(ComCfgTest, okStoresTheSettingsAndWritesTheFixtureSectionsInOrder)
{
    const int result = runDialog([](TForm_ComCfg &dialog) {
        // Port 2 is disabled and typed with blanks around it; the expectations show it stored as
        // 1, with both flags stored as chosen.
        choose(dialog, true, "4", false, " 1 ");
        dialog.BitBtn_CfgOK->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
    const FixtureRow *rows = fixtureTable();
    EXPECT_TRUE(rows[0].enabled);
    EXPECT_EQ(rows[0].comPort, 4);
    EXPECT_FALSE(rows[1].enabled);
    EXPECT_EQ(rows[1].comPort, 1);

    const QByteArray text = cfgText();
    EXPECT_TRUE(text.startsWith(kCfg)) << text.toStdString(); // nothing else touched
    const char *const inOrder[] = {"[f1_setting]", "enable=1", "com=4", "[f2_setting]", "enable=0", "com=1"};
    // Each search starts where the previous piece was found, so the pieces must come in this
    // order; a missing one gives -1 and fails the assert.
    qsizetype from = 0;
    for (const char *piece : inOrder) {
        const qsizetype at = text.indexOf(piece, from);
        ASSERT_GE(at, from) << piece << " in " << text.toStdString();
        from = at;
    }
    ProfileFile file(m_dir.filePath("cfg.ini").toStdString());
    const FixtureSettings written = ReadFixtureSettings(file);
    EXPECT_EQ(written.enabled[0], true);
    EXPECT_EQ(written.enabled[1], false);
    EXPECT_EQ(written.comPort[0], 4);
    EXPECT_EQ(written.comPort[1], 1);
}

TEST_F(ComCfgTest, cancelEscapeAndTheFrameChangeNothing)
{
    // The Cancel button, close() as the window frame's close does, and reject(), which QDialog
    // runs for Escape; each one follows choose changing every control.
    const std::function<void(TForm_ComCfg &)> closers[] = {
        [](TForm_ComCfg &dialog) { dialog.BitBtn_CfgCan->click(); },
        [](TForm_ComCfg &dialog) { dialog.close(); },
        [](TForm_ComCfg &dialog) { dialog.reject(); },
    };
    for (const auto &close : closers) {
        const int result = runDialog([&](TForm_ComCfg &dialog) {
            choose(dialog, false, "8", true, "9");
            close(dialog);
        });
        EXPECT_EQ(result, QDialog::Rejected);
        // Nothing is reset between passes, so each pass must still find the rows and file as they
        // were before the first.
        EXPECT_TRUE(fixtureTable()[0].enabled);
        EXPECT_EQ(fixtureTable()[0].comPort, 3);
        EXPECT_FALSE(fixtureTable()[1].enabled);
        EXPECT_EQ(fixtureTable()[1].comPort, 5);
        EXPECT_EQ(cfgText(), QByteArray(kCfg));
    }
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
}

// The flags, and the first number when the second is the bad one, are
// already stored; cfg.ini is left as it was and the dialog still says OK.
TEST_F(ComCfgTest, aBadNumberIsShownStopsTheWriteAndStillClosesWithOk)
{
    const struct
    {
        const char *com1;
        const char *com2;
        // What rows[0].comPort holds after OK: 9 when only port 2's text is bad, since port 1's
        // number is stored first, and the 3 from resetState when port 1's own text is the empty
        // one. The message quotes the text with its blanks cut.
        int32_t storedCom1;
        const char *message;
    } cases[] = {
        {"9", " abc ", 9, "'abc' is not a valid integer value"},
        {"", "9", 3, "'' is not a valid integer value"},
    };
    for (const auto &c : cases) {
        resetState();
        // m_boxes keeps the boxes of earlier passes, so only the box this pass adds is checked.
        const qsizetype boxesBefore = m_boxes.boxes().size();
        const int result = runDialog([&](TForm_ComCfg &dialog) {
            choose(dialog, false, c.com1, true, c.com2);
            dialog.BitBtn_CfgOK->click();
        });
        EXPECT_EQ(result, QDialog::Accepted);
        ASSERT_EQ(m_boxes.boxes().size(), boxesBefore + 1);
        EXPECT_EQ(m_boxes.boxes().last().text, c.message);
        const FixtureRow *rows = fixtureTable();
        EXPECT_FALSE(rows[0].enabled);
        EXPECT_TRUE(rows[1].enabled);
        EXPECT_EQ(rows[0].comPort, c.storedCom1);
        EXPECT_EQ(rows[1].comPort, 5);
        EXPECT_EQ(cfgText(), QByteArray(kCfg));
    }
}

TEST_F(ComCfgTest, aReadOnlyCfgIniIsShownAndStillClosesWithOk)
{
    const QString path = m_dir.filePath("cfg.ini");
    // With no write bit left, the write fails; the dialog still returns Accepted, and port 2's 6
    // is stored in the rows while the file keeps its text.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const int result = runDialog([](TForm_ComCfg &dialog) {
        choose(dialog, true, "4", true, "6");
        dialog.BitBtn_CfgOK->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    ASSERT_EQ(m_boxes.boxes().size(), 1);
    EXPECT_EQ(m_boxes.boxes()[0].text, "Unable to write to " + path);
    EXPECT_EQ(fixtureTable()[1].comPort, 6);
    EXPECT_EQ(cfgText(), QByteArray(kCfg));
}

TEST_F(ComCfgTest, layoutAndTabOrderFollowTheFormDesign)
{
    TForm_ComCfg dialog(nullptr, directory(), m_ports);
    EXPECT_EQ(dialog.windowTitle(), "COM Config");
    EXPECT_EQ(dialog.StaticText3->text(), "Fixture 1");
    EXPECT_EQ(dialog.StaticText4->text(), "Fixture 2");
    EXPECT_EQ(dialog.CheckBox_EnCom1->text(), "COM");
    EXPECT_EQ(dialog.CheckBox_EnCom2->geometry(), QRect(64, 64, 57, 17));
    EXPECT_EQ(dialog.ComboBox_Com1->pos(), QPoint(120, 15));
    EXPECT_EQ(dialog.ComboBox_Com2->pos(), QPoint(120, 62));
    EXPECT_EQ(dialog.ComboBox_Com2->width(), 57);
    EXPECT_EQ(dialog.BitBtn_CfgOK->geometry(), QRect(16, 104, 75, 25));
    EXPECT_EQ(dialog.BitBtn_CfgCan->geometry(), QRect(104, 104, 75, 25));
    EXPECT_EQ(dialog.BitBtn_CfgOK->text(), "OK");
    EXPECT_EQ(dialog.BitBtn_CfgCan->text(), "Cancel");

    // The order the operator's Tab key follows; the static texts take no focus.
    EXPECT_EQ(dialog.StaticText3->focusPolicy(), Qt::NoFocus);
    const QList<QWidget *> designed{dialog.ComboBox_Com1,   dialog.ComboBox_Com2, dialog.CheckBox_EnCom1,
                                    dialog.CheckBox_EnCom2, dialog.BitBtn_CfgOK,  dialog.BitBtn_CfgCan};
    QList<QWidget *> chain;
    // Walks nextInFocusChain round from ComboBox_Com1 back to it, keeping each widget that takes
    // Tab focus, has no focus proxy and is not yet listed; the do-while examines the starting box
    // before the end test meets it again.
    QWidget *widget = dialog.ComboBox_Com1;
    do {
        if (widget->focusPolicy() & Qt::TabFocus && widget->focusProxy() == nullptr && !chain.contains(widget))
            chain << widget;
        widget = widget->nextInFocusChain();
    } while (widget != dialog.ComboBox_Com1);
    EXPECT_EQ(chain, designed);
}

} // namespace
