#pragma once

#include "config/Config.h"

#include <QMainWindow>
#include <QSize>

struct DevApi;
class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMenu;
class QPushButton;
class QStatusBar;
class TForm_Child;

// The main window: the scheme choice on its top panel, the menus, and the
// two station windows side by side in its multiple-document area.
class TForm_Main : public QMainWindow
{
    Q_OBJECT

public:
    // Creation: takes the start directory, a device handle per fixture and
    // the scheme list. `api` is the device-mode library to use.
    explicit TForm_Main(const DevApi &api);
    ~TForm_Main() override;

    // False when cfg.ini named no scheme: the error box has been shown and
    // the application ends once the window has been shown.
    bool schemeListRead() const { return m_schemeListRead; }

    // The frame and caption bar that the layout figures count in the outer
    // size (648 by 535): the window itself is the outer size less this, and
    // the station layout adds it back, so the stations come out as designed
    // whatever frame a window manager draws, or none.
    static constexpr int kFrameWidth = 8;
    static constexpr int kFrameHeight = 30;
    QSize outerSize() const;
    void resizeOuter(const QSize &outer);

    // The two endings that skip the close sequence (the COM dialog's OK, an
    // empty selectlist): no new job starts, and the application's loop ends
    // without closing the window, so no handle is given back and no process
    // is ended. Running jobs are wound down once the loop has ended.
    void terminateApplication();

    QStatusBar *StatusBar1;
    QMenu *config1;
    QMenu *help1;
    QAction *about1;
    QAction *readme1;
    QAction *setting1;
    QWidget *Panel1;
    QLabel *Label1;
    QComboBox *ComboBox_Select;
    QPushButton *BitBtn_Select;
    QLabel *StaticText1;
    QLabel *StaticText2;
    QLabel *Label_SysFilePath;
    QLabel *Label_CustomFilePath;
    QMdiArea *mdiArea;

    void FormShow();
    void BitBtn_SelectClick();
    void about1Click();
    void readme1Click();
    void setting1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildPanel();
    void layOutStations();
    void FormClose();

    const DevApi &m_api;
    SchemeList m_schemeList;
    bool m_schemeListRead = false;
    bool m_shown = false;
    bool m_terminating = false;
};

class TForm_About;

// The application's main window, once created, and the latest About box.
extern TForm_Main *Form_Main;
extern TForm_About *Form_About;
