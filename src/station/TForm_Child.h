#pragma once

#include "job/StationDisplay.h"

#include <QMdiSubWindow>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TCGauge;

// The station window of one fixture: its COM label, the job's log, gauge and
// verdict, and the Start button. A borderless child of the main window's
// multiple-document area that no system command moves, sizes or closes.
//
// It is also the fixture's StationDisplay: a job calls the report operations
// on its own thread, and each call is carried onto the UI thread and applied
// there in the order the job issued it.
class TForm_Child : public QMdiSubWindow, public StationDisplay
{
    Q_OBJECT

public:
    // "Fix1" serves fixture index 0, "Fix2" index 1, any other name index 0.
    TForm_Child(QWidget *owner, const QString &name);

    int32_t fixtureIndex() const { return m_fixtureIndex; }

    QWidget *Panel_Title;
    QLabel *Label_Comport;
    QPlainTextEdit *Memo_Proc;
    TCGauge *CGauge;
    QLabel *Panel_Msg;
    QPushButton *BitBtn_Start;

    void BitBtn_StartClick();

    // StationDisplay, safe to call from a job's thread.
    void SetGauge(int value) override;
    void StepGauge(int n) override;
    void AddLog(const std::string &text) override;
    void ShowVerdict(const std::string &text, int sign) override;
    void ResetDisplay() override;
    void SetStartCaption(const std::string &caption) override;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    template <typename Change>
    void onUiThread(Change &&change);

    void applySetGauge(int value);
    void applyShowVerdict(const QString &text, int sign);
    void layOutControls();

    int32_t m_fixtureIndex = 0;
    bool m_undoingStateChange = false;
    QWidget *m_client;
};
