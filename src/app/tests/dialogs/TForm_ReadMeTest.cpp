/*
 * Checks the readme window against a readme.txt written in a temporary folder: how line ends, an
 * empty file, a missing or unopenable file and text past the memo's capacity come out, and how the
 * memo is sized. shownText builds and shows a new window on each call, so each call reads the file
 * afresh, and m_boxes records any error box for the tests to count.
 */
#include "app/TForm_ReadMe.h"

#include "ModalBoxCatcher.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ReadMeTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // WriteOnly truncates, so each call replaces the previous contents; QFile closes the file as
    // it goes out of scope.
    void writeReadMe(const QByteArray &bytes)
    {
        QFile file(m_dir.filePath("readme.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The memo's text once the window has been shown.
    QString shownText()
    {
        TForm_ReadMe window(nullptr, m_dir.path().toLocal8Bit().toStdString());
        window.show();
        EXPECT_TRUE(window.Memo_ReadMe->isReadOnly());
        return window.Memo_ReadMe->toPlainText();
    }

    QTemporaryDir m_dir;
    ModalBoxCatcher m_boxes;
};

TEST_F(ReadMeTest, everyKindOfLineEndGivesTheSameLines)
{
    // LF, CR alone, CRLF, and a mix in which an LF followed by a CR is two line ends, which gives
    // the empty third line.
    const QByteArray files[] = {"one\ntwo\n\nfour", "one\rtwo\r\rfour", "one\r\ntwo\r\n\r\nfour",
                                "one\r\ntwo\n\rfour"};
    for (const QByteArray &bytes : files) {
        writeReadMe(bytes);
        EXPECT_EQ(shownText(), "one\ntwo\n\nfour") << bytes.toStdString();
    }
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
}

TEST_F(ReadMeTest, anEmptyFileOpensAnEmptyMemoWithoutError)
{
    writeReadMe("");
    EXPECT_EQ(shownText(), "");
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
}

TEST_F(ReadMeTest, theFileIsReadAnewAtEachShowing)
{
    writeReadMe("old");
    TForm_ReadMe window(nullptr, m_dir.path().toLocal8Bit().toStdString());
    window.show();
    EXPECT_EQ(window.Memo_ReadMe->toPlainText(), "old");
    window.hide();
    writeReadMe("new");
    window.show();
    EXPECT_EQ(window.Memo_ReadMe->toPlainText(), "new");
}

TEST_F(ReadMeTest, aFileThatCannotBeOpenedIsShownWithItsPathAndTheWindowOpensEmpty)
{
    const QString message = "Cannot open file " + m_dir.filePath("readme.txt");
    EXPECT_EQ(shownText(), ""); // missing
    // A folder named readme.txt cannot be opened as a file either; each failed showing adds its
    // own box.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("readme.txt"));
    EXPECT_EQ(shownText(), ""); // a folder of that name
    ASSERT_EQ(m_boxes.boxes().size(), 2);
    EXPECT_EQ(m_boxes.boxes()[0].text, message);
    EXPECT_EQ(m_boxes.boxes()[1].text, message);
}

// The capacity counts the text with every line end made two characters:
// lines of 62 characters and a line feed fill it exactly.
TEST_F(ReadMeTest, textPastTheMemoCapacityIsShownAndTheMemoStaysEmpty)
{
    constexpr qsizetype kLineLength = 62;
    const qsizetype lines = TForm_ReadMe::kMemoCapacity / (kLineLength + 2);
    // Guards the premise that whole lines reach the capacity exactly; otherwise the file would
    // fall short of the limit.
    ASSERT_EQ(lines * (kLineLength + 2), qsizetype(TForm_ReadMe::kMemoCapacity));
    const QByteArray full = (QByteArray(kLineLength, 'a') + "\n").repeated(lines);
    writeReadMe(full);
    // The shown text has one character per line feed, though each was counted as two, so its
    // length equals the file's byte count.
    EXPECT_EQ(shownText().size(), full.size());
    EXPECT_TRUE(m_boxes.boxes().isEmpty());

    // One byte past the limit.
    writeReadMe(full + "b");
    EXPECT_EQ(shownText(), "");
    ASSERT_EQ(m_boxes.boxes().size(), 1);
    EXPECT_EQ(m_boxes.boxes()[0].text, "Text exceeds memo capacity");
}

TEST_F(ReadMeTest, theMemoFollowsTheWidthAndKeepsItsHeight)
{
    writeReadMe("x");
    TForm_ReadMe window(nullptr, m_dir.path().toLocal8Bit().toStdString());
    EXPECT_EQ(window.windowTitle(), "ReadMe");
    window.show();
    window.resize(600, 500);
    // The height of 353 is the designed one; only the width follows the 600.
    EXPECT_EQ(window.Memo_ReadMe->geometry(), QRect(0, 0, 600, 353));
}

} // namespace
